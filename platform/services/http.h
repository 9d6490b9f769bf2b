// HTTP client on libcurl: GET (status, response headers, body) and form-encoded POST, run off
// the main thread by a small pool of workers.
//
//   Index
//     HttpResponse   what came back (or why nothing did)
//     HttpRequest    the handle of one running request: IsDone(), Response(), Abort()
//     HttpOptions    time-out, extra request headers, completion callback
//     HttpClient     the worker pool; HttpClient::Shared() is the game's
//
//   plat::HttpRequest req = plat::HttpClient::Shared().Get("https://example.org/");
//   ... co_await anything with IsDone(), or poll once per frame ...
//   if (req.Response().ok()) if (auto date = req.Response().Header("date")) ...
//
// Rules:
// - Nothing throws. Refused connections, time-outs, unknown hosts and aborts come back as a
//   ConnectionError with a reason; an answer with status 400 or above is a ProtocolError whose
//   body and headers are kept.
// - Only http and https. HTTPS verifies the server's certificate and name (never turned off).
//   Redirects are followed (at most 10, http and https only); once a request has reached an
//   https address it never follows a redirect to plain http (a Redirect error, refused before
//   anything goes out over plain http). A form post follows a redirect only on its own host
//   and port, so its body never reaches another server. A request that carries personal data
//   sets followRedirects = false: any redirect is then a Redirect error naming the status,
//   and nothing is sent again.
// - Every answer is held to a size: at most maxBodyBytes of body (8 MiB unless the request asks
//   otherwise) and 256 KiB of headers. Past either the transfer stops at once and the request
//   fails as a ConnectionError (TooLarge) with no body. A request that wants only the status
//   and headers (headersOnly) stops at the first byte of the body and succeeds without it.
// - The completion callback runs on a worker thread unless the client has a dispatcher, which
//   then receives it (the game gives the main-thread queue, so callbacks run on the main thread)
//   before the handle reports done.
// - Destroying the client (or Shutdown) aborts what is still running, completes every handle,
//   and joins its threads. Handles stay valid after the client is gone.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError };
enum class HttpError {
  None,
  Timeout,
  Connect,
  Resolve,
  Aborted,
  BadUrl,
  Tls,
  TooLarge,  // the body or the headers passed their limit
  Redirect,  // a redirect refused: https to plain http, a form to another host, or any at all
             // for a request that follows none
  Other
};

inline constexpr std::size_t kHttpDefaultBodyLimit = std::size_t{8} << 20;
inline constexpr std::size_t kHttpHeaderLimit = std::size_t{256} << 10;

struct HttpResponse {
  HttpResult result = HttpResult::InProgress;
  HttpError error = HttpError::None;  // what went wrong for a ConnectionError
  std::string errorText;              // readable reason ("" on success)
  long status = 0;                    // HTTP status, 0 when no answer came
  HttpFields headers;                 // of the final answer, in order, names as sent
  std::string body;

  bool ok() const { return result == HttpResult::Success; }
  // Case-insensitive lookup; the first header of that name.
  std::optional<std::string> Header(std::string_view name) const;
};

// The headers the client keeps from `text`, the answers' header lines as a server sends them
// (a status line starts a new answer; only the last answer's headers stay). The client reads
// every answer this way; tools and fuzzers call it on a string.
HttpFields ReadResponseHeaders(std::string_view text);

struct HttpOptions {
  double timeoutSeconds = 0;  // whole request; 0: no limit
  HttpFields headers;         // extra request headers
  // PEM certificates to trust for this request instead of the system's store (a server with a
  // certificate of its own); the name is still checked. Empty: the system's store.
  std::string trustedCertificates;
  std::size_t maxBodyBytes = kHttpDefaultBodyLimit;  // more than this fails as TooLarge
  bool headersOnly = false;     // stop at the body: the status and headers are all that is wanted
  bool followRedirects = true;  // false: a redirect fails the request (personal data)
  std::function<void(const HttpResponse&)> onDone;
};

class HttpRequest {
 public:
  HttpRequest() = default;  // an empty handle is done, with a ConnectionError

  // Progress
  bool IsDone() const;
  void Wait() const;                     // blocks until done (tools and tests; never in a frame)
  const HttpResponse& Response() const;  // valid once IsDone()
  // Stops the request soon; it completes as a ConnectionError (Aborted). No effect once done.
  void Abort();

  struct State;

 private:
  friend class HttpClient;
  explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class HttpClient {
 public:
  using Dispatcher = std::function<void(std::function<void()>)>;

  explicit HttpClient(int workers = 2);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Requests
  HttpRequest Get(std::string url, HttpOptions options = {});
  // Body "a=1&b=x%20y" as application/x-www-form-urlencoded; names and values are escaped.
  HttpRequest PostForm(std::string url, const HttpFields& fields, HttpOptions options = {});

  // Where completion callbacks go (set before the first request); empty: the worker runs them.
  void SetDispatcher(Dispatcher dispatcher);
  // Aborts everything, completes every handle, joins the workers. Later requests fail at once.
  void Shutdown();

  // The game's client, made on first use and shut down at exit (or by ShutdownShared).
  static HttpClient& Shared();
  static void ShutdownShared();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
