// A small HTTP/1.1 server on 127.0.0.1 for the client tests: a random free port, one thread per
// connection, every answer closes its connection. A handler decides each answer; a "silent"
// answer keeps the connection open and never says anything, until the server stops.
// With Tls::SelfSigned it speaks HTTPS with a certificate for 127.0.0.1 that no one trusts unless
// given CertificatePem().
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/http.h"

namespace xqtest {

struct TestRequest {
  std::string method, path, body;
  plat::HttpFields headers;
  std::string Header(std::string_view name) const;  // "" when absent
};

struct TestReply {
  int status = 200;
  plat::HttpFields headers;
  std::string body;
  bool silent = false;
  // After the body, this many bytes of 'z' in 64 KiB pieces (an answer too large to build).
  std::size_t filler = 0;
  // Without Content-Length the answer's end is the connection's end.
  bool sendLength = true;
};

// The fields of a form-encoded body, decoded ('+' a blank, %XX a byte).
std::map<std::string, std::string> FormFields(const std::string& body);

class LoopbackServer {
 public:
  using Handler = std::function<TestReply(const TestRequest&)>;
  enum class Tls { None, SelfSigned };

  explicit LoopbackServer(Handler handler, Tls tls = Tls::None);
  ~LoopbackServer();

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  int Requests() const { return requests_; }  // requests that reached the handler
  const std::string& CertificatePem() const { return certificatePem_; }  // Tls::SelfSigned
  std::vector<TestRequest> Received() const;

  // A port on 127.0.0.1 where nothing listens (bound, then closed).
  static int UnusedPort();

 private:
  void AcceptLoop();
  void Serve(int fd);

  Handler handler_;
  Tls tls_;
  void* sslCtx_ = nullptr;
  std::string certificatePem_;
  int listenFd_ = -1;
  int wake_[2] = {-1, -1};  // written once to stop every thread
  int port_ = 0;
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::vector<TestRequest> received_;
  std::vector<std::thread> threads_;
  std::thread acceptThread_;
};

}  // namespace xqtest
