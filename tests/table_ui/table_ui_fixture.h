// The real game scene on a virtual clock: "Scenes/GameScene" from our builder, the real engine,
// stored preferences in a temporary folder, silent audio. Taps go through the input system at
// the centre of named objects, as a finger would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bridges/activity.h"
#include "data/json_manager.h"
#include "engine/facade.h"
#include "platform/base/log.h"
#include "platform/media/audio.h"
#include "platform/media/renderer.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/game_scene_builder.h"

namespace ui_test {

using plat::GameObject;

inline xq::DllInterfaceManager& Dll() {
  return xq::DllInterfaceManager::Instance();
}

// The engine square of "e3" (file a..i, rank 1..10 counted from Red's side).
inline int Sq(const std::string& text) {
  return (3 + (text[0] - 'a')) + 16 * (13 - std::stoi(text.substr(1)));
}

class TableUiTest : public testing::Test {
 public:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("table_ui_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
               std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::Audio::SetClock([this] { return app.time().clock().realtimeSinceStartup(); });
    xq::Chalgorithm::SetRandomSeed(7);
    GamePad::m_ptagChess = TagChess{};
    DefineData::whoWin = 0;
    DefineData::mColor = 1;
    DefineData::LEVELNUM = 0;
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

  // Loads the game scene for a mode and runs its first frame. beforeStart runs once the scene
  // is built and awake, before any of it starts (to put a puzzle or a record in place).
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

  GameObject* Find(const std::string& name) { return GameObject::Find(name); }
  // An object by its path below the interface's canvas, active or not ("HeadPanel/...").
  GameObject* AtPath(const std::string& path) {
    GameObject* canvas = Find("Canvas");
    plat::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }

  // Press and release at the centre of an active object.
  void Tap(GameObject* go) {
    ASSERT_NE(go, nullptr);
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
  // A tap on the board point that shows engine square `square` ("e3").
  void TapSquare(const std::string& square) {
    int x, y;
    pad->PointOfSquare(Sq(square), x, y);
    Tap("ImagePos_" + std::to_string(x) + "_" + std::to_string(y));
  }
  void TapMove(const std::string& from, const std::string& to) {
    TapSquare(from);
    TapSquare(to);
  }

  // Runs frames of the virtual clock for `seconds`.
  void Wait(double seconds) { app.RunFor(seconds); }

  // Runs frames until cond holds; the computer's search runs on a real thread, so real time is
  // given to it between frames. False after `limit` seconds of real time.
  bool WaitUntil(const std::function<bool()>& cond, double limit = 30) {
    auto start = std::chrono::steady_clock::now();
    while (!cond()) {
      app.Frame();
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(limit))
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Nobody is searching, moving or undoing: the player may tap.
  bool Idle() const {
    return !pad->m_bIsAiResponseMove && !pad->m_bIsAIPlaying && !pad->m_bIsTiping &&
           !pad->m_bIsUndoing;
  }
  bool WaitIdle(double limit = 30) {
    return WaitUntil([this] { return Idle(); }, limit);
  }

  bool Logged(const std::string& text) const { return log.Contains(text); }

  // Draws the last frame; writes it to $XQ_TABLE_UI_SHOTS/<name>.png when that is set.
  plat::Picture Shot(const std::string& name) {
    static plat::HeadlessRenderer renderer;
    renderer.Render(app.drawList());
    if (const char* dir = std::getenv("XQ_TABLE_UI_SHOTS")) {
      std::string path = dir;
      path += '/';
      path += name;
      path += ".png";
      renderer.SaveScreenshot(path);
    }
    return renderer.CaptureOutput();
  }

  plat::Application app;
  GamePadUI* ui = nullptr;
  GamePad* pad = nullptr;
  plat::ScopedLogCapture log;

 private:
  std::filesystem::path folder_;
};

}  // namespace ui_test
