#include "tools/match/engine_process.h"

#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace match {

namespace {

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

EngineProcess::~EngineProcess() {
  if (pid_ <= 0) return;
  Send("quit");
  close(toChild_);
  close(fromChild_);
  int status = 0;
  waitpid(pid_, &status, 0);
}

bool EngineProcess::Start(const std::string& path) {
  int in[2], out[2];
  if (pipe(in) != 0) return false;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  fcntl(in[1], F_SETFD, FD_CLOEXEC);
  fcntl(out[0], F_SETFD, FD_CLOEXEC);
  pid_ = pid;
  toChild_ = in[1];
  fromChild_ = out[0];
  return true;
}

void EngineProcess::Send(std::string_view line) {
  if (toChild_ < 0) return;
  std::string text(line);
  text += '\n';
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(toChild_, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

bool EngineProcess::ReadLine(std::string* line, int timeoutMs) {
  const int64_t deadline = NowMs() + timeoutMs;
  for (;;) {
    const size_t eol = buffer_.find('\n');
    if (eol != std::string::npos) {
      *line = buffer_.substr(0, eol);
      buffer_.erase(0, eol + 1);
      return true;
    }
    const int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd p{fromChild_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(fromChild_, chunk, sizeof(chunk));
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

std::string EngineProcess::Go(const std::string& position, const std::string& goArgs, int capMs,
                              int graceMs, double* ms, bool* stopped) {
  Send(position);
  const auto start = std::chrono::steady_clock::now();
  Send("go " + goArgs);
  *stopped = false;
  int64_t deadline = NowMs() + capMs;
  for (;;) {
    std::string line;
    const int64_t left = deadline - NowMs();
    if (left > 0 && ReadLine(&line, static_cast<int>(left))) {
      if (line.rfind("bestmove ", 0) == 0) {
        *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
        std::string move = line.substr(9);
        move = move.substr(0, move.find(' '));
        // A round trip before the next command: whatever else the program still prints for
        // this search is read here, not taken for the answer to the next one.
        Send("isready");
        while (ReadLine(&line, graceMs) && line != "readyok") {
        }
        return move;
      }
      continue;
    }
    if (*stopped) return {};
    *stopped = true;
    Send("stop");
    deadline = NowMs() + graceMs;
  }
}

}  // namespace match
