/*
 * Listens on a loopback port and answers through a handler supplied by the test. The constructor
 * starts one accept thread, which gives each connection a thread of its own; that thread does the
 * TLS handshake if there is one, reads one request, records and counts it, then calls the handler
 * and writes its reply. Handlers therefore run off the test's thread and can overlap. The mutex
 * guards the recorded requests and the thread list, and a pipe that becomes readable at shutdown
 * wakes the accept loop and the plain reads.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace xqtest {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Equal lengths are checked first because the loop indexes both strings by the size of `a`. The
  // casts below matter too: tolower is undefined for negative char values.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Waits until `fd` is readable; false when the server is stopping.
bool WaitReadable(int fd, int wakeFd) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  for (;;) {
    int n = poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    // The wake pipe is looked at first, so a stop wins even when data is waiting as well.
    if (n < 0 || (fds[1].revents & POLLIN)) return false;
    // Accepts any event, not just POLLIN: after a hang-up or an error the caller's accept or recv
    // returns at once and reports it.
    if (fds[0].revents) return true;
  }
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    // Other codes the tests use, such as 307 and 308, get this filler; the number is what counts
    // to a client.
    default:
      return "Status";
  }
}

// A throw-away key and certificate for the address 127.0.0.1 only, signed by itself; its PEM
// text goes to `pem` so a test can choose to trust it.
SSL_CTX* MakeSelfSignedContext(std::string& pem) {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  X509* cert = X509_new();
  // The field counts from zero, so 2 means X.509 version 3, the one that allows the extension
  // added below.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from an hour ago to an hour ahead, which leaves room for small clock differences.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX v3;
  X509V3_set_ctx_nodb(&v3);
  X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
  if (X509_EXTENSION* san =
          X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1")) {
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
  }
  // Signed last, since the signature covers the fields set above; a later change would make it
  // invalid.
  X509_sign(cert, key, EVP_sha256());
  if (BIO* bio = BIO_new(BIO_s_mem())) {
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own memory, so the text is copied before the BIO is freed.
    pem.assign(data, static_cast<size_t>(n));
    BIO_free(bio);
  }
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(ctx, cert);
  SSL_CTX_use_PrivateKey(ctx, key);
  // The context holds its own references to certificate and key, so these two can go. The context
  // itself passes to the caller, and the server's destructor frees it.
  X509_free(cert);
  EVP_PKEY_free(key);
  return ctx;
}

}  // namespace

std::map<std::string, std::string> FormFields(const std::string& body) {
  auto decode = [](const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      // Needs two more characters after the %, so a cut-off "%4" at the end is kept as it stands.
      if (s[i] == '%' && i + 2 < s.size()) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i] == '+' ? ' ' : s[i];
      }
    }
    return out;
  };
  std::map<std::string, std::string> fields;
  size_t start = 0;
  // Splits before decoding, so an encoded & or = stays inside its value. For "a=1&b=2" the pairs
  // start at 0 and 4, then start becomes 8, past the size of 7. An empty body takes one pass and
  // yields nothing, as a part without = is skipped. A repeated name keeps its last value.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t eq = pair.find('=');
    if (eq != std::string::npos) fields[decode(pair.substr(0, eq))] = decode(pair.substr(eq + 1));
    start = end + 1;
  }
  return fields;
}

std::string TestRequest::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (EqualsNoCase(k, name)) return v;
  return "";
}

LoopbackServer::LoopbackServer(Handler handler, Tls tls) : handler_(std::move(handler)), tls_(tls) {
  if (tls_ == Tls::SelfSigned) {
    sslCtx_ = MakeSelfSignedContext(certificatePem_);
    // OpenSSL writes to the socket itself; a client that hangs up on it (a refused name) must
    // not end the test program with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
  }
  if (pipe(wake_) != 0) throw std::runtime_error("pipe");
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one; getsockname below reads back which it was.
  addr.sin_port = 0;
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 16) != 0)
    throw std::runtime_error("bind/listen on 127.0.0.1");
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because the loop uses the pipe and the listening socket. Clients may connect
  // even before it runs, since the socket is already listening.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  // Nobody reads this byte, so the pipe stays readable and wakes all who poll it, now or later.
  char c = 1;
  (void)!write(wake_[1], &c, 1);
  // Joined first: only the accept thread adds to threads_, so after this the list can be walked
  // without the lock.
  acceptThread_.join();
  for (auto& t : threads_) t.join();
  close(listenFd_);
  close(wake_[0]);
  close(wake_[1]);
  if (sslCtx_) SSL_CTX_free(static_cast<SSL_CTX*>(sslCtx_));
}

std::string LoopbackServer::Url(const std::string& path) const {
  return std::string(tls_ == Tls::SelfSigned ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<TestRequest> LoopbackServer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

int LoopbackServer::UnusedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // The socket never listened, so a connection to this port is refused; the number stays in addr
  // after the close.
  close(fd);
  return ntohs(addr.sin_port);
}

void LoopbackServer::AcceptLoop() {
  while (WaitReadable(listenFd_, wake_[0])) {
    int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // The descriptor is closed here and not in Serve, so Serve's early returns need no close of
    // their own.
    threads_.emplace_back([this, fd] {
      Serve(fd);
      close(fd);
    });
  }
}

void LoopbackServer::Serve(int fd) {
  SSL* ssl = nullptr;
  if (sslCtx_) {
    ssl = SSL_new(static_cast<SSL_CTX*>(sslCtx_));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {  // the client refused our certificate: the expected end
      SSL_free(ssl);
      return;
    }
  }
  auto readSome = [&](char* buf, size_t n) -> ssize_t {
    if (ssl) return SSL_read(ssl, buf, static_cast<int>(n));
    if (!WaitReadable(fd, wake_[0])) return -1;
    return recv(fd, buf, n, 0);
  };
  auto writeAll = [&](const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
      ssize_t n = ssl ? SSL_write(ssl, data.data() + off, static_cast<int>(data.size() - off))
                      : send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
      // Also what happens when a client stops at its size limit; MSG_NOSIGNAL turns the broken
      // connection into an error return instead of a signal.
      if (n <= 0) return false;  // the client hung up
      off += static_cast<size_t>(n);
    }
    return true;
  };

  // Read the head, then as much body as Content-Length says.
  std::string data;
  char buf[4096];
  size_t headEnd;
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = readSome(buf, sizeof buf);
    if (n <= 0) {
      if (ssl) SSL_free(ssl);
      return;
    }
    data.append(buf, static_cast<size_t>(n));
  }
  TestRequest req;
  std::string head = data.substr(0, headEnd);
  size_t lineEnd = head.find("\r\n");
  std::string first = head.substr(0, lineEnd);
  // For "GET /hello HTTP/1.1" the blanks are at 3 and 10, so the path is the 6 characters from 4.
  size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
  req.method = first.substr(0, sp1);
  req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
  // pos stands on the CRLF before a line, hence the + 2. The last line has no CRLF after it, so
  // end becomes npos and the loop stops.
  for (size_t pos = lineEnd; pos != std::string::npos && pos < head.size();) {
    size_t start = pos + 2;
    size_t end = head.find("\r\n", start);
    std::string line =
        head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t colon = line.find(':'); colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      req.headers.emplace_back(line.substr(0, colon), value);
    }
    pos = end;
  }
  // A missing header reads as "", which gives 0: no body is waited for.
  size_t want = std::strtoul(req.Header("Content-Length").c_str(), nullptr, 10);
  // The last read may have brought part of the body along with the head; that part is kept and
  // only the rest is read.
  req.body = data.substr(headEnd + 4);
  while (req.body.size() < want) {
    ssize_t n = readSome(buf, sizeof buf);
    if (n <= 0) break;
    req.body.append(buf, static_cast<size_t>(n));
  }
  {
    // Released before the handler runs, so a handler may call Received() without a deadlock.
    std::lock_guard lock(mutex_);
    received_.push_back(req);
  }
  // Raised before the handler is called, so a test can watch Requests() to learn that even a
  // silent request has arrived.
  ++requests_;
  TestReply reply = handler_(req);
  if (reply.silent) {
    char c;
    while (readSome(&c, 1) > 0) {
    }  // until the client gives up or the server stops
  } else {
    std::string out =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
    if (reply.sendLength)
      out += "Content-Length: " + std::to_string(reply.body.size() + reply.filler) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    bool sent = writeAll(out);
    const std::string piece(64 << 10, 'z');
    // 2 MiB goes out as 32 pieces of 64 KiB. The first failed write ends the loop, so a client
    // that hangs up early doesn't cost the whole length.
    for (std::size_t left = reply.filler; sent && left > 0;) {
      const std::size_t n = std::min(left, piece.size());
      sent = writeAll(piece.substr(0, n));
      left -= n;
    }
  }
  if (ssl) {
    // Tells the client that the stream ended on purpose, which matters when no Content-Length
    // marks the end of the body.
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
}

}  // namespace xqtest
