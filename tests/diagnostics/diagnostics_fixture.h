// The diagnostics on the real menu scene: a virtual clock, stored preferences and the data folder
// in the test's own temporary folder, the console installed as the program installs it, and a
// headless debug GUI drawing over the scene. Taps go through the scripted driver, as a finger's.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "diagnostics/debug_console.h"
#include "diagnostics/debuger.h"
#include "diagnostics/diagnostics.h"
#include "menus/menu_scene_builder.h"
#include "platform/base/log.h"
#include "platform/driver/script_driver.h"
#include "platform/media/audio.h"
#include "platform/media/gui.h"
#include "platform/media/renderer.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "ui/debug_console_hook.h"

namespace diag_test {

class DiagnosticsTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("diag_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
               std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::SetDataFolder(folder_.string());
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::ClearQuitRequest();
    DefineData::ResetHandOver();
    Debuger::EnableLog = false;
    menus::RegisterMenuScene();
    plat::SceneManager::LoadScene(menus::kMenuSceneName);
    app_.Frame();
    console_ = diagnostics::InstallDiagnostics();
    app_.Frame();
  }

  void TearDown() override {
    ui::SetDebugConsoleOpener({});
    ui::SetAiTuningPanelOpener({});
    Debuger::EnableLog = false;
    plat::ClearQuitRequest();
    plat::PlayerPrefs::Close();
    plat::SetDataFolder("");
    std::filesystem::remove_all(folder_);
  }

  // A line of the scripted driver; false (and the failure in `out_`) when it failed.
  bool Run(const std::string& line) { return driver_.RunLine(line, 1); }

  // One frame of the game with the GUI drawn over it, as the window loop draws it.
  void GuiFrame() {
    app_.Frame();
    renderer_.Render(app_.drawList());
    gui_.Frame(1.0f / 60);
  }

  // The console's messages without their time prefix ("yy-MM-dd HH:mm:ss: ").
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : console_->Messages()) out.push_back(WithoutTime(m.MessageText));
    return out;
  }
  static std::string WithoutTime(const std::string& text) {
    const bool stamped = text.size() >= 19 && text[2] == '-' && text[5] == '-' && text[11] == ':' &&
                         text.compare(17, 2, ": ") == 0;
    return stamped ? text.substr(19) : text;
  }

  plat::ScopedLogCapture log_;  // the terminal stays quiet; listeners still hear every line
  std::filesystem::path folder_;
  plat::Application app_;
  plat::HeadlessRenderer renderer_;
  plat::DebugGui gui_{renderer_, {16, true}};
  std::ostringstream out_;
  plat::ScriptDriver driver_{app_, nullptr, out_};
  DebugConsole* console_ = nullptr;
};

}  // namespace diag_test
