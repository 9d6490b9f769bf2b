// The real `xiangqi` program run from a test: a case's own folder with an empty data folder, the
// headless scripted run's arguments, a child process whose terminal output goes to a file, and
// that output read back (header only; the suites that use it name the program's path).
//
//   Index
//     Folders        CaseFolder: the case's own scratch folder; FreshDataFolder: an empty
//                    folder/data, as a new player's
//     Arguments      ScriptArgs: --headless (--verbose) --script --data-dir --scene
//     Processes      Start: the program in a child, its stdout and stderr to a file, under a
//                    umask; Wait: its exit status; Run: both, and the output read back
//     Output         ReadAll: a file's bytes; Tail: the end of a long output, for a failure's
//                    message
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace program_run {

namespace fs = std::filesystem;

// The running case's own folder under the test temp folder: `prefix`, the case's name and the
// process id, so cases and parallel runs never share one. Nothing is made yet.
inline fs::path CaseFolder(const std::string& prefix) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = info ? info->name() : "";
  return fs::path(testing::TempDir()) / (prefix + "_" + name + "_" + std::to_string(getpid()));
}

// folder/data empty, as a new player's: whatever the folder held before is gone.
inline void FreshDataFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
}

// The arguments of a headless run of `script` on the data folder `data`, from `scene`; with
// `verbose` the log goes to the terminal too.
inline std::vector<std::string> ScriptArgs(const fs::path& script, const fs::path& data,
                                           const std::string& scene = "Scenes/MenuScene",
                                           bool verbose = true) {
  std::vector<std::string> args = {"--headless"};
  if (verbose) args.push_back("--verbose");
  for (const std::string& a : {std::string("--script"), script.string(), std::string("--data-dir"),
                               data.string(), std::string("--scene"), scene})
    args.push_back(a);
  return args;
}

// All of a file's bytes; empty if it cannot be read.
inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The last `size` characters of a long output: enough of a failed run's log for its message.
inline std::string Tail(const std::string& out, size_t size = 4000) {
  return out.substr(out.size() > size ? out.size() - size : 0);
}

// Starts `program` with `args` in a child process whose stdout and stderr go to the file `out`
// and whose umask is `mask`; the child's id. The child inherits the test's environment.
inline pid_t Start(const std::string& program, const std::vector<std::string>& args,
                   const fs::path& out, mode_t mask = 022) {
  const pid_t pid = fork();
  if (pid < 0) ADD_FAILURE() << "cannot start " << program;
  if (pid != 0) return pid;
  ::umask(mask);
  const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(fd, 1);
  ::dup2(fd, 2);
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  _exit(127);
}

// Waits for the child `pid` to end: its exit status, or 128 and the signal that ended it (-1
// for a child that never started).
inline int Wait(pid_t pid) {
  if (pid < 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A whole run of `program` with `args`, its output kept in the file `out`: the exit status, and
// the output in `*output` when asked.
inline int Run(const std::string& program, const std::vector<std::string>& args,
               const fs::path& out, std::string* output = nullptr, mode_t mask = 022) {
  const int status = Wait(Start(program, args, out, mask));
  if (output) *output = ReadAll(out);
  return status;
}

}  // namespace program_run
