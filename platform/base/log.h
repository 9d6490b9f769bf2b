// Logging for the whole program.
//
// Every line goes through one sink. The default sink prints to stderr; the game adds its
// debug console and log file, tests capture lines or silence the ones they provoke.
//
//   plat::Log("RES: missing 'Head/11'");
//   plat::LogWarning(...); plat::LogError(...);
//   plat::ScopedLogCapture capture;   // tests: collect lines instead of printing them
//
// Where the lines go on the desktop:
//   plat::OpenLogFile(DataFolder() + "/xiangqi.log", 1 << 20);  // every line, bounded
//   plat::SetTerminalLevel(plat::LogLevel::Warning);             // stderr: warnings and errors
// The log file and the listeners always see every line, whatever the terminal shows; a sink set
// with SetLogSink (a capture) replaces the terminal and sees every line too.
//
// Bounded files: a write that would take the file past its bound first moves the file to
// path + ".1" (replacing the older one there) and starts it afresh, so at most twice the bound
// lies on disk. A single line longer than the bound is cut to it, between UTF-8 characters.
// The files are the player's alone (0600 whatever the umask, a wider one narrowed), and only a
// regular file is written: a link or a FIFO under the name makes OpenLogFile fail.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

// Writing
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void LogAt(LogLevel level, std::string_view text);

// Sinks. Listeners receive every line in addition to the main sink (thread-safe).
void SetLogSink(LogSink sink);  // empty: back to stderr
int AddLogListener(LogSink listener);
void RemoveLogListener(int id);

// The terminal (the default sink) prints lines at `lowest` and above; Info (everything) until
// changed.
void SetTerminalLevel(LogLevel lowest);
LogLevel TerminalLevel();

// The log file: every line from now on, stamped with the local date and time and its level,
// appended to `path` and kept to `maxBytes` (see the top of this file). False, with a line on
// the terminal, when the file cannot be opened; the log goes on without a file then. A second
// call closes the first file.
bool OpenLogFile(const std::string& path, std::uintmax_t maxBytes);
void CloseLogFile();
std::string LogFilePath();  // "" when none is open

// Appends `text` as it is to a bounded file of its own (opened and closed on each call); false
// when it could not be written.
bool AppendBounded(const std::string& path, std::string_view text, std::uintmax_t maxBytes);

// Collects lines while alive, instead of passing them to the main sink.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  struct State;
  State* state_;
};

}  // namespace plat
