#include "app/xiangqi/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "platform/base/log.h"
#include "platform/services/system.h"

namespace app {

const char* const kVersion = "xiangqi 1.0";

const char* const kDesktopUsage =
    "       xiangqi --help | --version\n"
    "\n"
    "  --verbose   every log line on the terminal (otherwise warnings and errors; all lines\n"
    "              are in xiangqi.log in the data folder)\n"
    "  --help      this text\n"
    "  --version   the version\n";

const char* const kNoDisplayMessage =
    "xiangqi: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset);\n"
    "to run without a window use --headless --script FILE (see --help)\n";

std::optional<int> TakeDesktopOptions(std::vector<std::string>& args, std::string_view usage,
                                      std::ostream& out, bool& verbose) {
  const auto has = [&](std::string_view flag) {
    return std::find(args.begin(), args.end(), flag) != args.end();
  };
  if (has("--help")) {
    out << usage << kDesktopUsage;
    return 0;
  }
  if (has("--version")) {
    out << kVersion << '\n';
    return 0;
  }
  verbose = has("--verbose");
  std::erase(args, "--verbose");
  return std::nullopt;
}

void StartLogging(bool verbose) {
  plat::OpenLogFile(plat::DataFolder() + "/xiangqi.log", kLogFileBytes);
  plat::SetTerminalLevel(verbose ? plat::LogLevel::Info : plat::LogLevel::Warning);
}

bool DisplayAvailable() {
  return DisplayAvailable([](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  });
}

bool DisplayAvailable(const std::function<std::string(const char*)>& env) {
  return !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty() ||
         !env("SDL_VIDEODRIVER").empty();
}

}  // namespace app
