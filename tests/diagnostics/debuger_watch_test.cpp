// Debuger's colour tags and its switch, and the watched figures.
#include <gtest/gtest.h>

#include <regex>

#include "diagnostics/debug_console.h"
#include "diagnostics/debuger.h"
#include "diagnostics/watch_vars.h"
#include "diagnostics_fixture.h"
#include "platform/base/log.h"

namespace diag_test {
namespace {

TEST(Debuger, GetColorNamesRedGreenAndYellowOnly) {
  struct Case {
    float r, g, b, a;
    const char* tag;
  };
  const Case cases[] = {
      {1, 0, 0, 1, "<color=red>@</color>"},
      {0, 1, 0, 1, "<color=green>@</color>"},
      {1, 0.92156863f, 0.015686275f, 1, "<color=yellow>@</color>"},
      {1, 0.000001f, 0, 1, "<color=red>@</color>"},  // within the tolerance
      {1, 0.001f, 0, 1, ""},
      {1, 0, 0, 0.5f, ""},
      {1, 1, 1, 1, ""},  // white has no tag
      {0, 0, 1, 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Debuger::GetColor(c.r, c.g, c.b, c.a), c.tag) << c.r << " " << c.g << " " << c.b;
}

TEST(Debuger, WritesOnlyWhileEnabledWithTheColoursTag) {
  plat::ScopedLogCapture log;
  Debuger::EnableLog = false;
  Debuger::Log("quiet");
  Debuger::LogError("quiet");
  Debuger::LogForRed("quiet");
  Debuger::LogFormat("{0}", {"quiet"});
  EXPECT_TRUE(log.Lines().empty());

  Debuger::EnableLog = true;
  Debuger::LogForRed("search took 3 s");
  Debuger::LogForGreen("ok");
  Debuger::LogForYellow("slow");
  Debuger::LogForBule("plain");  // white: no tag, the message as it is
  Debuger::LogFormat("{1} moved {0} ({2}) {x} {", {"h2e2", "红方"});
  Debuger::LogWarning("careful");
  Debuger::EnableLog = false;
  const auto lines = log.Lines();
  std::vector<std::string> texts;
  for (const auto& line : lines) texts.push_back(line.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"<color=red>search took 3 s</color>",
                                      "<color=green>ok</color>", "<color=yellow>slow</color>",
                                      "plain", "红方 moved h2e2 ({2}) {x} {", "careful"}));
  EXPECT_EQ(lines.back().level, plat::LogLevel::Warning);
}

TEST(WatchVars, MegabytesHaveTwoDecimalsAndThousandsSeparators) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  const Case cases[] = {{0, "0.00"},
                        {1048576, "1.00"},
                        {5248122, "5.00"},
                        {1048576ull * 999, "999.00"},
                        {1048576ull * 1000, "1,000.00"},
                        {1234567890123ull, "1,177,375.69"}};
  for (const Case& c : cases) EXPECT_EQ(WatchVarsMgr::Megabytes(c.bytes), c.text) << c.bytes;
}

TEST(WatchVars, ValuesPrintAsTheConsoleListsThem) {
  WatchFloat f("f");
  f.value = 0.5f;
  WatchInt i("i");
  i.value = -3;
  WatchBool b("b");
  b.value = true;
  WatchString s("s");
  s.value = "象";
  EXPECT_EQ(f.ValueText(), "0.5");
  EXPECT_EQ(i.ValueText(), "-3");
  EXPECT_EQ(b.ValueText(), "true");
  EXPECT_EQ(s.ValueText(), "象");
  EXPECT_EQ(std::get<int>(i.GetValue()), -3);
}

TEST(WatchVars, RefreshMeasuresOnlyOnTheFramesOfItsInterval) {
  WatchVarsMgr& mgr = WatchVarsMgr::Instance();
  struct Case {
    int interval, frame;
    bool measured;
  };
  const Case cases[] = {{10, 20, true}, {10, 21, false}, {-1, 7, true},
                        {0, 0, true},   {0, 10, false},  {3, 9, true}};
  for (const Case& c : cases) {
    mgr._Interval = c.interval;
    const double before = mgr.time;
    mgr.Refresh(0.02f, c.frame);
    EXPECT_EQ(mgr.time > before, c.measured) << c.interval << " at frame " << c.frame;
  }
  mgr._Interval = -1;
  for (int i = 0; i < 200; ++i) mgr.Refresh(1.0f / 50, i);
  EXPECT_NEAR(mgr._FPS->value, 50, 1) << "the smoothed frame time settles on the frames";
  const std::regex megabytes("[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}");
  for (const auto& figure : {mgr._TotalMemory, mgr._TotalReservedMemory, mgr._HeapSize,
                             mgr._HeapUsed, mgr._TotalUnusedReservedMemory})
    EXPECT_TRUE(std::regex_match(figure->value, megabytes))
        << figure->name() << " " << figure->value;
  EXPECT_NE(mgr._TotalMemory->value, "0.00") << "this process uses memory";
  EXPECT_GE(mgr._CPU->value, 0);
  mgr._Interval = 10;
}

using ConsoleWatch = DiagnosticsTest;

TEST_F(ConsoleWatch, TheConsoleListsTheSevenFiguresAndRefreshesThemEveryFrame) {
  std::vector<std::string> names;
  for (const auto& [name, var] : console_->watchVars()) names.push_back(name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CPU", "FPS", "HeapSize", "HeapUsed", "TotalMemory",
                                             "TotalReservedMemory", "TotalUnusedReservedMemory"}));
  WatchVarsMgr::Instance()._Interval = -1;
  WatchVarsMgr::Instance()._FPS->value = 0;
  app_.RunFrames(100);
  EXPECT_NEAR(WatchVarsMgr::Instance()._FPS->value, 60, 1) << "the game's frames, 1/60 s each";
  WatchVarsMgr::Instance()._Interval = 10;

  auto depth = std::make_shared<WatchInt>("AI depth");
  console_->AddWatchVarToTable("AI depth", depth);
  depth->value = 5;
  EXPECT_EQ(console_->watchVars().at("AI depth")->ValueText(), "5");
}

}  // namespace
}  // namespace diag_test
