// The settings loader against real files: the shipped one and small ones written per test.
#include "data/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/base/log.h"

namespace {

namespace key = settings_key;
using json = nlohmann::json;

const char* kSalt = "_0c404540fe57f223";

// A settings file in the test's temporary folder, removed again when the test ends.
class TempFile {
 public:
  explicit TempFile(const std::string& content) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = testing::TempDir() + "settings_" + info->test_suite_name() + "_" + info->name() + "_" +
            std::to_string(getpid()) + "_" + std::to_string(counter_++) + ".json";
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::string path_;
};

// Sets an environment variable for the length of a scope.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name.c_str())) old_ = old;
    setenv(name.c_str(), value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

bool AnyLineContains(const plat::ScopedLogCapture& log, const std::string& fragment) {
  for (const auto& line : log.Lines())
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

void ExpectDefaults(const Settings& s) {
  EXPECT_EQ(s.GetString(key::kChannelName), "desktop");
  EXPECT_TRUE(s.GetBool(key::kChannelLoginSucceeds));
  EXPECT_TRUE(s.GetBool(key::kChannelPaymentSucceeds));
  EXPECT_TRUE(s.GetBool(key::kChannelVideoSucceeds));
  EXPECT_TRUE(s.GetBool(key::kChannelCanRate));
  EXPECT_DOUBLE_EQ(s.GetDouble(key::kChannelAnswerDelay), 0.3);
  EXPECT_EQ(s.GetString(key::kWebTimeServer), "");
  EXPECT_EQ(s.GetString(key::kRealNameSignSalt), kSalt);
  EXPECT_EQ(s.GetString(key::kWebPageHost), "https://xiangqi.example.com");
}

// Reads a setting as the type its value in `sample` has, as text for comparing.
std::string ReadAs(const Settings& s, std::string_view name, const json& sample) {
  if (sample.is_boolean()) return s.GetBool(name) ? "true" : "false";
  if (sample.is_number()) return std::to_string(s.GetDouble(name));
  return s.GetString(name);
}

TEST(SettingsDefaults, FreshObjectAnswersWithCompiledValues) {
  plat::ScopedLogCapture log;
  Settings s;
  ExpectDefaults(s);
  EXPECT_TRUE(s.LoadedPath().empty());
  EXPECT_TRUE(log.Lines().empty());
}

// The shipped file loads silently, lists only known settings, lists all of them, and carries the
// same values as the defaults compiled in, so a game without the file behaves the same.
TEST(SettingsDefaults, ShippedFileAgreesWithCompiledDefaults) {
  std::ifstream in(Settings::DefaultPath());
  ASSERT_TRUE(in) << Settings::DefaultPath();
  json doc = json::parse(in);
  ASSERT_TRUE(doc.is_object());

  plat::ScopedLogCapture log;
  Settings fromFile, builtIn;
  ASSERT_TRUE(fromFile.Load());
  EXPECT_EQ(fromFile.LoadedPath(), Settings::DefaultPath());
  for (auto& [name, value] : doc.items()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Settings::IsKnown(name));
    EXPECT_EQ(ReadAs(fromFile, name, value), ReadAs(builtIn, name, value));
  }
  for (std::string_view name : Settings::KnownNames())
    EXPECT_TRUE(doc.contains(std::string(name))) << name;
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsDefaults, SharedInstanceHasLoadedTheShippedFile) {
  EXPECT_EQ(Settings::Instance().LoadedPath(), Settings::DefaultPath());
  EXPECT_EQ(Settings::Instance().GetString(key::kChannelName), "desktop");
}

TEST(SettingsDefaults, ShippedValuesHaveTheShapesTheirUsersNeed) {
  Settings s;
  ASSERT_TRUE(s.Load());
  // The signature salt: an underscore and 16 lowercase hexadecimal digits.
  std::string salt = s.GetString(key::kRealNameSignSalt);
  ASSERT_EQ(salt.size(), 17u);
  EXPECT_EQ(salt[0], '_');
  EXPECT_EQ(salt.find_first_not_of("0123456789abcdef", 1), std::string::npos);
  // AES-128 key and IV in Base64: 16 bytes give 24 characters ending in "==".
  for (std::string_view name : {key::kDataFileKey, key::kDataFileIv}) {
    std::string v = s.GetString(name);
    EXPECT_EQ(v.size(), 24u) << name;
    EXPECT_TRUE(v.ends_with("==")) << name;
  }
  // Twelve mini-game identifiers, each followed by a comma.
  std::string ids = s.GetString(key::kMiniGameAppIds);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), ','), 12);
  EXPECT_TRUE(ids.ends_with(","));
  EXPECT_EQ(ids.find(",,"), std::string::npos);
  // Hosts carry their scheme and no trailing slash; callers append "/games/...".
  for (std::string_view name :
       {key::kWebPageHost, key::kRealNameNationalHost, key::kRealNameMakerHost}) {
    std::string v = s.GetString(name);
    EXPECT_TRUE(v.starts_with("https://")) << name;
    EXPECT_FALSE(v.ends_with("/")) << name;
  }
}

TEST(SettingsFile, ValuesInTheFileReplaceDefaultsAndOthersKeepTheirs) {
  TempFile file(R"({
    "channel_name": "taptap",
    "channel_payment_succeeds": false,
    "channel_answer_delay": 2,
    "web_time_server": "https://time.example.org",
    "future_flag": true
  })");
  Settings s;
  plat::ScopedLogCapture log;
  ASSERT_TRUE(s.Load(file.path()));
  EXPECT_EQ(s.LoadedPath(), file.path());
  EXPECT_EQ(s.GetString(key::kChannelName), "taptap");
  EXPECT_FALSE(s.GetBool(key::kChannelPaymentSucceeds));
  EXPECT_DOUBLE_EQ(s.GetDouble(key::kChannelAnswerDelay), 2.0);  // a whole number serves
  EXPECT_EQ(s.GetString(key::kWebTimeServer), "https://time.example.org");
  EXPECT_TRUE(s.GetBool(key::kChannelLoginSucceeds));  // not in the file
  EXPECT_EQ(s.GetString(key::kRealNameSignSalt), kSalt);
  // A name this program does not know yet is read with the caller's fallback.
  EXPECT_TRUE(s.GetBool("future_flag", false));
  EXPECT_EQ(s.GetInt("future_count", 7), 7);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsFile, ASecondLoadForgetsTheFirst) {
  TempFile first(R"({"channel_name": "xiaomi", "channel_can_rate": false})");
  TempFile second(R"({"channel_can_rate": true})");
  Settings s;
  ASSERT_TRUE(s.Load(first.path()));
  ASSERT_TRUE(s.Load(second.path()));
  EXPECT_EQ(s.GetString(key::kChannelName), "desktop");
  EXPECT_TRUE(s.GetBool(key::kChannelCanRate));
}

// Each unusable file: Load says false, one log line, every value back to its default (also the
// values of a good file loaded before), and the file's text never reaches the log.
TEST(SettingsFile, MissingOrMalformedFileIsReportedOnceAndDefaultsApply) {
  struct Case {
    const char* what;
    std::optional<std::string> content;  // none: no file at all
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"cut short", R"({"channel_name": "taptap", "realname_sign_salt": "_9f3e)"},
      {"broken inside a secret", R"({"channel_name": "taptap", "data_file_key": "Zm9v)"
                                 "\n}"},
      {"trailing garbage", R"({"channel_name": "taptap"} x)"},
      {"array", R"(["channel_name", "taptap"])"},
      {"plain text", R"("channel_name")"},
      // Numbers past a double's range and deep nesting used to end the program.
      {"a number out of range", R"({"channel_answer_delay": 1e400})"},
      {"out of range inside a secret", R"({"data_file_key": "Zm9v", "x": -4e444})"},
      {"only an out-of-range number", "4e444"},
      {"nested 150000 deep",
       R"({"future_list": )" + std::string(150000, '[') + std::string(150000, ']') + "}"},
      {"nested deep, cut short", R"({"channel_name": )" + std::string(150000, '[')},
  };
  TempFile good(R"({"channel_name": "hykb", "channel_login_succeeds": false})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s;
    ASSERT_TRUE(s.Load(good.path()));
    std::optional<TempFile> bad;
    std::string path = testing::TempDir() + "no_such_dir/settings.json";
    if (c.content) {
      bad.emplace(*c.content);
      path = bad->path();
    }
    plat::ScopedLogCapture log;
    EXPECT_FALSE(s.Load(path));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].level, plat::LogLevel::Info);
    EXPECT_TRUE(AnyLineContains(log, path));
    EXPECT_FALSE(AnyLineContains(log, "_9f3e"));
    EXPECT_FALSE(AnyLineContains(log, "Zm9v"));
    EXPECT_TRUE(s.LoadedPath().empty());
    ExpectDefaults(s);
    EXPECT_EQ(log.Lines().size(), 1u);  // reading afterwards adds nothing
  }
}

// Only a regular file within its bound is read: a FIFO would keep the start waiting for a
// writer, a link to /dev/zero would grow without end.
TEST(SettingsFile, WhatIsNoFileOrTooLargeIsRefusedUnreadAndDefaultsApply) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("settings_nofile_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  std::ofstream(dir / "huge.json") << "{\"channel_name\": \"" << std::string(2 << 20, 'x') << "\"}";
  const struct {
    const char* name;
    const char* says;
  } cases[] = {{"fifo.json", "is a FIFO"},
               {"zero.json", "is a character device"},
               {"huge.json", "more than the 1048576 bytes"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    plat::ScopedLogCapture log;
    EXPECT_FALSE(s.Load((dir / c.name).string()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(AnyLineContains(log, c.says)) << log.Lines()[0].text;
    ExpectDefaults(s);
  }
  std::filesystem::remove_all(dir);
}

// A value of the wrong type is skipped with one line naming it; the rest of the file is used.
TEST(SettingsFile, WrongTypesFallBackOneSettingAtATime) {
  TempFile file(R"({
    "channel_login_succeeds": "yes",
    "channel_video_succeeds": 1,
    "channel_answer_delay": "fast",
    "web_page_host": 42,
    "realname_sign_salt": 123456789,
    "channel_name": null,
    "channel_payment_succeeds": false,
    "future_count": 2.5,
    "future_big": 3000000000,
    "future_small": -12
  })");
  Settings s;
  plat::ScopedLogCapture log;
  ASSERT_TRUE(s.Load(file.path()));
  EXPECT_EQ(log.Lines().size(), 6u);  // the six known settings of the wrong type
  for (const char* name :
       {"channel_login_succeeds", "channel_video_succeeds", "channel_answer_delay", "web_page_host",
        "realname_sign_salt", "channel_name"})
    EXPECT_TRUE(AnyLineContains(log, name)) << name;
  EXPECT_FALSE(AnyLineContains(log, "123456789"));  // a secret's value, even a wrong one

  EXPECT_TRUE(s.GetBool(key::kChannelLoginSucceeds));
  EXPECT_TRUE(s.GetBool(key::kChannelVideoSucceeds));
  EXPECT_DOUBLE_EQ(s.GetDouble(key::kChannelAnswerDelay), 0.3);
  EXPECT_EQ(s.GetString(key::kWebPageHost), "https://xiangqi.example.com");
  EXPECT_EQ(s.GetString(key::kRealNameSignSalt), kSalt);
  EXPECT_EQ(s.GetString(key::kChannelName), "desktop");
  EXPECT_FALSE(s.GetBool(key::kChannelPaymentSucceeds));  // the right-typed one is used

  // Names only the caller knows are checked when read, each reported once.
  log.Clear();
  EXPECT_EQ(s.GetInt("future_count", 7), 7);
  EXPECT_EQ(s.GetInt("future_count", 7), 7);
  EXPECT_EQ(s.GetInt("future_big", 7), 7);  // beyond a 32-bit int
  EXPECT_EQ(s.GetInt("future_small", 7), -12);
  EXPECT_DOUBLE_EQ(s.GetDouble("future_count", 1.0), 2.5);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(SettingsEnvironment, VariableOverridesFileAndDefault) {
  struct Case {
    std::string_view name;
    const char* env;
    json expected;
  };
  const Case cases[] = {
      {key::kChannelName, "xiaomi", "xiaomi"},
      {key::kWebTimeServer, "https://time.example.org", "https://time.example.org"},
      {key::kChannelName, "", ""},  // set but empty is still a value
      {key::kChannelLoginSucceeds, "false", false},
      {key::kChannelLoginSucceeds, "0", false},
      {key::kChannelPaymentSucceeds, "OFF", false},
      {key::kChannelVideoSucceeds, "No", false},
      {key::kChannelCanRate, " TRUE ", true},
      {key::kChannelAnswerDelay, "1.25", 1.25},
      {key::kChannelAnswerDelay, "0", 0.0},
      {key::kChannelAnswerDelay, "+2", 2.0},
  };
  TempFile file(R"({"channel_name": "hykb", "channel_can_rate": false,
                    "channel_answer_delay": 0.5})");
  Settings s;
  ASSERT_TRUE(s.Load(file.path()));
  plat::ScopedLogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.env);
    ScopedEnv env(Settings::EnvName(c.name), c.env);
    if (c.expected.is_boolean())
      EXPECT_EQ(s.GetBool(c.name), c.expected.get<bool>());
    else if (c.expected.is_number())
      EXPECT_DOUBLE_EQ(s.GetDouble(c.name), c.expected.get<double>());
    else
      EXPECT_EQ(s.GetString(c.name), c.expected.get<std::string>());
  }
  EXPECT_TRUE(log.Lines().empty());
  // Read at every call: once the variable is gone the file's value is back.
  EXPECT_EQ(s.GetString(key::kChannelName), "hykb");
  EXPECT_DOUBLE_EQ(s.GetDouble(key::kChannelAnswerDelay), 0.5);
}

TEST(SettingsEnvironment, VariableForANameOnlyTheCallerKnows) {
  Settings s;
  ScopedEnv count("XIANGQI_FUTURE_COUNT", "42");
  EXPECT_EQ(s.GetInt("future_count", 7), 42);
  ScopedEnv bad("XIANGQI_FUTURE_COUNT", "4.2");
  plat::ScopedLogCapture log;
  EXPECT_EQ(s.GetInt("future_count", 7), 7);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// An unreadable variable is reported once without its text and the next source answers.
TEST(SettingsEnvironment, UnreadableVariableIsSkippedAndReportedOnce) {
  TempFile file(R"({"channel_login_succeeds": false, "channel_answer_delay": 0.5})");
  Settings s;
  ASSERT_TRUE(s.Load(file.path()));
  plat::ScopedLogCapture log;
  {
    ScopedEnv login("XIANGQI_CHANNEL_LOGIN_SUCCEEDS", "sure-thing");
    ScopedEnv delay("XIANGQI_CHANNEL_ANSWER_DELAY", "0.5s");
    EXPECT_FALSE(s.GetBool(key::kChannelLoginSucceeds));
    EXPECT_FALSE(s.GetBool(key::kChannelLoginSucceeds));
    EXPECT_DOUBLE_EQ(s.GetDouble(key::kChannelAnswerDelay), 0.5);
  }
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(AnyLineContains(log, "XIANGQI_CHANNEL_LOGIN_SUCCEEDS"));
  EXPECT_FALSE(AnyLineContains(log, "sure-thing"));
  EXPECT_FALSE(AnyLineContains(log, "0.5s"));
}

TEST(SettingsEnvironment, NamesAreUpperCasedWithOtherCharactersAsUnderscores) {
  const std::pair<const char*, const char*> cases[] = {
      {"web_page_host", "XIANGQI_WEB_PAGE_HOST"},
      {"channelName", "XIANGQI_CHANNELNAME"},
      {"a.b-c d", "XIANGQI_A_B_C_D"},
      {"ios2", "XIANGQI_IOS2"},
      {"数", "XIANGQI____"},  // three UTF-8 bytes, none a letter or digit
  };
  for (auto [name, env] : cases) EXPECT_EQ(Settings::EnvName(name), env) << name;
}

// Asking for a setting the program does not know, or as the wrong type, is a caller's mistake:
// a zero value and one line, however often it is repeated.
TEST(SettingsMistakes, UnknownNameOrWrongTypeGivesZeroAndOneLine) {
  Settings s;
  plat::ScopedLogCapture log;
  EXPECT_EQ(s.GetString("no_such_setting"), "");
  EXPECT_EQ(s.GetString("no_such_setting"), "");
  EXPECT_FALSE(s.GetBool(key::kChannelName));
  EXPECT_FALSE(s.GetBool(key::kChannelName));
  EXPECT_EQ(s.GetInt(key::kChannelAnswerDelay), 0);
  EXPECT_EQ(s.GetString(key::kChannelLoginSucceeds, "fallback"), "fallback");
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_TRUE(AnyLineContains(log, "no_such_setting"));
}

TEST(SettingsSecrets, SecretsAreMarkedAndHostsAreNot) {
  for (std::string_view name :
       {key::kRealNameSignSalt, key::kDataFileKey, key::kDataFileIv, key::kIosAdAppKey})
    EXPECT_TRUE(Settings::IsSecret(name)) << name;
  for (std::string_view name : {key::kWebPageHost, key::kChannelName, key::kWebTimeServer,
                                std::string_view("no_such_setting")})
    EXPECT_FALSE(Settings::IsSecret(name)) << name;
}

}  // namespace
