// Shared set-up of the profile tests: a frame loop, a fresh stored-preferences file in the
// test's own temporary folder, the shipped assets with a LocalizationManager reading the shipped
// text table, and the class-wide hand-over values back at their start values.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/localization_manager.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"

namespace xqtest {

class ProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("profile_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
               std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open(PrefsPath());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    DefineData::ResetHandOver();

    plat::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    app_.Frame();
  }

  void TearDown() override {
    DefineData::SetServices({});
    DefineData::ResetHandOver();
    plat::PlayerPrefs::Close();
    std::filesystem::remove_all(folder_);
  }

  // A DefineData on its own object; its Start runs at the next frame.
  DefineData* AddDefineData() {
    return plat::GameObject::Create("DefineData")->AddComponent<DefineData>();
  }

  std::string PrefsPath() const { return (folder_ / "prefs.db").string(); }

  // Closes the store (an orderly shutdown) and opens the same file again.
  void Reopen() {
    plat::PlayerPrefs::Close();
    plat::PlayerPrefs::Open(PrefsPath());
  }

  plat::Application app_;
  std::filesystem::path folder_;
};

}  // namespace xqtest
