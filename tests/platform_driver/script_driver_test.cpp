// The scripted driver against a small scene: taps reach buttons, waits move the clock,
// expectations pass and fail with the line that failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/log.h"
#include "platform/driver/script_driver.h"
#include "platform/scene/application.h"
#include "platform/scene/component.h"
#include "platform/scene/event_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Builds one small scene per test and runs script text against it. Taps change the label, the
// panel and the "clicks" preference through the button's listener, and the tests then read back
// the driver's return code, its output and the recorded shot paths.
class ScriptDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name gives each test its own directory, so tests run in parallel
    // processes don't share a preference file.
    dir_ = fs::temp_directory_path() /
           ("xq-driver-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    PlayerPrefs::Open((dir_ / "prefs.db").string());

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {540, 960};
    GameObject* button = GameObject::Create("StartButton", canvas);
    // Left at the default position, the button sits in the middle of the canvas; the dump test
    // relies on this size and place.
    button->transform()->SetSizeDelta({200, 80});
    button->AddComponent<Image>()->sprite = "UI/badge";
    // The text sits on a child, so "expect-text StartButton" passes only if the driver looks below
    // the named object.
    GameObject* label = GameObject::Create("Label", button);
    Text* text = label->AddComponent<Text>();
    text->text = "开始";
    GameObject* panel = GameObject::Create("Panel", canvas);
    // Starts inactive, so an active panel proves that the listener ran.
    panel->SetActive(false);
    button->AddComponent<Button>()->onClick.AddListener([text, panel] {
      text->text = "再来一局";
      panel->SetActive(true);
      // An absent "clicks" counts as 0, so the first tap stores 1 and the second 2.
      PlayerPrefs::SetInt("clicks", PlayerPrefs::GetInt("clicks") + 1);
      Log("start pressed");
    });
    // A delayed call lets `wait` be seen: the label changes 1.5 s after the panel opens.
    holder_ = panel->AddComponent<Component>();
    app_.Frame();
  }
  void TearDown() override {
    // The store is closed before its directory is deleted.
    PlayerPrefs::Close();
    fs::remove_all(dir_);
  }
  // Returns 0 when the script passes or the game quits, 1 on a failed line. Each call gets a new
  // driver and empty output, but the scene, the preferences and shots_ carry over from earlier
  // calls in the same test.
  int Run(const std::string& script) {
    out_.str("");
    ScriptDriver driver(
        app_,
        [this](const std::string& path) {
          // Only the path is recorded and success reported; no picture is written.
          shots_.push_back(path);
          return true;
        },
        out_);
    std::istringstream in(script);
    return driver.Run(in, "t.script");
  }

  Application app_;
  fs::path dir_;
  // Sits on Panel; tests use it to schedule a delayed call and to reach the panel object.
  Component* holder_ = nullptr;
  std::ostringstream out_;
  std::vector<std::string> shots_;
};

TEST_F(ScriptDriverTest, TapsWaitsAndExpectationsPass) {
  holder_->Invoke("Later", 3.0f, [] { PlayerPrefs::SetString("later", "done"); });
  EXPECT_EQ(Run("# a comment line\n"
                "expect-active Panel 0\n"
                "expect-text StartButton 开始\n"
                "tap StartButton\n"
                "expect-text Label 再来一局\n"
                "expect-active Panel 1\n"
                "expect-pref clicks 1\n"
                "tap-path Canvas/StartButton\n"
                "pref clicks\n"
                "expect-pref later <absent>\n"
                "wait 3\n"
                "expect-pref later done\n"
                "log\n"
                "shot out.png\n"),
            0)
      << out_.str();
  // One tap by name and one by full path make two clicks.
  EXPECT_NE(out_.str().find("2\n"), std::string::npos);              // pref clicks
  EXPECT_NE(out_.str().find("start pressed\n"), std::string::npos);  // log
  EXPECT_EQ(shots_, std::vector<std::string>{"out.png"});
}

TEST_F(ScriptDriverTest, FailuresNameTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"wait 0\nfrobnicate now\n", "t.script:2: unknown command 'frobnicate'"},
      {"tap NoSuchThing\n", "t.script:1: no active object 'NoSuchThing'"},
      {"tap Panel\n", "t.script:1: no active object 'Panel'"},  // inactive objects are not tapped
      {"\n\nexpect-text Label 结束\n",
       "t.script:3: text of 'Label' is \"开始\", expected \"结束\""},
      {"expect-active Panel 1\n", "t.script:1: 'Panel' is inactive, expected active"},
      {"expect-pref clicks 1\n", "t.script:1: pref 'clicks' is \"<absent>\", expected \"1\""},
      {"wait -1\n", "t.script:1: wait needs seconds"},
      {"key Sideways\n", "t.script:1: unknown key 'Sideways'"},
      // Lines of blanks and carriage returns (a file saved on Windows) are empty lines.
      {"\t\r\t\n \r \r\nwait -1\r\n", "t.script:3: wait needs seconds"},
  };
  // The cases share one scene. None of them presses the button, so the label, the inactive panel
  // and the absent "clicks" stay as SetUp left them, whatever the order.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_NE(out_.str().find(c.message), std::string::npos) << out_.str();
  }
}

// Quitting from game code (the settings' exit button) ends the script there, as a success.
TEST_F(ScriptDriverTest, AQuitByTheGameEndsTheRun) {
  GameObject* exit = GameObject::Create("ExitButton", GameObject::Find("Canvas"));
  // 300 units off centre keeps it clear of StartButton, which reaches only 40 from the centre.
  exit->transform()->SetAnchoredPosition({0, 300});
  exit->transform()->SetSizeDelta({100, 60});
  exit->AddComponent<Image>();
  exit->AddComponent<Button>()->onClick.AddListener([] { RequestQuit(); });
  app_.Frame();
  // The unknown command on the second line would return 1 and print a message if it were reached.
  EXPECT_EQ(Run("tap ExitButton\nfrobnicate\n"), 0) << out_.str();
  EXPECT_TRUE(out_.str().empty()) << "nothing after the quit ran";
  // The quit request is not held in this fixture, so it is cleared here to keep it from later
  // tests.
  ClearQuitRequest();
}

TEST_F(ScriptDriverTest, DumpShowsTheTreeWithTextsAndActiveFlags) {
  ASSERT_EQ(Run("dump Canvas\n"), 0) << out_.str();
  const std::string dump = out_.str();
  EXPECT_NE(dump.find("Canvas"), std::string::npos);
  // Each level indents by two spaces: Canvas 0, StartButton 2, Label 4.
  EXPECT_NE(dump.find("    Label text=\"开始\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("  Panel [inactive]"), std::string::npos) << dump;
  // A 200 x 80 button in the middle of the 540 x 960 screen, with its sprite.
  EXPECT_NE(dump.find("  StartButton sprite=UI/badge @(170,440 200x80)\n"), std::string::npos)
      << dump;
}

// The back key as the game sees it: down in the frame of the command, not in the next one.
TEST_F(ScriptDriverTest, KeysReachGameCodeForOneFrame) {
  // Notes the frame number each time Escape is seen going down; a key still down one frame later
  // would add an extra entry.
  struct BackKey : Component {
    std::vector<int> framesDown;
    void Update() override {
      if (Input::GetKeyDown(Key::Escape)) framesDown.push_back(Time::frameCount());
    }
  };
  BackKey* back = holder_->gameObject()->AddComponent<BackKey>();
  // Panel starts inactive, and Update runs only on active objects.
  holder_->gameObject()->SetActive(true);
  ASSERT_EQ(Run("wait 0.1\nkey Escape\nwait 0.1\nkey Back\nkey Home\n"), 0) << out_.str();
  // "Escape" and "Back" both arrive as Escape, while "Home" is accepted but adds no entry.
  ASSERT_EQ(back->framesDown.size(), 2u);
  // If the first press falls in frame 10, the wait takes frames 11 to 16 and the second press
  // lands in 17.
  EXPECT_EQ(back->framesDown[1] - back->framesDown[0], 7) << "6 frames of waiting in between";
}

}  // namespace
}  // namespace plat
