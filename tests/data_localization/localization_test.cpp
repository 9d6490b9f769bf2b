// Localisation: the text table through LocalizationManager, lettered-picture paths through
// LanguageManager, and the menu scene's MenuLanguage filling real widgets from the shipped
// table and pictures.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "data/language_manager.h"
#include "data/localization_manager.h"
#include "data/login_language.h"
#include "data/menu_language.h"
#include "platform/base/log.h"
#include "platform/base/media_hooks.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_graphics.h"
#include "platform/services/system.h"

namespace {

namespace fs = std::filesystem;

// The pixel size of a PNG file, from its header.
std::optional<plat::Vec2> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  auto word = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return plat::Vec2{static_cast<float>(word(16)), static_cast<float>(word(20))};
}

class Localization : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(testing::TempDir()) /
              ("data_localization_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "datajson");
    plat::SetAssetFolder(XQ_ASSET_DIR);
  }
  void TearDown() override {
    plat::SetAssetFolder("");
    plat::SetSpriteSizeProvider(nullptr);
    fs::remove_all(folder_);
  }

  // An asset folder of this test's own holding only a text table of `text` (or none).
  void UseOwnTable(const std::optional<std::string>& text) {
    if (text) std::ofstream(folder_ / "datajson/languages.json", std::ios::binary) << *text;
    plat::SetAssetFolder(folder_.string());
  }

  LocalizationManager* AddManager() {
    return plat::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  }

  plat::Application app_;
  fs::path folder_;
};

TEST_F(Localization, ShippedTableGivesSimplifiedChineseTexts) {
  LocalizationManager* manager = AddManager();
  app_.Frame();
  ASSERT_EQ(LocalizationManager::Ins(), manager);
  EXPECT_EQ(manager->currentLanguage, "zh-CN");
  const std::pair<const char*, const char*> texts[] = {
      {"queding", "确定"},       {"renshu", "认输"},     {"yeyusanji", "业余三级"},
      {"tejidashi", "特级大师"}, {"shangcheng", "商城"}, {"duizhan", "对战"},
  };
  for (auto [key, text] : texts) EXPECT_EQ(manager->GetLocalizedString(key), text) << key;
  EXPECT_EQ(LocalizationManager::LocalizedOrKey("renshu"), "认输");
  // The two formats carry their one place for a value.
  EXPECT_NE(manager->GetLocalizedString("julixiayiduanwei").find("{0}"), std::string::npos);
  EXPECT_NE(manager->GetLocalizedString("niquedinggoumai").find("{0}"), std::string::npos);
}

TEST_F(Localization, MissingKeyShowsAsTheKeyItself) {
  UseOwnTable(R"({"zh-CN": {"queding": "确定"}})");
  LocalizationManager* manager = AddManager();
  // Before the manager has started nothing is loaded: keys show as themselves.
  EXPECT_EQ(manager->GetLocalizedString("queding"), "queding");
  EXPECT_EQ(LocalizationManager::LocalizedOrKey("queding"), "queding");  // none awake yet
  app_.Frame();
  EXPECT_EQ(manager->GetLocalizedString("queding"), "确定");
  plat::ScopedLogCapture capture;
  EXPECT_EQ(manager->GetLocalizedString("lingqu"), "lingqu");
  EXPECT_EQ(manager->GetLocalizedString(""), "");
  EXPECT_TRUE(capture.Lines().empty());  // a missing key is not an error
}

// Tables in which the language in force finds nothing: every lookup returns its key.
TEST_F(Localization, TableWithoutSimplifiedChineseOrUnreadableGivesKeys) {
  const struct {
    const char* what;
    std::optional<std::string> table;
    int errors;
  } cases[] = {
      {"only Traditional Chinese", R"({"zh-TW": {"queding": "確定"}})", 0},
      {"no table file", std::nullopt, 0},
      {"not JSON", R"({"zh-CN": {"queding": )", 1},
      {"not an object", R"(["zh-CN"])", 1},
      {"nested 200000 deep",
       R"({"zh-CN": {"queding": )" + std::string(200000, '[') + std::string(200000, ']') + "}}", 1},
      {"a number out of range", R"({"zh-CN": {"queding": 1e400}})", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder_ / "datajson/languages.json");
    UseOwnTable(c.table);
    plat::ScopedLogCapture capture;
    LocalizationManager* manager = AddManager();
    app_.Frame();
    EXPECT_EQ(manager->GetLocalizedString("queding"), "queding");
    EXPECT_FALSE(manager->IsTW);
    int errors = 0;
    for (const plat::LogLine& line : capture.Lines()) errors += line.level == plat::LogLevel::Error;
    EXPECT_EQ(errors, c.errors);
    plat::Destroy(manager->gameObject());
    app_.Frame();
  }
}

TEST_F(Localization, TextsNotStringsAreSkippedWithOneWarning) {
  UseOwnTable(R"({"zh-CN": {"queding": "确定", "jinbi": 5, "lingqu": null}, "en-US": 3})");
  LocalizationManager* manager = AddManager();
  plat::ScopedLogCapture capture;
  app_.Frame();
  EXPECT_EQ(manager->GetLocalizedString("queding"), "确定");
  EXPECT_EQ(manager->GetLocalizedString("jinbi"), "jinbi");
  EXPECT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains("3 entries that are not texts"));
}

TEST_F(Localization, AssignedTableReplacesTheShippedOne) {
  LocalizationManager* manager = AddManager();
  manager->languageData = R"({"zh-CN": {"queding": "好的"}})";
  app_.Frame();
  EXPECT_EQ(manager->GetLocalizedString("queding"), "好的");
  EXPECT_EQ(manager->GetLocalizedString("renshu"), "renshu");  // replaced, not merged
}

TEST_F(Localization, LanguageStaysSimplifiedChineseWhateverTheDevice) {
  const char* saved = getenv("LANG");
  std::string before = saved ? saved : "";
  setenv("LANG", "zh_TW.UTF-8", 1);
  unsetenv("LC_ALL");
  ASSERT_EQ(plat::SystemLanguage(), "ChineseTraditional");
  LocalizationManager* manager = AddManager();
  manager->IsTW = true;  // whatever it held, starting fixes it
  app_.Frame();
  EXPECT_FALSE(manager->IsTW);
  EXPECT_FALSE(manager->GetIsTW());
  EXPECT_EQ(manager->currentLanguage, "zh-CN");
  EXPECT_EQ(manager->GetLocalizedString("queding"), "确定");
  if (saved)
    setenv("LANG", before.c_str(), 1);
  else
    unsetenv("LANG");
}

TEST_F(Localization, WidgetsGetTheirTextInOneSharedDefaultFont) {
  LocalizationManager* manager = AddManager();
  app_.Frame();
  plat::Text* first = plat::GameObject::Create("a")->AddComponent<plat::Text>();
  plat::Text* second = plat::GameObject::Create("b")->AddComponent<plat::Text>();
  EXPECT_EQ(manager->defaultFontLoads(), 0);  // loaded on first use only
  manager->LocalizeAndSetFont(first, "queding");
  manager->SetDefaultTextFont(second, "第3关");
  EXPECT_EQ(first->text, "确定");
  EXPECT_EQ(second->text, "第3关");
  EXPECT_EQ(first->font, "GameFont/Regular_0");
  EXPECT_EQ(second->font, first->font);
  EXPECT_EQ(manager->defaultFontLoads(), 1);

  manager->LocalizeAndSetFont(second, "no_such_key");
  EXPECT_EQ(second->text, "no_such_key");

  plat::ScopedLogCapture capture;
  manager->LocalizeAndSetFont(nullptr, "queding");  // reported, nothing else happens
  EXPECT_TRUE(capture.Contains("SetDefaultTextFont: no text widget"));
}

TEST_F(Localization, LetteredPicturePaths) {
  LanguageManager* languages =
      plat::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
  app_.Frame();
  ASSERT_EQ(LanguageManager::Ins(), languages);
  EXPECT_EQ(languages->GetLanguageImagePath("case3"), "AllCountry/to/zh-CN/case3");
  EXPECT_EQ(languages->GetLanguageImagePath("anniu (2)"), "AllCountry/to/zh-CN/anniu (2)");
  EXPECT_EQ(languages->imagePaths.at("zh-TW"), "AllCountry/to/zh-TW/");
  EXPECT_EQ(languages->imagePaths.at("en-US"), "AllCountry/to/en-US/");
  // Every picture the game asks for in Simplified Chinese ships with it.
  std::vector<std::string_view> names(MenuLanguage::kImageNames.begin(),
                                      MenuLanguage::kImageNames.end());
  names.push_back("comment");  // the rating panel's headline
  for (std::string_view name : names) {
    fs::path file = fs::path(XQ_ASSET_DIR) / (languages->GetLanguageImagePath(name) + ".png");
    EXPECT_TRUE(fs::exists(file)) << file;
  }

  languages->imagePaths.erase("zh-CN");
  plat::ScopedLogCapture capture;
  EXPECT_EQ(languages->GetLanguageImagePath("case3"), "AllCountry/to/null");
  EXPECT_TRUE(capture.Contains("LanguageManager.GetLanguageImagePath: languageCode not found"));
}

// The menu scene as it is built: the managers first, then the menu's objects.
class MenuScene : public Localization {
 protected:
  void SetUp() override {
    Localization::SetUp();
    plat::SetSpriteSizeProvider([](const std::string& sprite) {
      return PngSize(fs::path(XQ_ASSET_DIR) / (sprite + ".png"));
    });
    AddManager();
    plat::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
  }

  // `images` objects with an Image and `texts` Text widgets, handed to the component.
  template <class T>
  T* Build(size_t images, size_t texts) {
    plat::GameObject* root = plat::GameObject::Create("MenuUI");
    T* component = root->AddComponent<T>();
    for (size_t i = 0; i < images; ++i) {
      plat::GameObject* g = plat::GameObject::Create("img" + std::to_string(i), root);
      plat::Image* image = g->AddComponent<plat::Image>();
      image->sprite = "UI/placeholder";
      g->transform()->SetSizeDelta({10, 10});
      component->ImageAry.push_back(g);
      images_.push_back(image);
    }
    for (size_t i = 0; i < texts; ++i) {
      plat::Text* text =
          plat::GameObject::Create("text" + std::to_string(i), root)->AddComponent<plat::Text>();
      text->text = "placeholder";
      component->TextAry.push_back(text);
      texts_.push_back(text);
    }
    return component;
  }

  std::vector<plat::Image*> images_;
  std::vector<plat::Text*> texts_;
};

TEST_F(MenuScene, MenuLanguageFillsPicturesAtNativeSizeAndTwoCaptions) {
  Build<MenuLanguage>(7, 2);
  app_.Frame();
  const char* const expected[] = {"other_BackRight", "anniu (2)", "case3",   "button07",
                                  "button10",        "button09",  "button11"};
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(images_[i]->sprite, std::string("AllCountry/to/zh-CN/") + expected[i]);
    std::optional<plat::Vec2> native =
        PngSize(fs::path(XQ_ASSET_DIR) / (images_[i]->sprite + ".png"));
    ASSERT_TRUE(native);
    EXPECT_EQ(images_[i]->transform()->sizeDelta(), *native);
  }
  EXPECT_EQ(texts_[0]->text, "商城");
  EXPECT_EQ(texts_[1]->text, "对战");
  EXPECT_EQ(texts_[0]->font, "GameFont/Regular_0");
  EXPECT_EQ(texts_[1]->font, "GameFont/Regular_0");
}

TEST_F(MenuScene, MenuLanguageSkipsWhatTheSceneLeftOut) {
  MenuLanguage* menu = Build<MenuLanguage>(3, 1);  // fewer entries than pictures
  // An entry whose object went away before the component started.
  menu->SetEnabled(false);
  plat::Destroy(images_[1]->gameObject());
  app_.Frame();
  plat::ScopedLogCapture capture;
  menu->SetEnabled(true);
  app_.Frame();
  EXPECT_EQ(images_[0]->sprite, "AllCountry/to/zh-CN/other_BackRight");
  EXPECT_EQ(images_[2]->sprite, "AllCountry/to/zh-CN/case3");
  EXPECT_EQ(texts_[0]->text, "商城");
  for (const plat::LogLine& line : capture.Lines()) EXPECT_NE(line.level, plat::LogLevel::Error);
}

TEST_F(MenuScene, MenuLanguageCopiedFromATemplateFillsTheCopy) {
  MenuLanguage* original = Build<MenuLanguage>(7, 2);
  original->SetEnabled(false);  // the template itself stays as built
  plat::GameObject* copy = plat::Instantiate(original->gameObject());
  copy->GetComponent<MenuLanguage>()->SetEnabled(true);
  app_.Frame();
  EXPECT_EQ(images_[2]->sprite, "UI/placeholder");
  plat::GameObject* copiedImage = copy->transform()->GetChild(2)->gameObject();
  EXPECT_EQ(copiedImage->GetComponent<plat::Image>()->sprite, "AllCountry/to/zh-CN/case3");
}

TEST_F(MenuScene, LoginLanguageChangesNothing) {
  Build<LoginLanguage>(2, 2);
  app_.Frame();
  for (plat::Image* image : images_) EXPECT_EQ(image->sprite, "UI/placeholder");
  for (plat::Text* text : texts_) EXPECT_EQ(text->text, "placeholder");
  EXPECT_EQ(images_[0]->transform()->sizeDelta(), (plat::Vec2{10, 10}));
}

}  // namespace
