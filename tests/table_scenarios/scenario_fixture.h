// Whole games on the real game table: "Scenes/GameScene" from our scene builder, the real engine
// searching on its worker thread, stored preferences in a temporary folder, silent audio, the
// virtual clock. The mode and the other hand-over values are set as the menu sets them before
// it loads the scene; every move is a tap at the centre of a named object, as a finger would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridges/activity.h"
#include "data/json_manager.h"
#include "engine/facade.h"
#include "platform/base/log.h"
#include "platform/media/audio.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/ai_game_menu.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/game_scene_builder.h"
#include "table/pool_manager.h"

namespace scenario {

using plat::GameObject;
using Mode = FIGHT_SCENE_MODE;

constexpr int kAI = static_cast<int>(Mode::FIGHT_MODE_DuiYiAI);
constexpr int kDouble = static_cast<int>(Mode::FIGHT_MODE_DuiYiDouble);
constexpr int kPuzzle = static_cast<int>(Mode::FIGHT_MODE_CanJu);
constexpr int kRecord = static_cast<int>(Mode::FIGHT_MODE_QiPu);
constexpr int kRank = static_cast<int>(Mode::FIGHT_MODE_RANK);

inline xq::DllInterfaceManager& Dll() {
  return xq::DllInterfaceManager::Instance();
}

// The engine square of "e3": file a..i, rank 1..10 counted from Red's side.
inline int Sq(const std::string& text) {
  return (3 + (text[0] - 'a')) + 16 * (13 - std::stoi(text.substr(1)));
}
// "h3e3" (or "h10g8") -> engine move.
inline int Mv(const std::string& text) {
  size_t split = 1;
  while (split < text.size() && std::isdigit(static_cast<unsigned char>(text[split]))) split++;
  return Sq(text.substr(0, split)) + 256 * Sq(text.substr(split));
}

// The 90 board squares of the engine, file by file.
inline std::vector<int> BoardSquares() {
  std::vector<int> out;
  for (int x = 3; x <= 11; ++x)
    for (int y = 3; y <= 12; ++y) out.push_back(x + 16 * y);
  return out;
}
// What stands on each board square, in the order of BoardSquares().
inline std::vector<int> EngineBoard() {
  std::vector<int> out;
  for (int sq : BoardSquares()) out.push_back(Dll().ucpcSquares(sq));
  return out;
}

// The piece on square sq of a board taken with EngineBoard() or FenBoard().
inline int PieceIn(const std::vector<int>& board, int sq) {
  const std::vector<int> squares = BoardSquares();
  for (size_t i = 0; i < squares.size() && i < board.size(); ++i)
    if (squares[i] == sq) return board[i];
  return 0;
}

constexpr const char* kStartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";

// The engine's piece codes of a FEN's placement, in the order of BoardSquares(): the first row
// is Black's back rank (y = 3).
inline std::vector<int> FenBoard(const std::string& fen) {
  int cell[16][16] = {};
  int x = 3, y = 3;
  for (char c : fen) {
    if (c == ' ') break;
    if (c == '/') {
      ++y;
      x = 3;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      x += c - '0';
    } else {
      const std::string kinds = "kabnrcp";
      const size_t kind = kinds.find(static_cast<char>(std::tolower(c)));
      if (kind == std::string::npos) return {};
      cell[x][y] = static_cast<int>(kind) + (std::isupper(static_cast<unsigned char>(c)) ? 8 : 16);
      ++x;
    }
  }
  std::vector<int> out;
  for (int sq : BoardSquares()) out.push_back(cell[sq & 15][sq >> 4]);
  return out;
}

inline std::string TextOf(GameObject* go) {
  if (!go) return "<none>";
  auto* text = go->GetComponentInChildren<plat::Text>(true);
  return text ? text->text : "<no text>";
}

class ScenarioTest : public testing::Test {
 public:
  ScenarioTest() : ScenarioTest(plat::ClockSource::Virtual) {}
  explicit ScenarioTest(plat::ClockSource clock)
      : app(plat::Application::Options{clock, {540, 960}}) {}

  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("table_scenarios_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::Audio::SetClock([this] { return app.time().clock().realtimeSinceStartupAsDouble(); });
    xq::Chalgorithm::SetRandomSeed(5);
    GamePad::m_ptagChess = TagChess{};
    DefineData::whoWin = 0;
    DefineData::mColor = 1;
    DefineData::LEVELNUM = 0;
    DefineData::CanjuTextstr.clear();
    DefineData::Palyer_lose = false;
    DefineData::BattleTimes = DefineData::Battleround = 0;
    DefineData::PlayerLastPieces = DefineData::ComputerLastPices = 0;
    DefineData::TipsMarkText.clear();
    DefineData::PadImage.clear();
    RegisterGameScene();
  }

  void TearDown() override {
    StopTheSearch();
    SDK::Activity::SetCurrent(nullptr);
    xq::Chalgorithm::SetTickCounter(nullptr);
    xq::Chalgorithm::SetIterationObserver(nullptr, nullptr);
    plat::Audio::SetClock({});
    plat::PlayerPrefs::Close();
    std::filesystem::remove_all(folder_);
  }

  // A search the test left running still reads the engine's hooks (its tick counter, its
  // observer): it is stopped and joined before they are put back, as leaving the table does.
  static void StopTheSearch() {
    GamePad* pad = GamePad::Ins();
    if (!pad || !pad->thread.joinable()) return;
    if (pad->IsSearching()) xq::DllInterfaceManager::Instance().StopSearch();
    pad->thread.join();
    xq::Chalgorithm::ClearStop();
  }

  // Loads the game scene for a mode as the menu does and runs its first frame. beforeStart runs
  // once the scene is built and awake, before any of it starts: the moment the menu's hand-over
  // values (a puzzle list, a record, the ranked flags) are in place.
  void Open(int mode, const std::function<void()>& beforeStart = {}) {
    DefineData::FIGHTINGSCENENUM = mode;
    int listener = -1;
    if (beforeStart)
      listener = plat::SceneManager::AddSceneLoadedListener([&](plat::Scene&) { beforeStart(); });
    plat::SceneManager::LoadScene(kGameSceneName);
    app.Frame();
    if (listener >= 0) plat::SceneManager::RemoveSceneLoadedListener(listener);
    ui = GamePadUI::Ins();
    pad = GamePad::Ins();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(pad, nullptr);
  }

  // A puzzle game: the puzzle list the puzzle menu would have loaded, and the chosen number.
  void OpenPuzzle(const std::vector<std::string>& fens, int level) {
    DefineData::LEVELNUM = level;
    DefineData::CanjuTextstr = std::to_string(level);
    Open(kPuzzle, [fens] {
      auto list = std::make_unique<JsonManager::ChallengeList>();
      for (size_t i = 0; i < fens.size(); ++i) {
        TagChallengeView puzzle;
        puzzle.id = static_cast<int>(i) + 1;
        puzzle.m_Fen = fens[i];
        list->push_back(puzzle);
      }
      JsonManager::Ins()->m_tagChaView = std::move(list);
    });
  }

  // The level menu of a game against the computer: a colour ("Toggle1" red, "Toggle2" black)
  // and start. The toggles are found under their own group: both groups name them "ToggleN".
  void StartFromLevelMenu(const char* colour) {
    ASSERT_TRUE(ui->AILevelPanel->activeInHierarchy()) << "the level menu is showing";
    AIGameMenu* menu = ui->AILevelPanel->GetComponentInChildren<AIGameMenu>();
    ASSERT_NE(menu, nullptr);
    plat::Transform* toggle = menu->FIRST_Toggle->transform()->Find(colour);
    ASSERT_NE(toggle, nullptr) << colour;
    Tap(toggle->gameObject());
    Tap(menu->OnClickStart.get());
  }

  // Seeds the table's colour draw of ranked and matched games so that the player gets `colour`
  // (0 red, 1 black). Call it before the scene starts (in Open's beforeStart).
  static void DrawColour(int colour) {
    for (uint64_t seed = 1;; ++seed) {
      plat::RandomSource probe(seed);
      if ((probe.Range(0, 2) == 1) == (colour == 0)) {
        GamePad::Ins()->_random.Seed(seed);
        return;
      }
    }
  }

  // ---- Finding objects ----

  GameObject* Find(const std::string& name) { return GameObject::Find(name); }
  // An object by its path below the interface's canvas, active or not.
  GameObject* AtPath(const std::string& path) {
    GameObject* canvas = Find("Canvas");
    plat::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  GameObject* PointObject(int x, int y) {
    return Find("ImagePos_" + std::to_string(x) + "_" + std::to_string(y));
  }
  // The piece object standing on the point that shows engine square sq, or null.
  GameObject* PieceOnSquare(int sq) {
    int x, y;
    pad->PointOfSquare(sq, x, y);
    return PoolManager::Ins()->getSpriteByTag(pad->ChessObj.get(), pad->getTagByInitXY(x, y)).first;
  }
  std::vector<GameObject*> ActivePieces() {
    std::vector<GameObject*> out;
    for (int i = 0; i < pad->ChessObj->childCount(); ++i)
      if (pad->ChessObj->child(i)->activeSelf()) out.push_back(pad->ChessObj->child(i));
    return out;
  }

  // ---- Tapping ----

  void Tap(GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->activeInHierarchy()) << go->name << " is hidden";
    plat::InputEvent e;
    e.position = go->transform()->ScreenRect().Center();
    e.type = plat::InputEvent::Type::PointerDown;
    app.PushEvent(e);
    app.Frame();
    e.type = plat::InputEvent::Type::PointerUp;
    app.PushEvent(e);
    app.Frame();
  }
  void Tap(const std::string& name) {
    GameObject* go = Find(name);
    ASSERT_NE(go, nullptr) << name;
    Tap(go);
  }
  void TapSquare(int sq) {
    int x, y;
    pad->PointOfSquare(sq, x, y);
    Tap(PointObject(x, y));
  }
  void TapMove(int mv) {
    TapSquare(mv & 255);
    TapSquare(mv >> 8);
  }
  void TapMove(const std::string& mv) { TapMove(Mv(mv)); }

  // ---- Time ----

  void Wait(double seconds) { app.RunFor(seconds); }
  double Now() { return app.time().clock().realtimeSinceStartupAsDouble(); }

  // Runs frames until cond holds. The computer searches on a real thread, so real time is given
  // to it between frames while it runs. False after `limit` seconds of real time.
  bool WaitUntil(const std::function<bool()>& cond, double limit = 60) {
    const auto start = std::chrono::steady_clock::now();
    while (!cond()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(limit))
        return false;
      if (pad && pad->IsSearching()) std::this_thread::sleep_for(std::chrono::microseconds(300));
      app.Frame();
    }
    return true;
  }
  // Nobody is searching, moving or undoing: the player may tap.
  bool Idle() const {
    return !pad->m_bIsAiResponseMove && !pad->m_bIsAIPlaying && !pad->m_bIsTiping &&
           !pad->m_bIsUndoing;
  }
  // The player's turn has come, or the game has ended.
  bool WaitForPlayer(double limit = 60) {
    return WaitUntil([this] { return Idle() || pad->GetGameover(); }, limit);
  }

  // A good move for the side to move, searched on the main thread while the table is idle: the
  // "player" of a whole game.
  int PlayerMove(int depth) {
    Dll().SetPositionStruct(depth);
    Dll().SearchMain();
    return Dll().GetResult();
  }

  // The scene shows exactly the engine's position: a piece object of the right colour on the
  // point of every occupied square, drawn where the point is, and no other piece object shown.
  void ExpectBoardMatchesEngine() {
    int pieces = 0;
    for (int sq : BoardSquares()) {
      const int pc = Dll().ucpcSquares(sq);
      GameObject* piece = PieceOnSquare(sq);
      int x, y;
      pad->PointOfSquare(sq, x, y);
      if (pc == 0) {
        EXPECT_EQ(piece, nullptr) << "a piece object on the empty point " << x << "," << y;
        continue;
      }
      ++pieces;
      if (!piece) {
        ADD_FAILURE() << "no piece object for engine piece " << pc << " on point " << x << "," << y;
        continue;
      }
      EXPECT_TRUE(piece->activeSelf()) << piece->name;
      EXPECT_TRUE(piece->CompareTag(pc < 16 ? "red" : "black")) << piece->name << " shows " << pc;
      const plat::Vec3 at = piece->transform()->position();
      const plat::Vec3 want = PointObject(x, y)->transform()->position();
      EXPECT_NEAR(at.x, want.x, 0.5f) << piece->name;
      EXPECT_NEAR(at.y, want.y, 0.5f) << piece->name;
    }
    EXPECT_EQ(static_cast<int>(ActivePieces().size()), pieces) << "piece objects off the board";
  }

  plat::Application app;
  GamePadUI* ui = nullptr;
  GamePad* pad = nullptr;
  plat::ScopedLogCapture log;

 private:
  std::filesystem::path folder_;
};

}  // namespace scenario
