// A small game table for the board controller's tests: the 32 named pieces with their two
// images, the 90 board points laid out with Red at the bottom, the two last-move markers and
// MovePosItem, plus the profile, pool and sound managers, on a virtual clock with the real engine
// and stored preferences in a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "data/json_manager.h"
#include "engine/facade.h"
#include "platform/base/log.h"
#include "platform/media/audio.h"
#include "platform/scene/application.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/game_pad.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"
#include "table/tag.h"

namespace gp_test {

using plat::GameObject;
using plat::Vec3;

constexpr float kCell = 56;  // distance between two board points

inline xq::DllInterfaceManager& Dll() {
  return xq::DllInterfaceManager::Instance();
}

// The engine square of a move text's square: file letter a..i, rank 1..10 from Red's side.
inline int Sq(const std::string& text) {
  return (3 + (text[0] - 'a')) + 16 * (13 - std::stoi(text.substr(1)));
}
// "h3e3" -> engine move.
inline int Mv(const std::string& text) {
  size_t split = 1;
  while (split < text.size() && std::isdigit(static_cast<unsigned char>(text[split]))) split++;
  return Sq(text.substr(0, split)) + 256 * Sq(text.substr(split));
}

class BoardTest : public testing::Test {
 public:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("table_game_pad_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::Audio::SetClock([this] { return app.time().clock().realtimeSinceStartup(); });
    xq::Chalgorithm::SetRandomSeed(7);
    GamePad::m_ptagChess = TagChess{};
    DefineData::whoWin = 0;
    DefineData::mColor = 1;
    DefineData::LEVELNUM = 0;
    plat::PlayerPrefs::SetInt("AILevel", 2);
  }

  void TearDown() override {
    StopTheSearch();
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

  // Builds the table and wakes it; the game itself starts with StartGame (as the interface
  // does when the scene starts).
  void BuildTable(int mode) {
    DefineData::FIGHTINGSCENENUM = mode;
    GameObject* managers = GameObject::Create("Managers");
    defineData = managers->AddComponent<DefineData>();
    managers->AddComponent<PoolManager>();
    json = managers->AddComponent<JsonManager>();
    json->SetEnabled(false);  // its tables are not needed: the tests fill the puzzle list
    sounds = SoundManager::CreateInScene(managers->transform());

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<plat::Canvas>();
    canvas->AddComponent<plat::CanvasScaler>();
    GameObject* pad = GameObject::Create("Pad", canvas);
    pad->transform()->SetSizeDelta({540, 600});
    GameObject* pos = GameObject::Create("Pos", pad);
    for (int x = 3; x <= 11; ++x) {
      for (int y = 3; y <= 12; ++y) {
        GameObject* point =
            GameObject::Create("ImagePos_" + std::to_string(x) + "_" + std::to_string(y), pos);
        point->transform()->SetSizeDelta({kCell, kCell});
        point->transform()->SetLocalPosition({(x - 7) * kCell, (7.5f - y) * kCell, 0});
        point->AddComponent<plat::Image>()->color = plat::Color{1, 1, 1, 0};
      }
    }
    GameObject* chess = GameObject::Create("Chess", pad);
    const struct {
      const char* name;
      int count;
    } kinds[] = {{"Ju", 2},    {"Ma", 2},  {"Xiang", 2}, {"Shi", 2},
                 {"Shuai", 1}, {"Pao", 2}, {"Bin", 5}};
    for (const char* colour : {"Image_BlackItem_", "Image_RedItem_"}) {
      for (const auto& kind : kinds) {
        for (int i = 1; i <= kind.count; ++i) {
          GameObject* piece =
              GameObject::Create(std::string(colour) + kind.name + std::to_string(i), chess);
          piece->transform()->SetSizeDelta({52, 52});
          piece->AddComponent<Tag>();
          GameObject* shadow = GameObject::Create("shadow", piece);
          shadow->transform()->SetLocalPosition({0, -4, 0});
          shadow->AddComponent<plat::Image>()->raycastTarget = false;
          GameObject* face = GameObject::Create("face", piece);
          face->AddComponent<plat::Image>()->raycastTarget = false;
        }
      }
    }
    GameObject* rest = GameObject::Create("MovePosItem", pad);
    GameObject::Create("shadow", rest)->transform()->SetLocalPosition({0, -4, 0});
    GameObject::Create("face", rest);
    GameObject::Create("mMoveItemBeginPos_People", pad)->AddComponent<plat::Image>();
    GameObject::Create("mMoveItemEndPos_People", pad)->AddComponent<plat::Image>();
    gamePad = pad->AddComponent<GamePad>();
    app.Frame();
  }

  void StartTable(int mode) {
    BuildTable(mode);
    gamePad->StartGame();
    app.Frame();
  }

  // The level menu's start button, then the half second in which the pieces settle.
  void StartAIGame() {
    gamePad->InitChessPadByFEN(1);
    app.RunFor(0.5);
  }

  // ---- Looking at the board ----

  GameObject* PointObject(int x, int y) {
    return GameObject::Find("ImagePos_" + std::to_string(x) + "_" + std::to_string(y));
  }
  // The point (x, y) of an engine square as the table shows it.
  std::pair<int, int> PointOf(int sq) {
    int x, y;
    gamePad->PointOfSquare(sq, x, y);
    return {x, y};
  }
  // The piece object standing on the point of an engine square, or null.
  GameObject* PieceOn(const std::string& square) {
    auto [x, y] = PointOf(Sq(square));
    return PoolManager::Ins()
        ->getSpriteByTag(gamePad->ChessObj.get(), gamePad->getTagByInitXY(x, y))
        .first;
  }
  bool MarkerShown(int x, int y) {
    return PointObject(x, y)->GetComponent<plat::Image>()->color.a > 0.5f;
  }
  int ShownMarkers() {
    int n = 0;
    for (int x = 3; x <= 11; ++x)
      for (int y = 3; y <= 12; ++y) n += MarkerShown(x, y);
    return n;
  }

  // ---- Playing ----

  void TapPoint(int x, int y) {
    plat::InputEvent e;
    e.position = PointObject(x, y)->transform()->ScreenRect().Center();
    e.type = plat::InputEvent::Type::PointerDown;
    app.PushEvent(e);
    app.Frame();
    e.type = plat::InputEvent::Type::PointerUp;
    app.PushEvent(e);
    app.Frame();
  }
  void TapSquare(const std::string& square) {
    auto [x, y] = PointOf(Sq(square));
    TapPoint(x, y);
  }
  // Two taps: the piece, then its destination ("h3e3").
  void TapMove(const std::string& move) {
    const int mv = Mv(move);
    auto [sx, sy] = PointOf(mv & 255);
    auto [dx, dy] = PointOf(mv >> 8);
    TapPoint(sx, sy);
    TapPoint(dx, dy);
  }
  void TapMove(int mv) {
    auto [sx, sy] = PointOf(mv & 255);
    auto [dx, dy] = PointOf(mv >> 8);
    TapPoint(sx, sy);
    TapPoint(dx, dy);
  }

  // The table waits for nothing: nobody is searching, moving or undoing.
  bool Idle() const {
    return !gamePad->m_bIsAIPlaying && !gamePad->m_bIsAiResponseMove && !gamePad->m_bIsTiping &&
           !gamePad->m_bIsUndoing;
  }
  // Runs frames (1/60 s of the virtual clock each) until `done`, or false after a generous
  // real-time limit (the search runs on a real thread).
  bool RunUntil(const std::function<bool()>& done, double realSeconds = 60) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(realSeconds))
        return false;
      if (gamePad->IsSearching()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      app.Frame();
    }
    return true;
  }
  bool WaitIdle() {
    return RunUntil([this] { return Idle() || GamePad::m_ptagChess.bGameOver; });
  }

  // Loads a position into the engine in place of the one set up, and draws it.
  void LoadPosition(const std::string& fen) {
    auto* pool = PoolManager::Ins();
    pool->clearChessItemTag();
    pool->clearChessItemHide(gamePad->ChessObj.get());
    Dll().SetQipuDataFen(fen);
    gamePad->GoToCDrawChess();
    app.Frame();
  }

  // A good move for the side to move, searched on the main thread while the table is idle.
  int EngineMove(int depth) {
    Dll().SetPositionStruct(depth);
    Dll().SearchMain();
    return Dll().GetResult();
  }

  plat::Application app;
  DefineData* defineData = nullptr;
  JsonManager* json = nullptr;
  SoundManager* sounds = nullptr;
  GamePad* gamePad = nullptr;

 private:
  std::filesystem::path folder_;
};

}  // namespace gp_test
