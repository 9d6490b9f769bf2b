// The debug console: its message window, commands and history, colours, the game's log lines,
// opening, its buttons and the bounded CheckError.log.
#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "diagnostics_fixture.h"

namespace diag_test {
namespace {

using Type = DebugConsole::MessageType;
using Console = DiagnosticsTest;

TEST_F(Console, TheMessageWindowKeepsTheLast500AndTheOneJustAdded) {
  for (int i = 1; i <= 502; ++i) DebugConsole::Log("line " + std::to_string(i));
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 501u) << "the 502nd message removed the first";
  EXPECT_EQ(texts.front(), "line 2");
  EXPECT_EQ(texts.back(), "line 502");
}

// Seven hundred refused imports raised the program from 160 to 654 MB with the console never
// opened: each message is cut, and the list is held to a total.
TEST_F(Console, LongMessagesAreCutAndTheListIsHeldToATotal) {
  const std::string megabyte(1 << 20, 'x');
  for (int i = 0; i < 700; ++i) DebugConsole::LogError(megabyte);
  const auto messages = console_->Messages();
  size_t total = 0;
  for (const auto& m : messages) {
    EXPECT_LE(m.MessageText.size(), DebugConsole::kMaxMessageBytes);
    total += m.MessageText.size();
  }
  EXPECT_LE(total, DebugConsole::kMaxTotalBytes);
  EXPECT_GE(messages.size(), 200u) << "short of the total, messages are kept";
  EXPECT_NE(messages.back().MessageText.find("(1048576 bytes)"), std::string::npos);
}

// A cut falls between characters, and what is not UTF-8 shows as the replacement character.
TEST_F(Console, MessagesAreCutBetweenCharactersAndKeptValidUtf8) {
  const auto valid = [](const std::string& s) {
    for (size_t i = 0; i < s.size();) {
      const auto c = static_cast<unsigned char>(s[i]);
      const size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
      if (c >= 0x80 && c < 0xc2) return false;
      if (i + n > s.size()) return false;
      for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
      i += n;
    }
    return true;
  };
  struct Case {
    std::string text;
    size_t bound;
    std::string kept;  // "" when only its validity and size are checked
  } cases[] = {
      {"short line", 64, "short line"},
      {"将军", 64, "将军"},
      {std::string(10, 'a') + "\xff" + "b", 64, std::string(10, 'a') + "\xEF\xBF\xBD" + "b"},
      {"\xe5\xb0", 64, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a character cut off at the end
      {"红方胜利红方胜利红方胜利", 13, "红方胜…"},   // 3 bytes a character, the mark 3
  };
  for (const Case& c : cases) {
    const std::string kept = DebugConsole::Bounded(c.text, c.bound);
    EXPECT_TRUE(valid(kept)) << c.text;
    EXPECT_LE(kept.size(), c.bound) << c.text;
    if (!c.kept.empty()) {
      EXPECT_EQ(kept, c.kept);
    }
  }
  std::string chinese;
  for (int i = 0; i < 5000; ++i) chinese += "车";
  for (size_t bound = 100; bound < 112; ++bound) {
    const std::string kept = DebugConsole::Bounded(chinese, bound);
    EXPECT_TRUE(valid(kept)) << bound;
    EXPECT_LE(kept.size(), bound);
    EXPECT_NE(kept.find("(15000 bytes)"), std::string::npos) << kept;
  }
  DebugConsole::Log(chinese);
  EXPECT_TRUE(valid(console_->Messages().back().MessageText));
}

// Open, the console cost a core: it drew every frame. Now it draws when its picture changes.
TEST_F(Console, TheOpenConsoleDrawsOnlyWhenSomethingChanged) {
  DebugConsole::OpenWind();
  app_.Frame();
  ASSERT_TRUE(DebugConsole::IsOpen());
  int passes = 0;
  while (diagnostics::GuiWantsFrames() && passes < 20) {
    GuiFrame();
    ++passes;
  }
  EXPECT_LE(passes, DebugConsole::kSettlePasses + 1) << "it settles after opening";
  for (int i = 0; i < 30; ++i) app_.Frame();  // frames of the game meanwhile
  EXPECT_FALSE(diagnostics::GuiWantsFrames()) << "nothing changed, nothing to draw";
  EXPECT_TRUE(diagnostics::GuiTakesText()) << "the command line still takes typing";

  const auto passesFor = [&](const std::function<void()>& change) {
    change();
    int n = 0;
    while (diagnostics::GuiWantsFrames() && n < 20) {
      GuiFrame();
      ++n;
    }
    return n;
  };
  EXPECT_GE(passesFor([] { DebugConsole::Log("a new line"); }), 1);
  EXPECT_GE(passesFor([] { diagnostics::NoteWindowInput(); }), 1);
  EXPECT_LE(passesFor([] { diagnostics::NoteWindowInput(); }), DebugConsole::kSettlePasses);
  // A line from another thread asks for a pass too.
  std::thread([] { plat::Log("from the worker"); }).join();
  EXPECT_TRUE(diagnostics::GuiWantsFrames());
  GuiFrame();
  EXPECT_EQ(Texts().back(), "from the worker");
}

TEST_F(Console, StaticLoggingIsSilentWithoutAConsole) {
  plat::Destroy(console_->gameObject());
  app_.Frame();
  ASSERT_EQ(DebugConsole::Ins(), nullptr);
  DebugConsole::Log("nobody hears this");
  DebugConsole::LogError("nor this");
  EXPECT_FALSE(DebugConsole::IsOpen());
  plat::Log("the game's log goes on");
  EXPECT_TRUE(log_.Contains("the game's log goes on"));
}

TEST_F(Console, CommandsAreMatchedInLowerCaseAndUnknownOnesSaySo) {
  struct Case {
    const char* input;
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"help", {"help", "showCollid: 显示碰撞"}},
      {"HELP", {"HELP", "showCollid: 显示碰撞"}},
      {"Help me now", {"Help me now", "showCollid: 显示碰撞"}},
      {"   ", {"***Unknown Command***"}},  // the empty command word
      {"", {"***Unknown Command***"}},
      {" help", {"***Unknown Command***"}},
      {"helpme", {"***Unknown Command***"}},
  };
  for (const Case& c : cases) {
    const size_t before = Texts().size();
    console_->cmdMgr().EvalInputString(c.input);
    auto texts = Texts();
    std::vector<std::string> added(texts.begin() + static_cast<long>(before), texts.end());
    EXPECT_EQ(added, c.logged) << "'" << c.input << "'";
  }
  const auto messages = console_->Messages();
  EXPECT_EQ(messages[0].messageType, Type::Command);
  EXPECT_EQ(messages[1].messageType, Type::Log);
  EXPECT_EQ(messages.back().messageType, Type::Asserts);
}

TEST_F(Console, ArgumentsAreTheWordsAfterTheCommandInLowerCase) {
  std::vector<std::vector<std::string>> heard;
  console_->cmdMgr().RegisterCommandCallback(
      "Depth", [&](const std::vector<std::string>& args) { heard.push_back(args); });
  for (const char* input : {"depth", "DEPTH Five 5", "depth  x", "depth 象棋"})
    console_->cmdMgr().EvalInputString(input);
  EXPECT_EQ(heard, (std::vector<std::vector<std::string>>{{}, {"five", "5"}, {"", "x"}, {"象棋"}}));
}

TEST_F(Console, ReturnKeepsAHistoryOfTenThatUpAndDownWalkWithinItsEnds) {
  console_->OnCmdInputReturn();  // nothing typed: nothing happens
  EXPECT_TRUE(console_->_cmdList.empty());
  EXPECT_TRUE(Texts().empty());
  for (int i = 1; i <= 12; ++i) {
    console_->_inputStr = "cmd" + std::to_string(i);
    console_->OnCmdInputReturn();
    EXPECT_EQ(console_->_inputStr, "");
  }
  ASSERT_EQ(console_->_cmdList.size(), 10u);
  EXPECT_EQ(console_->_cmdList.front(), "cmd3") << "the two oldest were dropped";
  EXPECT_EQ(console_->_lastCmdIndex, 10);
  struct Step {
    plat::Key key;
    const char* input;
  };
  const Step steps[] = {
      {plat::Key::Up, "cmd12"},
      {plat::Key::Up, "cmd11"},
      {plat::Key::Down, "cmd12"},
      {plat::Key::Down, "cmd12"},  // not beyond the newest
  };
  for (const Step& s : steps) {
    console_->OnKeyReleased(s.key);
    EXPECT_EQ(console_->_inputStr, s.input);
  }
  for (int i = 0; i < 12; ++i) console_->OnKeyReleased(plat::Key::Up);
  EXPECT_EQ(console_->_inputStr, "cmd3") << "not below the oldest";
  EXPECT_EQ(console_->_lastCmdIndex, 0);
}

TEST_F(Console, TypingInTheOpenWindowRunsTheCommandAndUpBringsItBack) {
  ASSERT_TRUE(Run("key Home"));
  ASSERT_TRUE(DebugConsole::IsOpen());
  for (int i = 0; i < 3; ++i) GuiFrame();  // the window is measured, then the field focused
  gui_.AddText("HELP");
  GuiFrame();
  EXPECT_TRUE(gui_.wantsKeyboard());
  gui_.SetKey(plat::Key::Return, true);
  GuiFrame();
  gui_.SetKey(plat::Key::Return, false);
  GuiFrame();
  EXPECT_EQ(console_->_cmdList, std::vector<std::string>{"HELP"});
  EXPECT_EQ(Texts(), (std::vector<std::string>{"HELP", "showCollid: 显示碰撞"}));
  // Up, released, puts the command back into the field being edited; Return runs it again.
  gui_.SetKey(plat::Key::Up, true);
  GuiFrame();
  gui_.SetKey(plat::Key::Up, false);
  GuiFrame();
  GuiFrame();
  EXPECT_EQ(console_->_inputStr, "HELP");
  gui_.SetKey(plat::Key::Return, true);
  GuiFrame();
  gui_.SetKey(plat::Key::Return, false);
  GuiFrame();
  EXPECT_EQ(Texts().size(), 4u);
  EXPECT_EQ(console_->_inputStr, "");
}

TEST_F(Console, EachKindIsDrawnInItsColourAndALogLineInItsOwn) {
  const plat::Color own{0.2f, 0.4f, 0.6f, 1};
  struct Case {
    Type type;
    plat::Color expected;
  };
  const Case cases[] = {
      {Type::Log, own},
      {Type::Error, {1, 0, 0, 1}},
      {Type::Warning, {1, 0.92156863f, 0.015686275f, 1}},
      {Type::Asserts, {0, 1, 1, 1}},
      {Type::Exception, {1, 0, 1, 1}},
      {Type::Command, {0, 1, 0, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(console_->ColorOf({"x", c.type, own}), c.expected) << static_cast<int>(c.type);
  console_->Log("own colour", own);
  EXPECT_EQ(console_->Messages().back().TextColor, own);
  DebugConsole::Log("default");
  EXPECT_EQ(console_->Messages().back().TextColor, (plat::Color{0, 1, 0, 1}));
  DebugConsole::Log(42);  // anything that prints
  EXPECT_EQ(Texts().back(), "42");
}

TEST_F(Console, TheGamesOwnLogLinesArriveByKindWithTheTime) {
  plat::Log("menu shown");
  plat::LogWarning("slow frame");
  plat::LogError("missing Head/11");
  const auto messages = console_->Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"menu shown", "slow frame", "missing Head/11"}));
  EXPECT_NE(messages[0].MessageText, "menu shown") << "stamped with the time";
  EXPECT_EQ(messages[0].messageType, Type::Log);
  EXPECT_EQ(messages[1].messageType, Type::Warning);
  EXPECT_EQ(messages[2].messageType, Type::Error);

  // The stack of a line from elsewhere goes under it.
  console_->HandleLog("bad move", "GamePad::Move", DebugConsole::LogType::Assert);
  EXPECT_EQ(Texts().back(), "bad move\nGamePad::Move");
  EXPECT_EQ(console_->Messages().back().messageType, Type::Asserts);
  // An error shown through Debuger too, when asked for and Debuger writes.
  console_->ShowDebugError = true;
  Debuger::EnableLog = true;
  log_.Clear();
  console_->HandleLog("search failed", "", DebugConsole::LogType::Error);
  EXPECT_TRUE(log_.Contains("search failed"));
}

TEST_F(Console, BugRaisesARealOutOfRangeErrorAndShowsItAsAnException) {
  console_->OnBugButton();
  const auto messages = console_->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].messageType, Type::Exception);
  EXPECT_NE(messages[0].MessageText.find("range"), std::string::npos) << messages[0].MessageText;
  const std::string info = console_->lastException().ToString();
  EXPECT_EQ(info.rfind("LogContent[", 0), 0u) << info;
  EXPECT_NE(info.find("]\nStackTrack[DebugConsole::OnBugButton]"), std::string::npos) << info;
  console_->isStop = true;
  console_->OnBugButton();
  EXPECT_EQ(console_->Messages().size(), 1u) << "stopped: exceptions are not shown";
}

TEST_F(Console, OpensOnHomeTheBackquoteOpenWindAndTheHook) {
  struct Case {
    const char* how;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"Home", [&] { ASSERT_TRUE(Run("key Home")); }},
      {"Backquote", [&] { ASSERT_TRUE(Run("key Backquote")); }},
      {"OpenWind",
       [&] {
         DebugConsole::OpenWind();
         EXPECT_FALSE(DebugConsole::IsOpen()) << "not before the next frame";
         app_.Frame();
       }},
      {"the table's and the menu's hook",
       [&] {
         ui::OpenDebugConsole();
         app_.Frame();
       }},
  };
  gui_.SetPointer({270, 480}, false);  // over the middle of the screen
  for (const Case& c : cases) {
    DebugConsole::SetIsOpen(false);
    GuiFrame();
    GuiFrame();
    EXPECT_FALSE(diagnostics::GuiWantsFrames()) << c.how;
    c.open();
    EXPECT_TRUE(DebugConsole::IsOpen()) << c.how;
    EXPECT_TRUE(diagnostics::GuiWantsFrames()) << c.how;
    GuiFrame();
    GuiFrame();
    EXPECT_TRUE(DebugConsole::IsOpen()) << c.how << ": the request was used up";
    EXPECT_TRUE(gui_.wantsPointer()) << c.how << ": the window takes the pointer";
  }
  // Closed, the GUI draws two more passes: to take the window away and to let go of the
  // pointer.
  DebugConsole::SetIsOpen(false);
  EXPECT_TRUE(diagnostics::GuiWantsFrames());
  GuiFrame();
  EXPECT_TRUE(diagnostics::GuiWantsFrames());
  GuiFrame();
  EXPECT_FALSE(diagnostics::GuiWantsFrames());
  EXPECT_FALSE(gui_.wantsPointer()) << "the pointer is the game's again";
}

TEST_F(Console, TheWindowCoversTheWholeScreen) {
  gui_.SetPointer({270, 480}, false);
  ASSERT_TRUE(Run("key Home"));
  for (int i = 0; i < 3; ++i) GuiFrame();
  ImGuiWindow* window = ImGui::FindWindowByName("Don't want to have a bug");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Pos.x, 0);
  EXPECT_EQ(window->Pos.y, 0);
  EXPECT_EQ(window->Size.x, 540);
  EXPECT_EQ(window->Size.y, 960);
  EXPECT_TRUE(gui_.wantsPointer()) << "the game gets no taps under it";
  app_.SetScreenSize({768, 1024});
  for (int i = 0; i < 2; ++i) GuiFrame();
  EXPECT_EQ(window->Size.x, 768) << "it follows a resized screen";
}

// The search worker may log while the open window draws the list.
TEST_F(Console, LinesFromAnotherThreadArriveWhileTheWindowDraws) {
  ASSERT_TRUE(Run("key Home"));
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < 2000; ++i) plat::Log("worker line " + std::to_string(i));
    done = true;
  });
  while (!done) GuiFrame();
  worker.join();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 501u);
  EXPECT_EQ(texts.back(), "worker line 1999");
}

TEST_F(Console, CopyHandsEveryMessageToTheClipboard) {
  DebugConsole::Log("first");
  DebugConsole::Log("second");
  console_->OnCopyButton();
  const std::string copied = ImGui::GetClipboardText();
  EXPECT_NE(copied.find("first\nsecond\n"), std::string::npos) << copied;
  EXPECT_TRUE(log_.Contains("Coyp成功"));
  EXPECT_TRUE(log_.Contains("log_True"));
}

TEST_F(Console, TheAccountButtonsSayWhatTheyDoAndQuit) {
  DebugConsole* console = console_;
  struct Case {
    std::function<void()> press;
    const char* line;
  };
  const std::vector<Case> cases = {
      {[console] { console->OnClearKeychainButton(); }, "清除钥匙串"},
      {[console] { console->OnReleaseAccountButton(); }, "执行释放账号"}};
  for (const Case& c : cases) {
    plat::ClearQuitRequest();
    c.press();
    EXPECT_TRUE(log_.Contains(c.line));
    EXPECT_TRUE(plat::IsQuitRequested()) << c.line;
  }
}

TEST_F(Console, CheckErrorLogIsAppendedInTheDataFolderAndStaysBounded) {
  const auto path = folder_ / "CheckError.log";
  DebugConsole::WriteLogFile("悔棋 failed");
  DebugConsole::WriteLogFile("second line");
  std::ifstream in(path);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "悔棋 failed");
  EXPECT_EQ(second, "second line");
  const std::string kilobyte(1023, 'x');
  for (int i = 0; i < 1100; ++i) DebugConsole::WriteLogFile(kilobyte);
  EXPECT_LE(std::filesystem::file_size(path), DebugConsole::kLogFileBytes);
  EXPECT_LE(std::filesystem::file_size(folder_ / "CheckError.log.1"), DebugConsole::kLogFileBytes);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "CheckError.log.2"));
}

}  // namespace
}  // namespace diag_test
