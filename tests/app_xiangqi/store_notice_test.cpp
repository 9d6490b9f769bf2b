// The store's notice reaches the player as the game's tip toast, once, when the next scene
// starts: a damaged profile started afresh, or a store that cannot save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/xiangqi/game_scenes.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "table/game_scene_builder.h"

namespace {

namespace fs = std::filesystem;

class StoreNotice : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InstallMediaHooks();
    dir_ = fs::temp_directory_path() /
           ("xq_notice_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    plat::PlayerPrefs::Close();
    plat::SetDataFolder(dir_.string());
    app::RegisterGameScenes();
    app::WatchStoreNotices();
  }
  void TearDown() override {
    plat::PlayerPrefs::Close();
    plat::SetDataFolder("");
    fs::remove_all(dir_);
  }

  // The texts of every tip toast in the scene now.
  static std::vector<std::string> ToastTexts() {
    std::vector<std::string> texts;
    plat::GameObject* canvas = plat::GameObject::Find("Canvas");
    if (!canvas) return texts;
    for (int i = 0; i < canvas->childCount(); ++i) {
      plat::GameObject* child = canvas->child(i);
      if (!child->name.starts_with("TipLife")) continue;
      if (auto* label = child->GetComponentInChildren<plat::Text>()) texts.push_back(label->text);
    }
    return texts;
  }

  std::vector<std::string> OpenScene(const std::string& name) {
    plat::SceneManager::LoadScene(name);
    app_.RunFrames(3);
    return ToastTexts();
  }

  fs::path dir_;
  plat::Application app_;
};

TEST_F(StoreNotice, DamagedProfileIsToldOnceAtTheNextScene) {
  std::ofstream(dir_ / "prefs.db", std::ios::binary) << std::string(4000, '\x5a');
  plat::ScopedLogCapture capture;
  // The home screen has no text table: the shipped text stands in.
  EXPECT_EQ(OpenScene("Scenes/MenuScene"), std::vector<std::string>{"存档已损坏，已重新开始"});
  EXPECT_TRUE(capture.Contains("PREFS: told the player"));
  // Once only: neither the table nor the home screen after it says it again.
  EXPECT_TRUE(OpenScene(kGameSceneName).empty());
  EXPECT_TRUE(OpenScene("Scenes/MenuScene").empty());
}

TEST_F(StoreNotice, StoreThatCannotSaveIsToldWithTheTablesText) {
  // The data folder is a plain file: no store can be made under it.
  plat::SetDataFolder((dir_ / "plain-file").string());
  std::ofstream(dir_ / "plain-file") << "x";
  plat::ScopedLogCapture capture;
  EXPECT_EQ(OpenScene(kGameSceneName), std::vector<std::string>{"进度暂时无法保存"});
  EXPECT_TRUE(OpenScene(kGameSceneName).empty());
}

TEST_F(StoreNotice, SceneWithoutCanvasSaysWhereTheNoticeWentMissing) {
  plat::SceneManager::Register("Bare", [](plat::Scene&) { plat::GameObject::Create("Lonely"); });
  std::ofstream(dir_ / "prefs.db", std::ios::binary) << std::string(4000, '\x5a');
  plat::ScopedLogCapture capture;
  EXPECT_TRUE(OpenScene("Bare").empty());
  EXPECT_TRUE(capture.Contains("SCENE: no active object 'Canvas' in scene 'Bare'"));
}

TEST_F(StoreNotice, HealthyStoreShowsNoToast) {
  plat::ScopedLogCapture capture;
  EXPECT_TRUE(OpenScene("Scenes/MenuScene").empty());
  EXPECT_TRUE(OpenScene(kGameSceneName).empty());
  EXPECT_FALSE(capture.Contains("told the player"));
}

}  // namespace
