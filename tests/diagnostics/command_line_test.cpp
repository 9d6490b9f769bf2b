// The desktop habits of the game's command line.
#include "app/xiangqi/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "platform/base/log.h"
#include "platform/services/system.h"

namespace {

TEST(CommandLine, HelpAndVersionEndTheProgramAtOnceAndVerboseIsTakenOut) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    const char* printed;  // a fragment of what is written, "" for nothing
    bool verbose;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{"--help"}, 0, "usage: xiangqi", false, {"--help"}},
      {{"--data-dir", "d", "--help"}, 0, "--verbose", false, {"--data-dir", "d", "--help"}},
      {{"--version"}, 0, "xiangqi 1.0\n", false, {"--version"}},
      {{"--verbose", "--size", "540x1170"}, std::nullopt, "", true, {"--size", "540x1170"}},
      {{"--headless", "--script", "a.script"},
       std::nullopt,
       "",
       false,
       {"--headless", "--script", "a.script"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    std::ostringstream out;
    bool verbose = false;
    EXPECT_EQ(app::TakeDesktopOptions(args, "usage: xiangqi [--headless]\n", out, verbose),
              c.status);
    const std::string printed = out.str();
    if (*c.printed)
      EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    else
      EXPECT_EQ(printed, "");
    EXPECT_EQ(verbose, c.verbose);
    EXPECT_EQ(args, c.rest);
  }
}

TEST(CommandLine, AWindowNeedsADisplayOrAChosenVideoDriver) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    bool available;
  };
  const Case cases[] = {{{}, false},
                        {{{"DISPLAY", ":0"}}, true},
                        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
                        {{{"SDL_VIDEODRIVER", "dummy"}}, true},
                        {{{"DISPLAY", ""}}, false}};
  for (const Case& c : cases) {
    auto env = [&](const char* name) {
      auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    };
    EXPECT_EQ(app::DisplayAvailable(env), c.available) << c.env.size();
  }
  EXPECT_NE(std::string(app::kNoDisplayMessage).find("--headless"), std::string::npos);
}

TEST(CommandLine, LoggingGoesToTheDataFolderAndTheTerminalShowsWarningsUnlessVerbose) {
  const auto folder =
      std::filesystem::path(testing::TempDir()) / ("diag_command_line_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  plat::SetDataFolder(folder.string());
  struct Case {
    bool verbose;
    plat::LogLevel terminal;
  };
  for (const Case& c : {Case{false, plat::LogLevel::Warning}, Case{true, plat::LogLevel::Info}}) {
    app::StartLogging(c.verbose);
    EXPECT_EQ(plat::TerminalLevel(), c.terminal) << c.verbose;
    EXPECT_EQ(plat::LogFilePath(), (folder / "xiangqi.log").string());
  }
  {
    plat::ScopedLogCapture quiet;
    plat::Log("into the file");
  }
  plat::CloseLogFile();
  plat::SetTerminalLevel(plat::LogLevel::Info);
  EXPECT_GT(std::filesystem::file_size(folder / "xiangqi.log"), 0u);
  plat::SetDataFolder("");
  std::filesystem::remove_all(folder);
}

}  // namespace
