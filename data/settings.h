// Settings: the values the game reads from assets/settings.json instead of carrying them in code.
//
//   Settings& s = Settings::Instance();          // loads the shipped file on first use
//   std::string host = s.GetString(settings_key::kWebPageHost);
//   double delay = s.GetDouble(settings_key::kChannelAnswerDelay);
//
// Where a value comes from, first match wins:
//   1. the environment variable XIANGQI_<NAME> (the name upper-cased, every character that is not a
//      letter or digit turned into '_': "web_page_host" -> XIANGQI_WEB_PAGE_HOST), read at each
//      call;
//   2. the settings file loaded last;
//   3. the default compiled into the program (the same values the shipped file carries).
// A missing or malformed file is reported with one log line and the compiled-in defaults apply; a
// value of the wrong type (in the file or in the environment) is reported once and skipped.
// Secret values (the verification salt, the data-file key and IV, the advertising app key) never
// reach the log: log lines name a setting, never its value.
// Reading is safe from any thread; loading belongs to the main thread at start-up.
//
// Sections: the names of the settings; class Settings (loading, reading, names and secrets).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The names of every setting the game knows. Hosts and addresses carry their scheme and no
// trailing slash ("https://xiangqi.example.com"), so callers append a path that starts with "/".
namespace settings_key {

// Web pages and services
inline constexpr std::string_view kWebPageHost = "web_page_host";  // service terms, privacy
inline constexpr std::string_view kRealNameNationalHost = "realname_national_host";
inline constexpr std::string_view kRealNameMakerHost = "realname_maker_host";
inline constexpr std::string_view kRealNameSignSalt = "realname_sign_salt";  // secret
inline constexpr std::string_view kWebTimeServer = "web_time_server";        // "": keep local time

// The encrypted data file (AES-128-CBC; 16 bytes each, written in Base64)
inline constexpr std::string_view kDataFileKey = "data_file_key";  // secret
inline constexpr std::string_view kDataFileIv = "data_file_iv";    // secret

// Advertising, stores and the mini-game platforms
inline constexpr std::string_view kIosAdAppKey = "ios_ad_app_key";      // secret
inline constexpr std::string_view kIosAppStoreId = "ios_app_store_id";  // used for rating
inline constexpr std::string_view kWxVideoAdId = "wx_video_ad_id";
inline constexpr std::string_view kWxBannerAdId = "wx_banner_ad_id";
inline constexpr std::string_view kStarkVideoAdId = "stark_video_ad_id";
inline constexpr std::string_view kStarkShareImageUrl = "stark_share_image_url";
inline constexpr std::string_view kMiniGameAppIds = "mini_game_app_ids";  // twelve, each + ","
// The page a rating request opens in the browser on the desktop (the store's page of the game).
inline constexpr std::string_view kStoreRatingPage = "store_rating_page";

// Answers of the desktop channel activity
inline constexpr std::string_view kChannelName = "channel_name";  // what "initSDK" returns
inline constexpr std::string_view kChannelLoginSucceeds = "channel_login_succeeds";
inline constexpr std::string_view kChannelPaymentSucceeds = "channel_payment_succeeds";
inline constexpr std::string_view kChannelVideoSucceeds = "channel_video_succeeds";
inline constexpr std::string_view kChannelCanRate = "channel_can_rate";
inline constexpr std::string_view kChannelAnswerDelay = "channel_answer_delay";  // seconds

}  // namespace settings_key

class Settings {
 public:
  // The game's one instance; created on first use, when it loads DefaultPath().
  static Settings& Instance();

  // A fresh object holding only the compiled-in defaults (tests make their own).
  Settings();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Loading. Load replaces the values of any earlier load. It returns false, after one log line,
  // when the file is missing, cannot be read as JSON (bad syntax, a number out of range, nesting
  // too deep) or is not a JSON object; the compiled-in defaults then apply. Only a regular file
  // of at most kMaxFileBytes is read (a FIFO or a device is refused unread).
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
  bool Load(const std::string& path);
  bool Load() { return Load(DefaultPath()); }
  // The same from text already read; `path` only names the source in log lines.
  bool LoadText(std::string_view text, const std::string& path);
  static std::string DefaultPath();       // the asset folder + "/settings.json"
  const std::string& LoadedPath() const;  // empty until a load succeeded

  // Reading a known setting. A name the program does not know is a caller's mistake: it is
  // logged once and gives "", false, 0 or 0.0; so does asking for a setting as the wrong type.
  std::string GetString(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  int GetInt(std::string_view name) const;
  double GetDouble(std::string_view name) const;

  // Reading with the caller's fallback in place of the compiled-in default (for names this
  // file does not list yet). Environment and file still come first.
  std::string GetString(std::string_view name, std::string_view fallback) const;
  bool GetBool(std::string_view name, bool fallback) const;
  int GetInt(std::string_view name, int fallback) const;
  double GetDouble(std::string_view name, double fallback) const;

  // Names and secrets
  static std::string EnvName(std::string_view name);  // "web_page_host" -> XIANGQI_WEB_PAGE_HOST
  static bool IsKnown(std::string_view name);
  static std::vector<std::string_view> KnownNames();  // every setting the program knows
  static bool IsSecret(std::string_view name);        // values that must never be logged or shown

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
