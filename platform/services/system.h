// System services: where the game's files live, who the device is, what language it speaks,
// opening web pages, the clipboard, quitting, a millisecond clock and random numbers.
//
//   Index
//     Folders       AssetFolder, DataFolder, WritableFolder and their overrides
//     Device        DeviceUniqueIdentifier, SystemLanguage
//     Web pages     OpenURL (xdg-open in the game, recorded in tests)
//     Clipboard     SetClipboardText, GetClipboardText, ReadClipboardText (with a bound)
//     Message box   ShowErrorBox
//     Quitting      RequestQuit, IsQuitRequested, the quit guard
//     Ticks         TicksMs
//     Random        RandomSource (an object), Random (the game's shared source)
//
// Folders:
// - The asset folder (read-only data shipped with the game) is, first match wins: the folder
//   given to SetAssetFolder, the environment variable XIANGQI_ASSET_DIR, the build's assets/.
// - The data folder holds the player's files (preferences, device id, logs, copies of the
//   shipped tables): the folder given to SetDataFolder (the app's --data-dir), else
//   $XDG_DATA_HOME/xiangqi, else ~/.local/share/xiangqi. It is created on first use.
// - The writable folder is where saves go; it is the data folder unless SetWritableFolder chose
//   another. Also created on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Folders
std::string AssetFolder();                 // no trailing slash
void SetAssetFolder(std::string path);     // empty: back to the environment / build default
std::string DataFolder();                  // created on first use
void SetDataFolder(std::string path);      // the app's --data-dir; empty: back to XDG
std::string WritableFolder();              // created on first use
void SetWritableFolder(std::string path);  // empty: the data folder again

// Device
// A random UUID made on first use and kept in the data folder ("device_id"), so it stays the
// same for one installation and differs between installations.
std::string DeviceUniqueIdentifier();
// The device's language by its English name, one word ("ChineseSimplified",
// "ChineseTraditional", "English", ...; "Unknown" when the locale names none), read from
// LC_ALL, then LC_MESSAGES, then LANG.
std::string SystemLanguage();
std::string SystemLanguageFromLocale(
    std::string_view locale);  // "zh_CN.UTF-8" → "ChineseSimplified"

// Web pages
// Opens an http:// or https:// address in the desktop's browser: the opener (xdg-open) is
// started directly with the address as its one argument, never through a shell. Other schemes
// are refused with a log line. Returns whether the opener was started (or recorded).
bool OpenURL(std::string_view url);
// Tests: while recording, OpenURL only remembers the addresses it would open.
void SetOpenUrlRecording(bool recording);
std::vector<std::string> RecordedUrls();
void ClearRecordedUrls();
// The program started for a page; "xdg-open" unless changed (tests point it at a script).
void SetUrlOpener(std::string program);
// Waits for every opener started so far to end (tests, shutdown). Openers that ended are
// otherwise collected at the next OpenURL.
void WaitForUrlOpeners();

// Clipboard: the desktop's while SDL's video subsystem is up (a window program), else one held
// in this process (headless runs, tests), so a text set is read back the same either way.
// Main thread only, as SDL asks.
void SetClipboardText(std::string text);
std::string GetClipboardText();  // empty when the clipboard holds no text (or too much, below)
// The clipboard's text for a reader that takes at most `maxBytes`: Text with the text; Empty when
// there is no text; TooLong (the text not kept, `size` its length where known) when it is longer
// than `maxBytes`, or so long that the desktop would not hand it over in one piece (an X11
// clipboard of a few megabytes), which GetClipboardText sees as no text at all.
enum class ClipboardStatus { Text, Empty, TooLong };
struct ClipboardText {
  ClipboardStatus status = ClipboardStatus::Empty;
  std::string text;  // for Text only
  size_t size = 0;   // the length in bytes (for TooLong: at least this; 0 when unknown)
};
ClipboardText ReadClipboardText(size_t maxBytes);

// A message box over the desktop (SDL's), for a message the player must see although no window
// is open; false when the desktop has no way to show one. Main thread only.
bool ShowErrorBox(const std::string& title, const std::string& text);

// Quitting: the frame loop ends once a quit was requested.
//
// Who asks: the program itself (a confirmed question, a script), the back key (the channel's
// quit on the desktop) or the window's close button. The last two go to the quit guard first:
// a scene with something to lose, or one that answers the back key itself, installs a guard
// that takes the request over (returns true: it goes back, or asks the player, whose yes asks
// again as the program). With no guard, or a guard that returns false, the program ends.
// One guard at a time, on the main thread; its owner clears it with the same key.
enum class QuitReason { Program, BackKey, WindowClose };
using QuitGuard = std::function<bool(QuitReason)>;
void SetQuitGuard(const void* owner, QuitGuard guard);
void ClearQuitGuard(const void* owner);  // only the guard `owner` installed
void RequestQuit(QuitReason reason = QuitReason::Program);
bool IsQuitRequested();
void ClearQuitRequest();  // tests, and a cancelled quit

// Ticks: milliseconds of a monotonic clock since the program started.
int64_t TicksMs();

// A seedable random source. The same seed gives the same numbers on every machine.
class RandomSource {
 public:
  RandomSource();  // seeded from the operating system
  explicit RandomSource(uint64_t seed);

  void Seed(uint64_t seed);
  uint32_t NextU32();                                   // all 32 bits
  int Next();                                           // 0 .. 2^31-1
  int Range(int minInclusive, int maxExclusive);        // max <= min gives min
  float Range(float minInclusive, float maxInclusive);  // both ends can come out
  float Value();                                        // 0.0 .. 1.0, both included

 private:
  uint64_t s_[4];
};

// The game's one shared source of random numbers (thread-safe).
class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();
  static int Next();  // 0 .. 2^31-1
};

}  // namespace plat
