#include "data/localization_manager.h"

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/ui_graphics.h"
#include "platform/services/json_read.h"

using json = nlohmann::json;

void LocalizationManager::Start() {
  if (auto text = plat::LoadTextAsset(std::string(kTablePath))) ParseTable(*text, kTablePath);
  LoadLanguageData();
  SetSystemLanguage();
}

void LocalizationManager::LoadLanguageData() {
  if (languageData) ParseTable(*languageData, "languageData");
}

void LocalizationManager::SetSystemLanguage() {
  // The game ships one language; the device's setting is deliberately not read.
  currentLanguage = std::string(kSimplifiedChinese);
  IsTW = false;
}

bool LocalizationManager::ParseTable(const std::string& text, std::string_view source) {
  plat::JsonReadError error;
  std::optional<json> read = plat::ReadJson(text, &error);
  if (!read || !read->is_object()) {
    plat::LogError("LocalizationManager: the text table " + std::string(source) + " " +
                   (read ? std::string("is not a JSON object") : error.message) +
                   "; its texts are not used");
    return false;
  }
  json& table = *read;
  std::map<std::string, LanguageTable, std::less<>> parsed;
  int skipped = 0;
  for (auto& [code, texts] : table.items()) {
    if (!texts.is_object()) {
      ++skipped;
      continue;
    }
    LanguageTable& out = parsed[code];
    for (auto& [key, value] : texts.items()) {
      if (value.is_string())
        out[key] = value.get<std::string>();
      else
        ++skipped;
    }
  }
  if (skipped > 0) {
    plat::LogWarning("LocalizationManager: the text table " + std::string(source) + " has " +
                     std::to_string(skipped) + " entries that are not texts; they show as keys");
  }
  languageDict = std::move(parsed);
  return true;
}

std::string LocalizationManager::GetLocalizedString(std::string_view nodeName) const {
  auto language = languageDict.find(currentLanguage);
  if (language != languageDict.end()) {
    auto text = language->second.find(nodeName);
    if (text != language->second.end()) return text->second;
  }
  return std::string(nodeName);
}

std::string LocalizationManager::LocalizedOrKey(std::string_view key) {
  if (LocalizationManager* manager = Ins()) return manager->GetLocalizedString(key);
  return std::string(key);
}

void LocalizationManager::LocalizeAndSetFont(plat::Text* textComponent, std::string_view nodeName) {
  SetDefaultTextFont(textComponent, GetLocalizedString(nodeName));
}

void LocalizationManager::SetDefaultTextFont(plat::Text* textComponent, std::string_view text) {
  if (!textComponent) {
    plat::LogError("LocalizationManager.SetDefaultTextFont: no text widget for \"" +
                   std::string(text) + "\"; give it the widget's Text component");
    return;
  }
  if (defaultFont.empty()) {
    defaultFont = std::string(kDefaultFontPath);
    ++fontLoads_;
    if (plat::FontFile(defaultFont).empty())
      plat::LogError("LocalizationManager: no font file for " + defaultFont +
                     "; install fonts-wqy-microhei or set XIANGQI_FONT");
  }
  textComponent->font = defaultFont;
  textComponent->text = std::string(text);
}
