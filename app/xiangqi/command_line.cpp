#include "app/xiangqi/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/files.h"
#include "platform/services/system.h"

namespace app {

const char* const kVersion = "xiangqi 1.0";

const char* const kDesktopUsage =
    "  --verbose             every log line on the terminal (otherwise warnings and errors; all\n"
    "                        lines are in xiangqi.log in the data folder)\n"
    "  --help                this text, then exits\n"
    "  --version             the version, then exits\n"
    "\n"
    "Exit status: 0 done, 1 a script line failed, 2 a wrong command line or no display,\n"
    "3 the data folder is in use by another running copy of the game.\n";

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

std::optional<int> TakeDataFolder(bool desktop, std::ostream& err) {
  const std::string folder = plat::DataFolder();
  const plat::FolderLock lock = plat::LockDataFolder(folder);
  if (lock.state == plat::FolderLock::State::Held) return std::nullopt;
  if (lock.state == plat::FolderLock::State::Unavailable) {
    // A folder that cannot be locked (read-only, no flock) still plays; the store says what it
    // cannot save. The log is not open yet: the terminal hears of it.
    err << "xiangqi: warning: cannot make sure no other copy of the game uses '" << folder << "' ("
        << lock.reason << ")\n";
    return std::nullopt;
  }
  const std::string message = FolderInUseMessage(folder, lock.holderPid);
  err << "xiangqi: " << message << '\n';
  if (desktop) plat::ShowErrorBox("中国象棋", "游戏已经在运行。\n\n" + message);
  return kExitFolderInUse;
}

std::string FolderInUseMessage(const std::string& folder, long holderPid) {
  return "another copy of the game is already running on the data folder '" + folder + "'" +
         (holderPid > 0 ? " (process " + std::to_string(holderPid) + ")" : "") +
         "; close it first, or start this one with --data-dir DIR for a folder of its own. "
         "Nothing was changed.";
}

void StartLogging(bool verbose) {
  const std::string folder = plat::DataFolder();
  // What an older version, or a permissive umask, left readable by others is narrowed first.
  const std::vector<std::string> narrowed = plat::NarrowDataFolder(folder);
  const std::string path = folder + "/xiangqi.log";
  // A log that is no file (a FIFO would keep the start waiting, a link would be written
  // through) is put aside and begun again.
  std::string what, asideNote;
  if (plat::CheckRegularFile(path, &what) == plat::FileKind::Other) {
    std::string error;
    const std::string aside = plat::KeepAside(path, &error);
    asideNote = "LOG: '" + path + "' was " + what + "; " +
                (aside.empty() ? error : "kept it as '" + aside + "'");
  }
  plat::OpenLogFile(path, kLogFileBytes);
  plat::SetTerminalLevel(verbose ? plat::LogLevel::Info : plat::LogLevel::Warning);
  if (!asideNote.empty()) plat::LogWarning(asideNote);
  if (!narrowed.empty()) {
    std::string names;
    for (const std::string& name : narrowed) names += (names.empty() ? "" : ", ") + name;
    plat::Log("DATA: " + std::to_string(narrowed.size()) + " of the data folder's " +
              (narrowed.size() == 1 ? "entries was" : "entries were") +
              " readable by other users; narrowed to the owner (" + names + ")");
  }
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
