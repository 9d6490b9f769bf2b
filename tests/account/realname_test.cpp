// The real-name dialog in a scene of its own, against both verification services served over
// HTTPS on 127.0.0.1 with a certificate made for the test. Taps and typing go through the input
// system as a player's would; the watchdog runs on the virtual clock, the requests over real
// sockets (frames with a tiny step let them arrive without moving the clock on).
#include "account/dialog_real_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "account/real_name_digest.h"
#include "account/real_name_requests.h"
#include "account/string_switch.h"
#include "data/localization_manager.h"
#include "data/timer_tools.h"
#include "loopback_server.h"
#include "menus/menu_scene_builder.h"
#include "menus/public_manager_fun.h"
#include "platform/base/input_event.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace {

using account::DialogRealName;
using account::RealNameDigest;
using plat::GameObject;
using xqtest::LoopbackServer;
using xqtest::TestReply;
using xqtest::TestRequest;

constexpr const char* kSceneName = "Test/RealName";
constexpr const char* kSalt = "_0123456789abcdef";
constexpr const char* kAdultId = "11010519491231002X";

// Service answers.
TestReply Json(const std::string& body, int status = 200) {
  return {status, {{"Content-Type", "application/json"}}, body};
}
TestReply NationalStatus(int status) {
  return Json(R"({"errcode": 0, "data": {"result": {"status": )" + std::to_string(status) + "}}}");
}
TestReply MakerAnswer(bool check, int age) {
  return Json(std::string(R"({"code": 0, "data": {"check": )") + (check ? "true" : "false") +
              R"(, "age": )" + std::to_string(age) + "}}");
}

// A valid number (its check character found by the number check itself, which has its own table
// of published numbers) for someone born on yyyy-01-01.
std::string NumberBornIn(int year) {
  const std::string first17 = "110105" + std::to_string(year) + "0101001";
  for (char c : std::string("0123456789X"))
    if (account::StringSwitch::IsValidNumber(first17 + c)) return first17 + c;
  ADD_FAILURE() << "no check character for " << first17;
  return first17;
}
std::string MinorId() {
  return NumberBornIn(DateTime::Now().Year() - 10);
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void BuildTestScene(plat::Scene&) {
  GameObject* managers = GameObject::Create("Managers");
  managers->AddComponent<LocalizationManager>();
  managers->AddComponent<PublicManagerFun>();
  GameObject* camera = GameObject::Create("Main Camera");
  camera->AddComponent<plat::Camera>();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<plat::Canvas>()->renderMode = plat::Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->AddComponent<plat::CanvasScaler>()->referenceResolution = {720, 1280};
  canvas->transform()->SetSizeDelta({720, 1280});
  GameObject* node = GameObject::Create("ComplianceNode", canvas);
  node->transform()->StretchToParent();
  account::BuildDialogRealName(node);
}

class RealNameTest : public testing::Test {
 public:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("realname_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::SetDataFolder(folder_.string());
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    RealNameDigest::ForgetKey();
    setenv("XIANGQI_REALNAME_SIGN_SALT", kSalt, 1);
    menus::RegisterMenuScene();  // the tip toast's template
    if (!plat::SceneManager::IsRegistered(kSceneName))
      plat::SceneManager::Register(kSceneName, BuildTestScene);
    national = NationalStatus(2);
    maker = MakerAnswer(true, 30);
  }

  void TearDown() override {
    Release();
    server_.reset();
    unsetenv("XIANGQI_REALNAME_NATIONAL_HOST");
    unsetenv("XIANGQI_REALNAME_MAKER_HOST");
    unsetenv("XIANGQI_REALNAME_SIGN_SALT");
    account::realname::SetTrustedCertificates("");
    plat::PlayerPrefs::Close();
    RealNameDigest::ForgetKey();
    plat::SetDataFolder("");
    std::filesystem::remove_all(folder_);
  }

  // ---- The services ----

  // Both services on one HTTPS server (told apart by their paths), trusted by the requests.
  void Serve(LoopbackServer::Tls tls = LoopbackServer::Tls::SelfSigned) {
    server_ = std::make_unique<LoopbackServer>(
        [this](const TestRequest& req) {
          std::shared_future<void> hold;
          TestReply reply;
          {
            std::lock_guard lock(mutex_);
            hold = hold_;
            reply = req.path == account::realname::kNationalPath ? national
                    : req.path == account::realname::kMakerPath  ? maker
                                                                 : TestReply{404, {}, ""};
          }
          if (hold.valid()) hold.wait();
          return reply;
        },
        tls);
    PointHostsAt(server_->Url(""));
    account::realname::SetTrustedCertificates(server_->CertificatePem());
  }
  static void PointHostsAt(const std::string& host) {
    setenv("XIANGQI_REALNAME_NATIONAL_HOST", host.c_str(), 1);
    setenv("XIANGQI_REALNAME_MAKER_HOST", host.c_str(), 1);
  }
  // Answers wait until Release.
  void Hold() {
    std::lock_guard lock(mutex_);
    release_ = std::promise<void>();
    hold_ = release_.get_future().share();
  }
  void Release() {
    std::lock_guard lock(mutex_);
    if (hold_.valid()) {
      release_.set_value();
      hold_ = {};
    }
  }
  std::string ServerPem() const { return server_ ? server_->CertificatePem() : ""; }
  std::vector<TestRequest> Received(std::string_view path) const {
    std::vector<TestRequest> out;
    if (server_)
      for (const TestRequest& r : server_->Received())
        if (r.path == path) out.push_back(r);
    return out;
  }
  int NationalRequests() const {
    return static_cast<int>(Received(account::realname::kNationalPath).size());
  }
  int MakerRequests() const {
    return static_cast<int>(Received(account::realname::kMakerPath).size());
  }

  // ---- The scene ----

  // Builds the scene (a restart of the program, as far as the dialog can tell).
  void Open() {
    plat::SceneManager::LoadScene(kSceneName);
    app.Frame();
    GameObject* root = GameObject::Find("DialogRealName");
    ASSERT_NE(root, nullptr);
    dialog = root->GetComponent<DialogRealName>();
    ASSERT_NE(dialog, nullptr);
  }
  // As a new start of the program: the key is read from its file again.
  void Restart() {
    RealNameDigest::ForgetKey();
    Open();
  }

  GameObject* Find(const std::string& name) {
    GameObject* canvas = GameObject::Find("Canvas");
    plat::Transform* t = canvas ? canvas->transform()->FindRecursive(name) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  bool Shown(const std::string& name) {
    GameObject* go = Find(name);
    return go && go->activeInHierarchy();
  }

  void Tap(GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->activeInHierarchy()) << go->name;
    const plat::Vec2 at = go->transform()->ScreenRect().Center();
    for (auto type : {plat::InputEvent::Type::PointerDown, plat::InputEvent::Type::PointerUp}) {
      plat::InputEvent e;
      e.type = type;
      e.position = at;
      app.PushEvent(e);
      app.Frame(0.001);
    }
  }
  // Types into a field as a player does: tap it, clear it, type.
  void TypeInto(const std::string& field, const std::string& text) {
    Tap(Find(field));
    if (HasFatalFailure()) return;
    Find(field)->GetComponent<plat::InputField>()->SetText("");
    plat::InputEvent e;
    e.type = plat::InputEvent::Type::TextInput;
    e.text = text;
    app.PushEvent(e);
    app.Frame(0.001);
  }
  // Enters the pair and presses the submit button (which ends the edit of the field in focus).
  void Submit(const std::string& name, const std::string& id) {
    log.Clear();
    TypeInto("InputName", name);
    TypeInto("InputID", id);
    Tap(Find("btn_toAuthentication"));
  }
  // Frames of a tiny step until `done` (real time for the sockets, hardly any virtual time).
  bool WaitFor(const std::function<bool()>& done, double realLimit = 15) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(realLimit))
        return false;
      app.Frame(0.001);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Until the dialog has its result.
  void Settle() {
    ASSERT_TRUE(WaitFor([this] { return !dialog || !dialog->IsWaiting(); }));
  }
  // Submit, then wait for the result.
  void Verify(const std::string& name, const std::string& id) {
    Submit(name, id);
    Settle();
  }

  // The results given since the last submit, in order.
  std::vector<int> Results() const {
    std::vector<int> out;
    for (const plat::LogLine& line : log.Lines())
      if (line.text.rfind("RealName: result ", 0) == 0)
        out.push_back(std::stoi(line.text.substr(17)));
    return out;
  }
  // The texts of the tips on screen now, oldest first.
  std::vector<std::string> Tips() {
    std::vector<std::string> out;
    GameObject* tips = Find("TipsNode");
    if (!tips) return out;
    for (int i = 0; i < tips->childCount(); ++i) {
      GameObject* tip = tips->child(i);
      if (!tip->activeInHierarchy()) continue;
      if (plat::Text* text = PublicManagerFun::TipText(tip)) out.push_back(text->text);
    }
    return out;
  }
  static std::string Tip(const char* key) {
    const std::string text = LocalizationManager::LocalizedOrKey(key);
    EXPECT_NE(text, key) << "the tip is localised";
    return text;
  }
  std::string LastTip() {
    std::vector<std::string> tips = Tips();
    return tips.empty() ? "" : tips.back();
  }

  plat::Application app;
  plat::ScopedLogCapture log;
  DialogRealName* dialog = nullptr;
  TestReply national, maker;  // what the services answer (set before the request)

 protected:
  std::filesystem::path folder_;

 private:
  std::unique_ptr<LoopbackServer> server_;
  std::mutex mutex_;
  std::promise<void> release_;
  std::shared_future<void> hold_;
};

// ---- Results ----

TEST_F(RealNameTest, AVerifiedAdultIsRememberedAndTheDialogCloses) {
  national = NationalStatus(1);
  Serve();
  Open();
  EXPECT_FALSE(Shown("obj_waiting"));
  // Blanks anywhere and a lower-case check character, as a player may type them.
  Submit(" 张 三 ", "1101 0519 4912 3100 2x");
  EXPECT_TRUE(Shown("obj_waiting")) << "the overlay shows while the request runs";
  Settle();

  EXPECT_EQ(Results(), (std::vector<int>{1}));
  EXPECT_EQ(plat::PlayerPrefs::GetInt("CompliancnOk"), 1);
  EXPECT_FALSE(Shown("DialogRealName"));
  EXPECT_EQ(Tips(), (std::vector<std::string>{Tip("realname_success")}))
      << "the tip stays on screen while the dialog closes";
  EXPECT_EQ(PublicManagerFun::TipText(Find("TipsNode")->child(0))->fontSize, 30);
  EXPECT_EQ(plat::PlayerPrefs::GetString(account::StringSwitch::kBirthdayKey), "19491231");
  EXPECT_EQ(plat::PlayerPrefs::GetInt(account::StringSwitch::kAgeKey),
            DateTime::Now().Year() - 1949);

  // One national request, form-encoded, with the cleaned pair.
  ASSERT_EQ(NationalRequests(), 1);
  EXPECT_EQ(MakerRequests(), 0);
  const TestRequest sent = Received(account::realname::kNationalPath)[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(xqtest::FormFields(sent.body),
            (std::map<std::string, std::string>{
                {"ai", account::StringSwitch::Md5Sum(plat::DeviceUniqueIdentifier())},
                {"name", "张三"},
                {"idNum", kAdultId}}));
}

TEST_F(RealNameTest, EachNationalAnswerGivesItsResultAndTip) {
  struct Case {
    const char* what;
    TestReply answer;
    bool minorNumber;
    int result;
    const char* tip;
  };
  const Case cases[] = {
      {"status 0, a minor's number", NationalStatus(0), true, 0, "minor_restriction"},
      {"status 1, a minor's number", NationalStatus(1), true, 0, "minor_restriction"},
      {"status 2: the register does not know the pair", NationalStatus(2), false, -1, "Nmaelose"},
      {"errcode not 0", Json(R"({"errcode": 40001, "data": {"result": {"status": 1}}})"), false, -1,
       "Nmaelose"},
      {"a body that is not JSON", Json("<html>busy</html>"), false, -2, "network_failure"},
      {"JSON of another shape", Json(R"([{"errcode": 0}])"), false, -2, "network_failure"},
      {"no status", Json(R"({"errcode": 0, "data": {}})"), false, -2, "network_failure"},
      {"an HTTP error", Json(R"({"errcode": 0})", 500), false, -2, "network_failure"},
  };
  Serve();
  Open();
  for (const Case& c : cases) {
    plat::PlayerPrefs::DeleteAll();  // every case a first attempt
    national = c.answer;
    Verify("张三", c.minorNumber ? MinorId() : kAdultId);
    EXPECT_EQ(Results(), (std::vector<int>{c.result})) << c.what;
    EXPECT_EQ(LastTip(), Tip(c.tip)) << c.what;
    EXPECT_TRUE(Shown("DialogRealName")) << c.what;
    EXPECT_FALSE(Shown("obj_waiting")) << c.what;
    EXPECT_EQ(plat::PlayerPrefs::GetInt("CompliancnOk"), 0) << c.what;
    app.RunFor(2);  // the tip fades
  }
  EXPECT_EQ(NationalRequests(), static_cast<int>(std::size(cases)));
  EXPECT_EQ(MakerRequests(), 0);
}

TEST_F(RealNameTest, LocalChecksStopBeforeAnyRequest) {
  struct Case {
    const char* what;
    std::string name, id;
    const char* tip;
    std::optional<int> result;  // none: only the tip
  };
  const Case cases[] = {
      {"no name", "", kAdultId, "Nmaelose", std::nullopt},
      {"no number", "张三", "", "Nmaelose", std::nullopt},
      {"blanks only", " 　", "  ", "Nmaelose", std::nullopt},
      {"a number too short to hold a date", "张三", "1101051949", "id_format_error", std::nullopt},
      {"born more than 120 years ago", "张三", NumberBornIn(DateTime::Now().Year() - 121),
       "id_format_error", std::nullopt},
      {"Latin letters", "Tom", kAdultId, "Nmaelose", -1},
      {"a digit in the name", "张三1", kAdultId, "Nmaelose", -1},
      {"15 characters, born 1980", "张三", "110105800101001", "Nmaelose", -1},
      {"a wrong check digit", "张三", "110105199003071238", "Nmaelose", -1},
  };
  Serve();
  Open();
  for (const Case& c : cases) {
    Submit(c.name, c.id);
    EXPECT_FALSE(dialog->IsWaiting()) << c.what;
    EXPECT_EQ(LastTip(), Tip(c.tip)) << c.what;
    EXPECT_EQ(Results(), c.result ? std::vector<int>{*c.result} : std::vector<int>{}) << c.what;
    app.RunFor(2);
  }
  EXPECT_EQ(NationalRequests() + MakerRequests(), 0);
  EXPECT_EQ(plat::PlayerPrefs::GetString(account::kFirstNationalPair.nameKey), "")
      << "a pair that fails locally is not counted";
}

// ---- Waiting ----

TEST_F(RealNameTest, NoVerdictMeansNoTipUntilTheWatchdog) {
  national = NationalStatus(5);
  Serve();
  Open();
  Submit("张三", kAdultId);
  ASSERT_TRUE(WaitFor([this] { return log.Contains("no verdict yet"); }));
  app.RunFor(6.5);
  EXPECT_TRUE(Results().empty());
  EXPECT_TRUE(Tips().empty());
  EXPECT_TRUE(Shown("obj_waiting"));
  app.RunFor(1);
  EXPECT_EQ(Results(), (std::vector<int>{-2}));
  EXPECT_EQ(Tips(), (std::vector<std::string>{Tip("network_failure")}));
  EXPECT_FALSE(Shown("obj_waiting"));
}

TEST_F(RealNameTest, AServerThatNeverAnswersIsGivenUpByTheRequestTimeOut) {
  national = TestReply{200, {}, "", true};
  Serve();
  Open();
  Submit("张三", kAdultId);
  // The clock runs no faster than real time here, so the 3 s request time-out comes before the
  // 7 s watchdog.
  const auto start = std::chrono::steady_clock::now();
  while (dialog->IsWaiting() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(15)) {
    app.Frame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Results(), (std::vector<int>{-2}));
  EXPECT_TRUE(log.Contains("time-out"));
  EXPECT_FALSE(log.Contains("no result within 7 s"));
  EXPECT_EQ(LastTip(), Tip("network_failure"));
  app.RunFor(8);
  EXPECT_EQ(Results(), (std::vector<int>{-2})) << "the watchdog went with the result";
}

TEST_F(RealNameTest, TheWatchdogStopsAHeldRequestAndTheLateAnswerIsDropped) {
  national = NationalStatus(1);  // an adult, had it come in time
  Hold();
  Serve();
  Open();
  Submit("张三", kAdultId);
  ASSERT_TRUE(WaitFor([this] { return NationalRequests() == 1; }));
  app.RunFor(7.1);
  EXPECT_EQ(Results(), (std::vector<int>{-2}));
  EXPECT_TRUE(log.Contains("no result within 7 s"));
  EXPECT_EQ(LastTip(), Tip("network_failure"));

  Release();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
    app.Frame(0.001);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(Results(), (std::vector<int>{-2})) << "no second result";
  EXPECT_EQ(plat::PlayerPrefs::GetInt("CompliancnOk"), 0);
  EXPECT_TRUE(Shown("DialogRealName"));

  // The dialog is idle again: the next submit is answered.
  Verify("张三", kAdultId);
  EXPECT_EQ(Results(), (std::vector<int>{1}));
}

TEST_F(RealNameTest, ARefusedConnectionIsANetworkFailure) {
  PointHostsAt("https://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()));
  Open();
  Verify("张三", kAdultId);
  EXPECT_EQ(Results(), (std::vector<int>{-2}));
  EXPECT_TRUE(log.Contains("no connection"));
  EXPECT_EQ(LastTip(), Tip("network_failure"));
}

TEST_F(RealNameTest, APlainHttpAddressIsRefusedBeforeAnythingIsSent) {
  Serve(LoopbackServer::Tls::None);
  log.Clear();
  Open();
  EXPECT_TRUE(log.Contains("'realname_national_host' is not an https address"));
  EXPECT_TRUE(log.Contains("'realname_maker_host' is not an https address"));
  Verify("张三", kAdultId);
  EXPECT_EQ(Results(), (std::vector<int>{-2}));
  EXPECT_EQ(LastTip(), Tip("network_failure"));
  EXPECT_EQ(NationalRequests() + MakerRequests(), 0);
}

// ---- Which service ----

TEST_F(RealNameTest, APairGoesTwiceToTheNationalServiceThenToTheMakers) {
  const std::string a = "买买提·艾力", b = "李四";
  Serve();
  Open();
  // A new pair restarts the count, and the count survives a restart of the program.
  Verify(a, kAdultId);
  Verify(a, kAdultId);
  Verify(b, kAdultId);
  Verify(a, kAdultId);
  Restart();
  Verify(a, kAdultId);
  EXPECT_EQ(NationalRequests(), 5);
  EXPECT_EQ(MakerRequests(), 0);
  Restart();
  Verify(a, "11010519491231002x");  // the same pair, however its X was typed
  EXPECT_EQ(NationalRequests(), 5);
  ASSERT_EQ(MakerRequests(), 1);
  EXPECT_EQ(Results(), (std::vector<int>{1}));
  EXPECT_FALSE(Shown("DialogRealName"));

  const std::vector<TestRequest> sent = Received(account::realname::kNationalPath);
  EXPECT_EQ(xqtest::FormFields(sent[2].body)["name"], b);
  EXPECT_EQ(xqtest::FormFields(sent[4].body)["name"], a);
  const TestRequest toMaker = Received(account::realname::kMakerPath)[0];
  EXPECT_EQ(toMaker.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(xqtest::FormFields(toMaker.body),
            (std::map<std::string, std::string>{
                {"realName", a},
                {"cardNo", kAdultId},
                {"sign", account::StringSwitch::Md5Sum(a + std::string(kAdultId) + kSalt)}}));
}

TEST_F(RealNameTest, TheMakersAnswerIsFinalUnlessItWasAMinor) {
  Serve();
  Open();
  // A pair the maker's service rejected is rejected at once from then on.
  maker = Json(R"({"code": 1, "data": {}})");
  for (int i = 0; i < 3; ++i) Verify("张三", kAdultId);
  EXPECT_EQ(Results(), (std::vector<int>{-1}));
  ASSERT_EQ(MakerRequests(), 1);
  Submit("张三", kAdultId);
  EXPECT_FALSE(dialog->IsWaiting());
  EXPECT_EQ(Results(), (std::vector<int>{-1}));
  EXPECT_EQ(LastTip(), Tip("Nmaelose"));
  EXPECT_EQ(NationalRequests(), 2);
  EXPECT_EQ(MakerRequests(), 1);

  // A minor's answer empties the answered pair, so the same pair may be sent again.
  maker = MakerAnswer(true, 15);
  const std::string minor = MinorId();
  for (int i = 0; i < 3; ++i) Verify("李四", minor);
  EXPECT_EQ(Results(), (std::vector<int>{0}));
  EXPECT_EQ(LastTip(), Tip("minor_restriction"));
  EXPECT_EQ(plat::PlayerPrefs::GetString("UserRealName"), "");
  EXPECT_EQ(plat::PlayerPrefs::GetString("UserCardID"), "");
  Verify("李四", minor);
  EXPECT_EQ(MakerRequests(), 3);
  EXPECT_EQ(Results(), (std::vector<int>{0}));
}

TEST_F(RealNameTest, EachMakersAnswerGivesItsResultAndTip) {
  struct Case {
    const char* what;
    TestReply answer;
    int result;
    const char* tip;
    bool answered;  // kept as answered: not sent again
  };
  const Case cases[] = {
      {"checked, age 30", MakerAnswer(true, 30), 1, "realname_success", true},
      {"checked, age 18", MakerAnswer(true, 18), 1, "realname_success", true},
      {"checked, age 17", MakerAnswer(true, 17), 0, "minor_restriction", false},
      {"not checked", MakerAnswer(false, 30), -1, "Nmaelose", true},
      {"code not 0", Json(R"({"code": 7, "data": {"check": true, "age": 30}})"), -1, "Nmaelose",
       true},
      // No verdict was read: the pair stays unanswered, so a true adult is asked about again.
      {"a body that is not JSON", Json("oops"), -2, "network_failure", false},
      {"a captive portal's page",
       {200, {{"Content-Type", "text/html"}}, "<html><body>Log in to the Wi-Fi</body></html>"},
       -2,
       "network_failure",
       false},
      {"JSON without a code", Json(R"({"data": {"check": true, "age": 30}})"), -2,
       "network_failure", false},
      {"an HTTP error", Json(R"({"code": 0})", 502), -2, "network_failure", false},
  };
  Serve();
  for (const Case& c : cases) {
    // The pair has had its two national checks.
    plat::PlayerPrefs::DeleteAll();
    Open();
    for (const account::StoredPair& pair :
         {account::kFirstNationalPair, account::kSecondNationalPair}) {
      plat::PlayerPrefs::SetString(pair.nameKey, RealNameDigest::OfName("张三"));
      plat::PlayerPrefs::SetString(pair.numberKey, RealNameDigest::OfNumber(kAdultId));
    }
    maker = c.answer;
    Verify("张三", kAdultId);
    EXPECT_EQ(Results(), (std::vector<int>{c.result})) << c.what;
    EXPECT_EQ(LastTip(), Tip(c.tip)) << c.what;
    EXPECT_EQ(plat::PlayerPrefs::GetInt("CompliancnOk"), c.result == 1 ? 1 : 0) << c.what;
    EXPECT_EQ(Shown("DialogRealName"), c.result != 1) << c.what;
    EXPECT_EQ(plat::PlayerPrefs::GetString("UserRealName").empty(), !c.answered) << c.what;
  }
  EXPECT_EQ(MakerRequests(), static_cast<int>(std::size(cases)));
  EXPECT_EQ(NationalRequests(), 0);
}

TEST_F(RealNameTest, AGarbledAnswerLeavesThePairToBeAskedAgain) {
  Serve();
  Open();
  maker = Json("<html>502 Bad Gateway</html>");
  for (int i = 0; i < 3; ++i) Verify("张三", kAdultId);
  EXPECT_EQ(Results(), (std::vector<int>{-2}));
  ASSERT_EQ(MakerRequests(), 1);
  maker = MakerAnswer(true, 30);
  Verify("张三", kAdultId);
  EXPECT_EQ(MakerRequests(), 2);
  EXPECT_EQ(Results(), (std::vector<int>{1}));
  EXPECT_EQ(plat::PlayerPrefs::GetInt("CompliancnOk"), 1);
}

// ---- Personal data ----

// A service that answers with a redirect sends the form nowhere else: the other host, which
// would say yes to anyone, hears nothing, and the attempt is a network failure logged by its
// status alone.
TEST_F(RealNameTest, ARedirectIsAFailedAttemptAndTheFormGoesNowhereElse) {
  LoopbackServer other(
      [](const TestRequest& req) {
        return req.path == account::realname::kNationalPath ? NationalStatus(1)
                                                            : MakerAnswer(true, 30);
      },
      LoopbackServer::Tls::SelfSigned);
  Serve();
  account::realname::SetTrustedCertificates(ServerPem() + other.CertificatePem());
  national = {307, {{"Location", other.Url(std::string(account::realname::kNationalPath))}}, ""};
  maker = {308, {{"Location", other.Url(std::string(account::realname::kMakerPath))}}, ""};
  Open();
  for (int i = 0; i < 3; ++i) {
    Verify("张三", kAdultId);
    EXPECT_EQ(Results(), (std::vector<int>{-2})) << "attempt " << i + 1;
    EXPECT_EQ(LastTip(), Tip("network_failure"));
    EXPECT_TRUE(log.Contains(i < 2 ? "redirect refused, HTTP status 307"
                                   : "redirect refused, HTTP status 308"));
    EXPECT_FALSE(log.Contains(std::to_string(other.Port())));
  }
  EXPECT_EQ(NationalRequests(), 2);
  EXPECT_EQ(MakerRequests(), 1);
  EXPECT_EQ(other.Requests(), 0);
  EXPECT_EQ(plat::PlayerPrefs::GetInt("CompliancnOk"), 0);
  EXPECT_TRUE(Shown("DialogRealName"));
}

// Every byte of every file below `folder`.
std::string AllFiles(const std::filesystem::path& folder) {
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return all;
}

TEST_F(RealNameTest, NeitherTheNameNorTheNumberIsKeptOrLogged) {
  const std::string name = "欧阳娜娜", id = "11010519491231002x";
  Serve();
  Open();
  for (int i = 0; i < 2; ++i) Verify(name, id);  // two national checks, rejected
  Verify(name, id);                              // the maker's: an adult
  ASSERT_EQ(MakerRequests(), 1);
  ASSERT_EQ(plat::PlayerPrefs::GetInt("CompliancnOk"), 1);

  // What is stored in place of each pair is a digest, and the same one for the same text.
  for (const char* key : {"vrk_first_check_by_country_name", "vrk_first_check_by_country_id",
                          "vrk_second_check_by_country_name", "vrk_second_check_by_country_id",
                          "UserRealName", "UserCardID"})
    EXPECT_TRUE(RealNameDigest::IsDigest(plat::PlayerPrefs::GetString(key))) << key;
  EXPECT_EQ(plat::PlayerPrefs::GetString("UserRealName"), RealNameDigest::OfName(name));

  std::vector<std::string> forms;
  for (const std::string& text : {name, id, Upper(id), name + Upper(id)}) {
    forms.push_back(text);
    forms.push_back(account::StringSwitch::Md5Sum(text));
    forms.push_back(Upper(account::StringSwitch::Md5Sum(text)));
  }
  std::string logged;
  for (const plat::LogLine& line : log.Lines()) logged += line.text + "\n";
  const std::string before = AllFiles(folder_);
  plat::PlayerPrefs::Close();  // and once more after the store has folded its journal in
  const std::string after = AllFiles(folder_);
  EXPECT_NE(before.find("CompliancnOk"), std::string::npos) << "the store was read";
  for (const std::string& form : forms) {
    EXPECT_EQ(before.find(form), std::string::npos) << form;
    EXPECT_EQ(after.find(form), std::string::npos) << form;
    EXPECT_EQ(logged.find(form), std::string::npos) << form;
  }
}

TEST_F(RealNameTest, TheKeyFileIsPrivateAndLastsAcrossStarts) {
  Serve();
  Open();
  Verify("张三", kAdultId);
  const std::string path = RealNameDigest::KeyPath();
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(path.find(folder_.string()), std::string::npos) << "in the data folder";
  EXPECT_NE(path, (folder_ / "prefs.db").string());
  const std::string digest = plat::PlayerPrefs::GetString(account::kFirstNationalPair.nameKey);
  EXPECT_EQ(digest, RealNameDigest::OfName("张三"));
  EXPECT_NE(RealNameDigest::OfName("张三"), RealNameDigest::OfNumber("张三"));

  // A later start reads the same key (and narrows a file others could read).
  chmod(path.c_str(), 0644);
  RealNameDigest::ForgetKey();
  EXPECT_EQ(RealNameDigest::OfName("张三"), digest);
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Another installation has another key.
  const std::filesystem::path other = folder_ / "other";
  std::filesystem::create_directories(other);
  plat::SetDataFolder(other.string());
  EXPECT_NE(RealNameDigest::OfName("张三"), digest);
  plat::SetDataFolder(folder_.string());

  // A data folder that cannot be written: a key for this run, said once.
  { std::ofstream(folder_ / "a_file") << "x"; }
  plat::SetDataFolder((folder_ / "a_file" / "data").string());
  log.Clear();
  const std::string thisRun = RealNameDigest::OfName("张三");
  EXPECT_EQ(RealNameDigest::OfName("张三"), thisRun);
  EXPECT_NE(thisRun, digest);
  EXPECT_TRUE(log.Contains("key file cannot be written"));
  plat::SetDataFolder(folder_.string());

  // A damaged key is replaced; the pair then simply counts as new.
  { std::ofstream(path, std::ios::trunc) << "not a key"; }
  RealNameDigest::ForgetKey();
  log.Clear();
  EXPECT_NE(RealNameDigest::OfName("张三"), digest);
  EXPECT_TRUE(log.Contains("key file could not be read"));
  std::ifstream in(path);
  std::string text;
  in >> text;
  EXPECT_EQ(text.size(), 64u);
  Verify("张三", kAdultId);
  EXPECT_TRUE(log.Contains("a new pair"));
}

TEST_F(RealNameTest, ClearPairsKeptByAnOlderVersionBecomeDigests) {
  plat::PlayerPrefs::SetString("vrk_first_check_by_country_name", "张三");
  plat::PlayerPrefs::SetString("vrk_first_check_by_country_id", kAdultId);
  plat::PlayerPrefs::SetString("vrk_second_check_by_country_name", "");
  plat::PlayerPrefs::SetString("vrk_second_check_by_country_id", "");
  plat::PlayerPrefs::SetString("UserRealName", "李四");
  plat::PlayerPrefs::SetString("UserCardID", kAdultId);
  plat::PlayerPrefs::Close();  // on disk, as the older version left them
  plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
  Serve();
  Open();
  // Gone from the file too, not only from what the store answers.
  plat::PlayerPrefs::Close();
  const std::string files = AllFiles(folder_);
  for (const std::string& text : {std::string("张三"), std::string("李四"), std::string(kAdultId)})
    EXPECT_EQ(files.find(text), std::string::npos) << text;
  plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
  EXPECT_EQ(plat::PlayerPrefs::GetString("vrk_first_check_by_country_name"),
            RealNameDigest::OfName("张三"));
  EXPECT_EQ(plat::PlayerPrefs::GetString("vrk_first_check_by_country_id"),
            RealNameDigest::OfNumber(kAdultId));
  EXPECT_EQ(plat::PlayerPrefs::GetString("vrk_second_check_by_country_name"), "");
  EXPECT_EQ(plat::PlayerPrefs::GetString("UserRealName"), RealNameDigest::OfName("李四"));

  // What they meant still holds: the first pair was sent once, the second was answered.
  Verify("张三", kAdultId);
  EXPECT_TRUE(log.Contains("second national check"));
  Submit("李四", kAdultId);
  EXPECT_EQ(Results(), (std::vector<int>{-1}));
  EXPECT_EQ(NationalRequests(), 1);
}

}  // namespace
