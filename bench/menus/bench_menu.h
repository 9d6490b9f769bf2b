// The menu scene on a virtual clock for the menu benchmarks: stored preferences in a temporary
// folder of its own, the log silenced, the scene shown with its pictures loaded.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "menus/menu_scene_builder.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"

class BenchMenu {
 public:
  // `name` names the temporary folder.
  explicit BenchMenu(const std::string& name)
      : app(plat::Application::Options{plat::ClockSource::Virtual, {540, 960}}) {
    folder_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::SetLogSink([](const plat::LogLine&) {});
    menus::RegisterMenuScene();
    DefineData::FIGHTINGSCENENUM = 999;
    plat::SceneManager::LoadScene(menus::kMenuSceneName);
    app.RunFor(1.0);  // pictures loaded, the first tip gone
  }
  ~BenchMenu() {
    plat::SetLogSink({});
    plat::PlayerPrefs::Close();
    std::filesystem::remove_all(folder_);
  }
  BenchMenu(const BenchMenu&) = delete;
  BenchMenu& operator=(const BenchMenu&) = delete;

  plat::Application app;

 private:
  std::filesystem::path folder_;
};
