// One engine program run as a child process and spoken to over its standard input and output
// (the UCI lines of the command-line engine).
#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

namespace match {

class EngineProcess {
 public:
  EngineProcess() = default;
  ~EngineProcess();  // ends the program ("quit", then waits)
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;

  // Starts the program; false if it cannot be run.
  bool Start(const std::string& path);
  void Send(std::string_view line);
  // The next whole line of its output, without the newline; false once timeoutMs have passed
  // without one or the program has ended.
  bool ReadLine(std::string* line, int timeoutMs);

  // "position ...", then "go <args>", then waits for "bestmove". Past capMs it sends "stop"
  // once (an engine without a bound of its own is made to answer); gives up graceMs after
  // that. Returns the move text ("(none)" included), empty when no answer came; *ms is the
  // time from "go" to the answer.
  std::string Go(const std::string& position, const std::string& goArgs, int capMs, int graceMs,
                 double* ms, bool* stopped);

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  std::string buffer_;
};

}  // namespace match
