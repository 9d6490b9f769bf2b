// The fixture every table test suite builds on.
//
//   Index
//     Move text           Sq, Mv: "e3", "h3e3" read by the engine's notation, failing the test
//                         on text that is no square or move
//     Process state       ResetTableProcessState: what lives for the process, back as at its start
//     TableTest           stored preferences and the data folder (the games table) in the case's
//                         own folder, the shipped assets, silent audio on the virtual clock;
//                         frames until a condition holds
//     GameSceneTest       "Scenes/GameScene" from our builder, opened for a mode as the menu
//                         opens it; taps at the centre of named objects, as a finger would
//
// A test binary runs all its cases in one process (ctest runs each on its own, a developer runs
// the binary whole or shuffled), so a case may rely on nothing an earlier case left behind: the
// hand-over values of DefineData, the board state of GamePad, the engine's position, random
// source and hooks, the media layer's caches and "already logged" marks.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bridges/activity.h"
#include "data/game_archive.h"
#include "engine/facade.h"
#include "engine/notation.h"
#include "platform/base/log.h"
#include "platform/media/audio.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/game_end.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/game_scene_builder.h"

namespace table_test {

using plat::GameObject;

inline xq::DllInterfaceManager& Dll() {
  return xq::DllInterfaceManager::Instance();
}

// ---- Move text ----

// The engine square of "e3" or "h10" (file a..i, rank 1..10 counted from Red's side).
inline int Sq(std::string_view text) {
  const int sq = xq::notation::TextToSquare(text);
  if (sq == 0) ADD_FAILURE() << "no square: '" << text << "'";
  return sq;
}
// "h3e3" (or "h10g8") -> engine move, as Sq.
inline int Mv(std::string_view text) {
  const int mv = xq::notation::TextToMove(text);
  if (mv == 0) ADD_FAILURE() << "no move: '" << text << "'";
  return mv;
}

// ---- Process state ----

// The engine's random source and the layer's are seeded the same for every case, so that a
// case's games and draws (who opens a ranked game, the matchmaking's search time) do not depend on
// the cases before it.
constexpr uint32_t kEngineSeed = 7;
constexpr uint64_t kRandomSeed = 7;

// Everything the table and the layers below it keep for the process, back as a fresh process has
// it: the hand-over values and the profile's outside services, the board state, the finished
// game, the engine (its opening position with fresh histories, its key set, random source, clock,
// observer and stop request), the layer's random source, the current activity, the media layer's
// caches and marks.
inline void ResetTableProcessState() {
  DefineData::ResetHandOver();
  game_end::Reset();
  plat::Random::InitState(kRandomSeed);
  DefineData::SetServices({});
  GamePad::m_ptagChess = TagChess{};
  xq::Chalgorithm::SetTickCounter(nullptr);
  xq::Chalgorithm::SetIterationObserver(nullptr, nullptr);
  xq::Chalgorithm::SetRandomSeed(kEngineSeed);
  Dll().InitShareArithmetic();  // also clears a stop request
  Dll().SetPlayer(0);
  Dll().Startup();
  SDK::Activity::SetCurrent(nullptr);
  plat::ResetResources();
}

// ---- TableTest ----

class TableTest : public testing::Test {
 public:
  TableTest() = default;
  explicit TableTest(plat::Application::Options options) : app(options) {}

  void SetUp() override {
    ResetTableProcessState();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("table_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    // Finished games are kept in the case's own games table, never in the developer's.
    plat::SetDataFolder(folder_.string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::Audio::SetClock([this] { return app.time().clock().realtimeSinceStartupAsDouble(); });
    DefineData::mColor = 1;  // the person plays Red unless a case chooses Black
  }

  void TearDown() override {
    StopTheSearch();
    plat::Audio::SetClock({});
    plat::PlayerPrefs::Close();
    plat::SetDataFolder("");
    std::filesystem::remove_all(folder_);
    ResetTableProcessState();
  }

  // A search the case left running still reads the engine's hooks (its tick counter, its
  // observer): it is stopped and joined before they are put back, as leaving the table does.
  static void StopTheSearch() {
    GamePad* pad = GamePad::Ins();
    if (!pad || !pad->thread.joinable()) return;
    if (pad->IsSearching()) Dll().StopSearch();
    pad->thread.join();
    xq::Chalgorithm::ClearStop();
  }

  // ---- Time ----

  // Runs frames of the virtual clock for `seconds`.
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
    return !pad->m_bIsAiResponseMove() && !pad->m_bIsAIPlaying() && !pad->m_bIsTiping() &&
           !pad->m_bIsUndoing();
  }
  bool WaitIdle(double limit = 60) {
    return WaitUntil([this] { return Idle(); }, limit);
  }
  // The player's turn has come, or the game has ended.
  bool WaitForPlayer(double limit = 60) {
    return WaitUntil([this] { return Idle() || pad->GetGameover(); }, limit);
  }

  // ---- The board ----

  GameObject* PointObject(int x, int y) {
    return GameObject::Find("ImagePos_" + std::to_string(x) + "_" + std::to_string(y));
  }
  // The point (x, y) that shows engine square sq.
  std::pair<int, int> PointOf(int sq) {
    int x, y;
    pad->PointOfSquare(sq, x, y);
    return {x, y};
  }

  // The games kept in the case's games table, newest first.
  static std::vector<data::ArchivedGame> KeptGames() {
    return data::GameArchive::OfDataFolder().Newest();
  }

  plat::Application app;
  GamePad* pad = nullptr;  // the board controller under test

 private:
  std::filesystem::path folder_;
};

// ---- GameSceneTest ----

class GameSceneTest : public TableTest {
 public:
  using TableTest::TableTest;

  void SetUp() override {
    TableTest::SetUp();
    RegisterGameScene();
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

  // ---- Finding objects ----

  GameObject* Find(const std::string& name) { return GameObject::Find(name); }
  // An object by its path below the interface's canvas, active or not ("HeadPanel/...").
  GameObject* AtPath(const std::string& path) {
    GameObject* canvas = Find("Canvas");
    plat::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }

  // ---- Tapping ----

  // Press and release at the centre of an active object.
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
  // A tap on the board point that shows engine square sq (or "e3").
  void TapSquare(int sq) {
    auto [x, y] = PointOf(sq);
    Tap(PointObject(x, y));
  }
  void TapSquare(std::string_view square) { TapSquare(Sq(square)); }
  // Two taps: the piece, then its destination.
  void TapMove(int mv) {
    TapSquare(mv & 255);
    TapSquare(mv >> 8);
  }
  void TapMove(std::string_view mv) { TapMove(Mv(mv)); }
  void TapMove(std::string_view from, std::string_view to) {
    TapSquare(from);
    TapSquare(to);
  }

  bool Logged(const std::string& text) const { return log.Contains(text); }

  GamePadUI* ui = nullptr;
  plat::ScopedLogCapture log;
};

}  // namespace table_test
