// Folders, device id, language, web pages, quitting, ticks and random numbers.
#include "platform/services/system.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/base/log.h"

namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, std::optional<std::string> value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    for (auto& [name, value] : saved_)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class System : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("xq_system_" + std::to_string(getpid()) + "_" + std::to_string(++runs_) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    plat::SetDataFolder("");
    plat::SetWritableFolder("");
    plat::SetAssetFolder("");
    fs::remove_all(dir_);
  }
  static inline int runs_ = 0;  // a fresh folder on every run, also with --gtest_repeat
  fs::path dir_;
};

TEST_F(System, DataFolderComesFromOverrideThenXdgThenHome) {
  ScopedEnv env;
  env.Set("HOME", (dir_ / "home").string());
  env.Set("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(plat::DataFolder(), (dir_ / "home/.local/share/xiangqi").string());

  env.Set("XDG_DATA_HOME", "relative/is/ignored");
  EXPECT_EQ(plat::DataFolder(), (dir_ / "home/.local/share/xiangqi").string());

  env.Set("XDG_DATA_HOME", (dir_ / "xdg/").string());
  EXPECT_EQ(plat::DataFolder(), (dir_ / "xdg/xiangqi").string());

  plat::SetDataFolder((dir_ / "cli/data/").string());
  EXPECT_EQ(plat::DataFolder(), (dir_ / "cli/data").string());
  for (const char* made : {"home/.local/share/xiangqi", "xdg/xiangqi", "cli/data"})
    EXPECT_TRUE(fs::is_directory(dir_ / made)) << made;  // each made on first use

  EXPECT_EQ(plat::WritableFolder(), plat::DataFolder());
  plat::SetWritableFolder((dir_ / "saves").string());
  EXPECT_EQ(plat::WritableFolder(), (dir_ / "saves").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "saves"));
}

TEST_F(System, AssetFolderComesFromAppThenEnvironmentThenBuild) {
  ScopedEnv env;
  env.Set("XIANGQI_ASSET_DIR", std::nullopt);
  EXPECT_EQ(plat::AssetFolder(), XQ_ASSET_DIR);
  env.Set("XIANGQI_ASSET_DIR", "/opt/xiangqi/assets/");
  EXPECT_EQ(plat::AssetFolder(), "/opt/xiangqi/assets");
  plat::SetAssetFolder("/srv/assets");
  EXPECT_EQ(plat::AssetFolder(), "/srv/assets");
  plat::SetAssetFolder("");
  EXPECT_EQ(plat::AssetFolder(), "/opt/xiangqi/assets");
}

std::string DeviceIdFromAnotherProcess(const fs::path& folder) {
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    execl(XQ_SERVICES_HELPER, XQ_SERVICES_HELPER, "device-id", folder.c_str(), nullptr);
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[128];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  waitpid(pid, nullptr, 0);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST_F(System, DeviceIdIsStablePerInstallation) {
  const fs::path a = dir_ / "a", b = dir_ / "b";
  plat::SetDataFolder(a.string());
  const std::string id = plat::DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '4');  // a random (version 4) UUID
  EXPECT_EQ(plat::DeviceUniqueIdentifier(), id);
  // The next start of the game (another process) reads the same id.
  EXPECT_EQ(DeviceIdFromAnotherProcess(a), id);

  // Another installation has its own.
  const std::string other = DeviceIdFromAnotherProcess(b);
  EXPECT_EQ(other.size(), 36u);
  EXPECT_NE(other, id);
  plat::SetDataFolder(b.string());
  EXPECT_EQ(plat::DeviceUniqueIdentifier(), other);
}

TEST_F(System, DamagedDeviceIdFileIsReplaced) {
  std::ofstream(dir_ / "device_id") << "not an id\n";
  const std::string id = DeviceIdFromAnotherProcess(dir_);
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(DeviceIdFromAnotherProcess(dir_), id);
  std::ifstream in(dir_ / "device_id");
  std::string stored;
  std::getline(in, stored);
  EXPECT_EQ(stored, id);
}

TEST(SystemLanguage, LocaleNamesMapToGameEngineNames) {
  struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh-Hans", "ChineseSimplified"},
      {"zh_TW.Big5", "ChineseTraditional"},
      {"zh_HK.UTF-8", "ChineseTraditional"},
      {"zh_Hant_TW", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"en_US.UTF-8", "English"},
      {"EN_gb", "English"},
      {"de_DE@euro", "German"},
      {"pt-BR", "Portuguese"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"sr_RS@latin", "SerboCroatian"},
      {"ja_JP.eucJP", "Japanese"},
      {"C", "Unknown"},
      {"C.UTF-8", "Unknown"},
      {"POSIX", "Unknown"},
      {"", "Unknown"},
      {"xx_YY", "Unknown"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::SystemLanguageFromLocale(c.locale), c.language) << '"' << c.locale << '"';
}

TEST(SystemLanguage, ReadsLcAllThenLcMessagesThenLang) {
  ScopedEnv env;
  env.Set("LC_ALL", std::nullopt);
  env.Set("LC_MESSAGES", std::nullopt);
  env.Set("LANG", std::nullopt);
  EXPECT_EQ(plat::SystemLanguage(), "Unknown");
  env.Set("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(plat::SystemLanguage(), "French");
  env.Set("LC_MESSAGES", "zh_TW.UTF-8");
  EXPECT_EQ(plat::SystemLanguage(), "ChineseTraditional");
  env.Set("LC_ALL", "");  // empty counts as unset
  EXPECT_EQ(plat::SystemLanguage(), "ChineseTraditional");
  env.Set("LC_ALL", "zh_CN.UTF-8");
  EXPECT_EQ(plat::SystemLanguage(), "ChineseSimplified");
}

TEST(OpenUrl, OnlyWebAddressesAreOpened) {
  plat::SetOpenUrlRecording(true);
  plat::ClearRecordedUrls();
  struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.org/privacy.html", true},
      {"http://example.org/user?a=1&b=2", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"--help", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nsecond", false},
      {"", false},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    plat::ScopedLogCapture capture;
    EXPECT_EQ(plat::OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(capture.Contains("refused"), !c.opens) << c.url;
    if (c.opens) expected.push_back(c.url);
  }
  EXPECT_EQ(plat::RecordedUrls(), expected);
  plat::ClearRecordedUrls();
  EXPECT_TRUE(plat::RecordedUrls().empty());
  plat::SetOpenUrlRecording(false);
}

TEST_F(System, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  const fs::path script = dir_ / "opener.sh";
  const fs::path out = dir_ / "args.txt";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  plat::SetUrlOpener(script.string());
  const std::string url =
      "https://example.org/?q=$(touch${IFS}" + (dir_ / "pwned").string() + ")&x=`id`;echo|cat";
  EXPECT_TRUE(plat::OpenURL(url));
  plat::WaitForUrlOpeners();
  plat::SetUrlOpener("");
  std::ifstream in(out);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(System, MissingOpenerIsALogLineNotACrash) {
  plat::SetUrlOpener((dir_ / "no-such-program").string());
  plat::ScopedLogCapture capture;
  EXPECT_FALSE(plat::OpenURL("https://example.org/"));
  EXPECT_TRUE(capture.Contains("cannot start"));
  plat::SetUrlOpener("");
}

// No video subsystem here: the clipboard is the process's own, and holds any text whole.
TEST(Clipboard, HoldsTheLastTextWhole) {
  const std::string texts[] = {"h2e2 h9g7", "", "炮二平五 马8进7\n[Result \"1-0\"]\r\n",
                               std::string(70000, 'x')};
  for (const std::string& text : texts) {
    plat::SetClipboardText(text);
    EXPECT_EQ(plat::GetClipboardText(), text);
    EXPECT_EQ(plat::GetClipboardText(), text) << "reading leaves it there";
  }
}

TEST(Quit, RequestIsSeenUntilCleared) {
  plat::ClearQuitRequest();
  EXPECT_FALSE(plat::IsQuitRequested());
  plat::RequestQuit();
  EXPECT_TRUE(plat::IsQuitRequested());
  plat::ClearQuitRequest();
  EXPECT_FALSE(plat::IsQuitRequested());
}

// The back key and the window's close button ask the guard; the program's own request does not.
TEST(Quit, TheGuardTakesOverTheBackKeyAndTheCloseButton) {
  plat::ClearQuitRequest();
  std::vector<plat::QuitReason> asked;
  bool takeOver = true;
  int owner = 0, other = 0;
  plat::SetQuitGuard(&owner, [&](plat::QuitReason r) {
    asked.push_back(r);
    return takeOver;
  });
  plat::RequestQuit(plat::QuitReason::BackKey);
  plat::RequestQuit(plat::QuitReason::WindowClose);
  EXPECT_FALSE(plat::IsQuitRequested()) << "the guard asks the player instead";
  plat::RequestQuit();  // the player's yes
  EXPECT_TRUE(plat::IsQuitRequested());
  EXPECT_EQ(asked, (std::vector<plat::QuitReason>{plat::QuitReason::BackKey,
                                                  plat::QuitReason::WindowClose}));
  plat::ClearQuitRequest();

  takeOver = false;  // nothing to lose now
  plat::RequestQuit(plat::QuitReason::WindowClose);
  EXPECT_TRUE(plat::IsQuitRequested());
  plat::ClearQuitRequest();

  takeOver = true;
  plat::ClearQuitGuard(&other);  // not its guard: stays
  plat::RequestQuit(plat::QuitReason::BackKey);
  EXPECT_FALSE(plat::IsQuitRequested());
  plat::ClearQuitGuard(&owner);
  plat::RequestQuit(plat::QuitReason::BackKey);
  EXPECT_TRUE(plat::IsQuitRequested());
  plat::ClearQuitRequest();
}

TEST(Ticks, NeverGoBackwards) {
  int64_t last = plat::TicksMs();
  EXPECT_GE(last, 0);
  for (int i = 0; i < 1000; ++i) {
    int64_t now = plat::TicksMs();
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST(RandomSource, SameSeedSameNumbers) {
  plat::RandomSource a(42), b(42), c(43);
  std::vector<int> sa, sb, sc;
  for (int i = 0; i < 50; ++i) {
    sa.push_back(a.Range(1000, 9999));
    sb.push_back(b.Range(1000, 9999));
    sc.push_back(c.Range(1000, 9999));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);

  plat::Random::InitState(7);
  std::vector<float> first;
  for (int i = 0; i < 20; ++i) first.push_back(plat::Random::Range(5.0f, 10.0f));
  plat::Random::InitState(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(plat::Random::Range(5.0f, 10.0f), first[i]);
}

TEST(RandomSource, IntegerRangesExcludeTheMaximumAndStayEven) {
  plat::RandomSource r(1);
  struct {
    int min, max;
  } ranges[] = {{0, 2}, {1, 11}, {-5, 5}, {1000, 9999}, {INT32_MIN, INT32_MAX}};
  for (const auto& range : ranges) {
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(range.min, range.max);
      ASSERT_GE(v, range.min);
      ASSERT_LT(v, range.max);
    }
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 3), 5);

  // Ten buckets of 20000 draws: each near 2000 (a fixed seed, so no flakiness).
  int buckets[10] = {};
  for (int i = 0; i < 20000; ++i) ++buckets[r.Range(0, 10)];
  for (int n : buckets) {
    EXPECT_GT(n, 1800);
    EXPECT_LT(n, 2200);
  }
}

TEST(RandomSource, FloatRangesIncludeBothEnds) {
  plat::RandomSource r(3);
  float lo = 100, hi = -100;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(5.0f, 10.0f);
    ASSERT_GE(v, 5.0f);
    ASSERT_LE(v, 10.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float u = r.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_LT(lo, 5.01f);
  EXPECT_GT(hi, 9.99f);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
  int next = r.Next();
  EXPECT_GE(next, 0);
}

}  // namespace
