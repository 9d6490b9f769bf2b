// Words on screen: the texts of the active scene that show a text-table key in place of the
// words it stands for (a widget filled before the table was there, or a key the table lacks).
#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "platform/media/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"

namespace shown_keys {

// The keys of the shipped table whose words differ from the key itself.
inline const std::set<std::string>& TableKeys() {
  static const std::set<std::string> keys = [] {
    std::set<std::string> out;
    auto text = plat::LoadTextAsset("datajson/languages");
    if (!text) return out;
    const nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
    if (!table.is_object()) return out;
    for (const auto& [language, texts] : table.items()) {
      if (!texts.is_object()) continue;
      for (const auto& [key, words] : texts.items())
        if (!words.is_string() || words.get<std::string>() != key) out.insert(key);
    }
    return out;
  }();
  return keys;
}

// "path: key" for every shown text of the active scene that is a key (or starts with one and
// goes on in digits, as "dengjiString7" would).
inline std::vector<std::string> KeysOnScreen() {
  std::vector<std::string> found;
  const std::set<std::string>& keys = TableKeys();
  for (plat::GameObject* root : plat::SceneManager::GetActiveScene().GetRootGameObjects()) {
    for (plat::Text* t : root->GetComponentsInChildren<plat::Text>()) {
      if (!t->isActiveAndEnabled() || t->text.empty()) continue;
      std::string head = t->text;
      while (!head.empty() && head.back() >= '0' && head.back() <= '9') head.pop_back();
      if (keys.count(t->text) || (head.size() > 2 && keys.count(head)))
        found.push_back(t->gameObject()->name + ": " + t->text);
    }
  }
  return found;
}

}  // namespace shown_keys
