// The HTTP client's reading of an answer: status line, header lines, body (chunked, compressed,
// redirected, cut short). A server of the run's own on the loopback interface answers every
// connection with the input; the client reaches it as its proxy, so redirects to any host come
// back to it too. The request completes (whatever the answer), a status of 400 or above is a
// protocol error, header names come without their line ends and values without the blanks
// around them, and a "Date" header goes through the web-time step's date reader.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "data/timer_tools.h"
#include "platform/services/http.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::mutex g_mutex;
std::string g_answer;  // what the server sends on each connection

void Serve(int listener) {
  for (;;) {
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) continue;
    timeval wait{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    // The request's head; a GET or a CONNECT has no body.
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    std::string answer;
    {
      std::lock_guard lock(g_mutex);
      answer = g_answer;
    }
    size_t sent = 0;
    while (sent < answer.size()) {
      const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
  }
}

int StartServer() {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  XQ_FUZZ_CHECK(listener >= 0, "socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  XQ_FUZZ_CHECK(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0, "bind");
  XQ_FUZZ_CHECK(::listen(listener, 64) == 0, "listen");
  socklen_t length = sizeof(addr);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length);
  std::thread(Serve, listener).detach();
  return ntohs(addr.sin_port);
}

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool LineEnd(char c) {
  return c == '\r' || c == '\n';
}

plat::HttpClient* g_client = nullptr;
// XQ_FUZZ_HTTP_FRESH=1: a new client (so a new libcurl handle) for every input, to look past
// faults that only a reused handle shows.
bool g_fresh = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xq_fuzz::QuietLog();
  ::setenv("TZ", "UTC", 1);
  const std::string proxy = "http://127.0.0.1:" + std::to_string(StartServer());
  ::setenv("http_proxy", proxy.c_str(), 1);
  ::setenv("https_proxy", proxy.c_str(), 1);
  ::unsetenv("no_proxy");
  ::unsetenv("NO_PROXY");
  ::unsetenv("all_proxy");
  ::unsetenv("ALL_PROXY");
  g_fresh = std::getenv("XQ_FUZZ_HTTP_FRESH") != nullptr;
  g_client = new plat::HttpClient(1);  // lives until exit: its worker may still be in a request
  // One answer first, so that every input meets a worker that has served a request before, as
  // the game's workers do.
  g_answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
  g_client->Get("http://time.xq-fuzz.invalid/warm-up").Wait();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::lock_guard lock(g_mutex);
    g_answer.assign(reinterpret_cast<const char*>(data), size);
  }
  std::unique_ptr<plat::HttpClient> fresh;
  if (g_fresh) fresh = std::make_unique<plat::HttpClient>(1);
  plat::HttpClient& client = fresh ? *fresh : *g_client;
  plat::HttpOptions options;
  options.timeoutSeconds = 5;
  plat::HttpRequest request = client.Get("http://time.xq-fuzz.invalid/now", options);
  request.Wait();
  const plat::HttpResponse& r = request.Response();
  XQ_FUZZ_CHECK(r.result != plat::HttpResult::InProgress, "");
  if (r.result == plat::HttpResult::ProtocolError) XQ_FUZZ_CHECK(r.status >= 400, r.errorText);
  if (r.result == plat::HttpResult::Success) XQ_FUZZ_CHECK(r.status < 400, r.errorText);
  for (const auto& [name, value] : r.headers) {
    // Names are kept as sent, but never with the line's end.
    XQ_FUZZ_CHECK(name.empty() || !LineEnd(name.back()), name);
    XQ_FUZZ_CHECK(
        value.empty() || (value.front() != ' ' && value.front() != '\t' && !Blank(value.back())),
        value);
  }
  if (std::optional<std::string> date = r.Header("date")) TimerTools::FormattingGMT(*date);
  return 0;
}
