// The desktop habits of the game's command line, taken before the game's own options:
//
//   --help      the usage, then exit 0
//   --version   the version, then exit 0
//   --verbose   every log line on the terminal (otherwise warnings and errors only)
//
// the data folder's lock (one running copy a folder), and where the log goes: every line into
// <data folder>/xiangqi.log (kept to kLogFileBytes, the older part in xiangqi.log.1). A window
// start without a display says so and suggests --headless instead of opening no window.
//
//   bool verbose = false;
//   if (auto status = app::TakeDesktopOptions(args, app::kUsage, std::cout, verbose)) return
//   *status;
//   ... parse the rest, set the data folder ...
//   if (auto status = app::TakeDataFolder(desktop, std::cerr)) return *status;
//   app::StartLogging(verbose);
//   if (!headless && !app::DisplayAvailable()) { std::cerr << app::kNoDisplayMessage; return 2; }
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

extern const char* const kVersion;
extern const char* const kDesktopUsage;  // the lines of the three options above, exit statuses
extern const char* const kNoDisplayMessage;
inline constexpr std::uintmax_t kLogFileBytes = 2u << 20;

// One running copy owns a data folder. Takes the folder's lock (plat::LockDataFolder) before
// anything is written there. When another running copy holds it: the message on `err` and, on
// the desktop, in a message box, and the exit status kExitFolderInUse (the program ends there,
// the folder untouched). A lock that cannot be taken (read-only folder) only warns.
inline constexpr int kExitFolderInUse = 3;
std::optional<int> TakeDataFolder(bool desktop, std::ostream& err);
std::string FolderInUseMessage(const std::string& folder, long holderPid);

// Takes --help, --version and --verbose out of `args`. For --help (the game's `usage` and the
// lines above) and --version, writes to `out` and returns the exit status 0: the program ends
// there. Otherwise nothing, with `verbose` set when asked for.
std::optional<int> TakeDesktopOptions(std::vector<std::string>& args, std::string_view usage,
                                      std::ostream& out, bool& verbose);

// The log file in the data folder; the terminal shows warnings and errors only unless
// `verbose`, headless runs too (the script tests pass --verbose to read the log lines). First
// narrows the data folder to the owner (one log line names what was readable by others) and
// puts aside a log that is no file.
void StartLogging(bool verbose);

// Whether a window can open: a display is named (DISPLAY, WAYLAND_DISPLAY) or SDL was told
// which video driver to use (SDL_VIDEODRIVER). `env` reads a variable ("" when unset).
bool DisplayAvailable();
bool DisplayAvailable(const std::function<std::string(const char*)>& env);

}  // namespace app
