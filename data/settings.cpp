#include "data/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/files.h"
#include "platform/services/json_read.h"
#include "platform/services/system.h"

using json = nlohmann::json;

namespace {

enum class Kind { String, Bool, Int, Double };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::String:
      return "text";
    case Kind::Bool:
      return "true/false";
    case Kind::Int:
      return "whole number";
    case Kind::Double:
      return "number";
  }
  return "?";
}

struct Known {
  std::string_view name;
  json value;  // the compiled-in default; its JSON type is the setting's kind
  bool secret;
};

// The compiled-in defaults. assets/settings.json ships the same values, so a game without its
// file behaves like one with it.
const std::vector<Known>& KnownSettings() {
  namespace k = settings_key;
  static const std::vector<Known> known = {
      {k::kWebPageHost, "https://xiangqi.example.com", false},
      {k::kRealNameNationalHost, "https://realname.example.com", false},
      {k::kRealNameMakerHost, "https://account.example.com", false},
      {k::kRealNameSignSalt, "_0c404540fe57f223", true},
      {k::kWebTimeServer, "", false},
      {k::kDataFileKey, "yz74zLbwr8cdaoMY3Ofcvw==", true},
      {k::kDataFileIv, "qVtRvJr0MgtXLSpKXsM55A==", true},
      {k::kIosAdAppKey, "qk-ios-xiangqi-0001", true},
      {k::kIosAppStoreId, "1000000001", false},
      {k::kWxVideoAdId, "adunit-0000000000000001", false},
      {k::kWxBannerAdId, "adunit-0000000000000002", false},
      {k::kStarkVideoAdId, "stark-video-0000000001", false},
      {k::kStarkShareImageUrl, "https://xiangqi.example.com/games/share.png", false},
      {k::kMiniGameAppIds,
       "wxf2a74de452e6b438,wx6513270e269e0d37,wx0c5c7fd0a6a3a450,wxd23f0824128b2f33,"
       "wx1818e811892f902b,wx9531985d5d9dc9f8,wxe8e25d940ed90475,wx36f675cc81e74ef5,"
       "wx1600a35a099950d8,wx6b0d549b6f03675a,wx3d9c172411e20b8f,wx8d116ece1738f7d9,",
       false},
      {k::kStoreRatingPage, "https://xiangqi.example.com/store/rate", false},
      {k::kChannelName, "desktop", false},
      {k::kChannelLoginSucceeds, true, false},
      {k::kChannelPaymentSucceeds, true, false},
      {k::kChannelVideoSucceeds, true, false},
      {k::kChannelCanRate, true, false},
      {k::kChannelAnswerDelay, 0.3, false},
  };
  return known;
}

const Known* FindKnown(std::string_view name) {
  for (const Known& k : KnownSettings())
    if (k.name == name) return &k;
  return nullptr;
}

Kind KindOf(const json& value) {
  if (value.is_boolean()) return Kind::Bool;
  if (value.is_number_float()) return Kind::Double;
  if (value.is_number()) return Kind::Int;
  return Kind::String;
}

// Whether a JSON value can serve as a setting of this kind. Whole numbers serve where a number
// is wanted; 2.0 does not serve where a whole number is wanted.
bool Fits(const json& value, Kind kind) {
  switch (kind) {
    case Kind::String:
      return value.is_string();
    case Kind::Bool:
      return value.is_boolean();
    case Kind::Double:
      return value.is_number();
    case Kind::Int:
      if (value.is_number_unsigned()) return value.get<unsigned long long>() <= INT_MAX;
      if (value.is_number_integer()) {
        long long v = value.get<long long>();
        return v >= INT_MIN && v <= INT_MAX;
      }
      return false;
  }
  return false;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Turns an environment text into a value of the kind; null when it does not read as one.
json ParseEnv(std::string_view text, Kind kind) {
  if (kind == Kind::String) return json(std::string(text));
  std::string_view t = Trim(text);
  if (kind == Kind::Bool) {
    std::string lower(t);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "1" || lower == "true" || lower == "yes" || lower == "on") return json(true);
    if (lower == "0" || lower == "false" || lower == "no" || lower == "off") return json(false);
    return json();
  }
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return json();
  const char* end = t.data() + t.size();
  if (kind == Kind::Int) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), end, v);
    if (ec != std::errc() || ptr != end) return json();
    return json(v);
  }
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), end, v);
  if (ec != std::errc() || ptr != end) return json();
  return json(v);
}

json ZeroOf(Kind kind) {
  switch (kind) {
    case Kind::String:
      return json("");
    case Kind::Bool:
      return json(false);
    case Kind::Int:
      return json(0);
    case Kind::Double:
      return json(0.0);
  }
  return json();
}

std::string Quote(std::string_view name) {
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted += '\'';
  quoted += name;
  quoted += '\'';
  return quoted;
}

}  // namespace

struct Settings::Impl {
  mutable std::mutex mutex;
  std::string loadedPath;
  std::map<std::string, json, std::less<>> fileValues;
  mutable std::set<std::string, std::less<>> reported;  // problems already logged once

  // Logs `text` the first time `what` goes wrong; the same problem is not logged again.
  void ReportOnce(const std::string& what, const std::string& text) const {
    if (reported.insert(what).second) plat::LogWarning(text);
  }

  json Get(std::string_view name, Kind kind, const json* fallback) const;
};

json Settings::Impl::Get(std::string_view name, Kind kind, const json* fallback) const {
  std::lock_guard lock(mutex);
  const Known* known = FindKnown(name);
  if (known && KindOf(known->value) != kind) {
    ReportOnce("kind:" + std::string(name),
               "Settings: " + Quote(name) + " is a " + KindName(KindOf(known->value)) +
                   " setting, not a " + KindName(kind) + "; check the caller");
    return fallback ? *fallback : ZeroOf(kind);
  }
  if (!known && !fallback) {
    ReportOnce("unknown:" + std::string(name),
               "Settings: no setting named " + Quote(name) + "; add it to data/settings.cpp");
    return ZeroOf(kind);
  }

  std::string envName = EnvName(name);
  if (const char* env = std::getenv(envName.c_str())) {
    json v = ParseEnv(env, kind);
    if (!v.is_null()) return v;
    // The text itself stays out of the log: it may be a secret.
    ReportOnce("env:" + envName + "=" + env,
               "Settings: " + envName + " is not a " + KindName(kind) + "; ignoring it");
  }

  if (auto it = fileValues.find(name); it != fileValues.end()) {
    if (Fits(it->second, kind))
      return kind == Kind::Double ? json(it->second.get<double>()) : it->second;
    // Known settings were checked on loading; this is a name only the caller knows.
    ReportOnce("file:" + std::string(name), "Settings: " + Quote(name) + " in " +
                                                Quote(loadedPath) + " is not a " + KindName(kind) +
                                                "; using the built-in value");
  }
  return fallback ? *fallback : known->value;
}

Settings& Settings::Instance() {
  static Settings instance;
  static const bool loaded = instance.Load();
  (void)loaded;
  return instance;
}

Settings::Settings() : impl_(std::make_unique<Impl>()) {}
Settings::~Settings() = default;

std::string Settings::DefaultPath() {
  return plat::AssetFolder() + "/settings.json";
}

const std::string& Settings::LoadedPath() const {
  return impl_->loadedPath;
}

bool Settings::Load(const std::string& path) {
  const plat::FileRead read = plat::ReadFileBounded(path, kMaxFileBytes);
  if (!read.ok()) {
    std::lock_guard lock(impl_->mutex);
    impl_->loadedPath.clear();
    impl_->fileValues.clear();
    impl_->reported.clear();
    plat::LogWarning("Settings: " + read.reason + "; using the built-in defaults");
    return false;
  }
  return LoadText(read.bytes, path);
}

bool Settings::LoadText(std::string_view text, const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->loadedPath.clear();
  impl_->fileValues.clear();
  impl_->reported.clear();

  // The reason names a position at most: the text around a fault may be a secret.
  plat::JsonReadError error;
  std::optional<json> parsed = plat::ReadJson(text, &error);
  if (!parsed) {
    plat::LogError("Settings: " + Quote(path) + " " + error.message +
                   "; using the built-in defaults");
    return false;
  }
  json& doc = *parsed;
  if (!doc.is_object()) {
    plat::LogError("Settings: " + Quote(path) +
                   " does not hold a JSON object; using the built-in defaults");
    return false;
  }

  for (auto& [name, value] : doc.items()) {
    const Known* known = FindKnown(name);
    if (known && !Fits(value, KindOf(known->value))) {
      plat::LogWarning("Settings: " + Quote(name) + " in " + Quote(path) + " is not a " +
                       KindName(KindOf(known->value)) + "; using the built-in value");
      continue;
    }
    impl_->fileValues.emplace(name, value);
  }
  impl_->loadedPath = path;
  return true;
}

std::string Settings::GetString(std::string_view name) const {
  return impl_->Get(name, Kind::String, nullptr).get<std::string>();
}
bool Settings::GetBool(std::string_view name) const {
  return impl_->Get(name, Kind::Bool, nullptr).get<bool>();
}
int Settings::GetInt(std::string_view name) const {
  return impl_->Get(name, Kind::Int, nullptr).get<int>();
}
double Settings::GetDouble(std::string_view name) const {
  return impl_->Get(name, Kind::Double, nullptr).get<double>();
}

std::string Settings::GetString(std::string_view name, std::string_view fallback) const {
  json f = std::string(fallback);
  return impl_->Get(name, Kind::String, &f).get<std::string>();
}
bool Settings::GetBool(std::string_view name, bool fallback) const {
  json f = fallback;
  return impl_->Get(name, Kind::Bool, &f).get<bool>();
}
int Settings::GetInt(std::string_view name, int fallback) const {
  json f = fallback;
  return impl_->Get(name, Kind::Int, &f).get<int>();
}
double Settings::GetDouble(std::string_view name, double fallback) const {
  json f = fallback;
  return impl_->Get(name, Kind::Double, &f).get<double>();
}

std::string Settings::EnvName(std::string_view name) {
  std::string env = "XIANGQI_";
  for (unsigned char c : name) env += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
  return env;
}

bool Settings::IsKnown(std::string_view name) {
  return FindKnown(name) != nullptr;
}

std::vector<std::string_view> Settings::KnownNames() {
  std::vector<std::string_view> names;
  for (const Known& k : KnownSettings()) names.push_back(k.name);
  return names;
}

bool Settings::IsSecret(std::string_view name) {
  const Known* known = FindKnown(name);
  return known && known->secret;
}
