// The real menu scene on a virtual clock: "Scenes/MenuScene" from our builder (with the table's
// scene behind it), stored preferences in a temporary folder, silent audio, every hand-over
// value at its first value (DefineData::ResetHandOver) before and after each case. Taps and swipes
// go through the input system at the centre of named objects, as a finger would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/json_manager.h"
#include "engine/facade.h"
#include "menus/game_menu_manager.h"
#include "menus/menu_scene_builder.h"
#include "menus/page_view.h"
#include "platform/base/log.h"
#include "platform/media/audio.h"
#include "platform/media/renderer.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/game_pad.h"
#include "table/game_scene_builder.h"

namespace menu_test {

using plat::GameObject;

class MainMenuTest : public testing::Test {
 public:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("menus_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
               std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::Audio::SetClock([this] { return app.time().clock().realtimeSinceStartup(); });
    plat::Random::InitState(11);
    xq::Chalgorithm::SetRandomSeed(7);
    plat::ClearQuitRequest();
    DefineData::ResetHandOver();
    menus::RegisterMenuScene();
  }

  void TearDown() override {
    StopTheSearch();
    plat::Audio::SetClock({});
    plat::PlayerPrefs::Close();
    plat::ClearQuitRequest();
    DefineData::ResetHandOver();
    std::filesystem::remove_all(folder_);
  }

  // A search the table left running is stopped and joined before the engine's hooks go.
  static void StopTheSearch() {
    GamePad* pad = GamePad::Ins();
    if (!pad || !pad->thread.joinable()) return;
    if (pad->IsSearching()) xq::DllInterfaceManager::Instance().StopSearch();
    pad->thread.join();
    xq::Chalgorithm::ClearStop();
  }

  // Opens the menu as a game hands back to it, with `mode` in FIGHTINGSCENENUM, and runs its
  // first frame.
  void Open(int mode = 0) {
    DefineData::FIGHTINGSCENENUM = mode;
    plat::SceneManager::LoadScene(menus::kMenuSceneName);
    app.Frame();
    menu = GameMenuManager::Ins();
    ASSERT_NE(menu, nullptr);
  }

  std::string SceneName() { return plat::SceneManager::GetActiveScene().name(); }

  // An active object by name.
  GameObject* Find(const std::string& name) { return GameObject::Find(name); }
  // An object by name, active or not (the inactive ones below the canvas).
  GameObject* Any(const std::string& name) {
    if (GameObject* active = Find(name)) return active;
    GameObject* canvas = Find("Canvas");
    plat::Transform* t = canvas ? canvas->transform()->FindRecursive(name) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  // An object by its path below the canvas, active or not ("HomePanel/PageView").
  GameObject* AtPath(const std::string& path) {
    GameObject* canvas = Find("Canvas");
    plat::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  bool Shown(const std::string& path) {
    GameObject* go = AtPath(path);
    return go && go->activeInHierarchy();
  }

  void Press(plat::Vec2 at, plat::InputEvent::Type type) {
    plat::InputEvent e;
    e.type = type;
    e.position = at;
    app.PushEvent(e);
    app.Frame();
  }
  // Press and release at the centre of an active object.
  void Tap(GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->activeInHierarchy()) << go->name;
    const plat::Vec2 at = go->transform()->ScreenRect().Center();
    Press(at, plat::InputEvent::Type::PointerDown);
    Press(at, plat::InputEvent::Type::PointerUp);
  }
  void TapPath(const std::string& path) {
    GameObject* go = AtPath(path);
    ASSERT_NE(go, nullptr) << path;
    Tap(go);
  }
  // A finger from `from` moved by `by` (screen pixels, y down) in ten steps, then lifted.
  void Swipe(plat::Vec2 from, plat::Vec2 by) {
    Press(from, plat::InputEvent::Type::PointerDown);
    for (int i = 1; i <= 10; ++i)
      Press(from + by * (static_cast<float>(i) / 10), plat::InputEvent::Type::PointerMove);
    Press(from + by, plat::InputEvent::Type::PointerUp);
  }
  void Key(plat::Key key) {
    plat::InputEvent e;
    e.type = plat::InputEvent::Type::KeyDown;
    e.key = key;
    app.PushEvent(e);
    app.Frame();
  }

  void Wait(double seconds) { app.RunFor(seconds); }

  bool Logged(const std::string& text) const { return log.Contains(text); }

  // Draws the last frame; writes it to $XQ_MENU_SHOTS/<name>.png when that is set.
  plat::Picture Shot(const std::string& name) {
    static plat::HeadlessRenderer renderer;
    renderer.Render(app.drawList());
    if (const char* dir = std::getenv("XQ_MENU_SHOTS"))
      renderer.SaveScreenshot(std::string(dir) + "/" + name + ".png");
    return renderer.CaptureOutput();
  }

  plat::Application app;
  GameMenuManager* menu = nullptr;
  plat::ScopedLogCapture log;

 private:
  std::filesystem::path folder_;
};

}  // namespace menu_test
