#include "platform/services/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/base/log.h"
#include "platform/services/http_internal.h"

namespace plat {

using http_detail::EqualsNoCase;
using http_detail::Failure;

struct HttpRequest::State {
  // What to send (read-only once queued)
  std::string url;
  bool post = false;
  std::string postBody;
  HttpOptions options;

  // Completion: `response` is written once, before `done` is set.
  HttpResponse response;
  std::atomic<bool> done{false};
  std::atomic<bool> abort{false};
  std::mutex mutex;  // with `cv` for Wait(); also guards `wake`
  std::condition_variable cv;
  CURLM* wake = nullptr;  // the multi handle running this request, to interrupt its wait
};

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// What one transfer collects, and why it stopped early when it did. libcurl calls both
// callbacks on the worker that runs the transfer.
struct Transfer {
  HttpResponse* response;
  std::size_t maxBody;
  bool headersOnly;
  bool secure;  // an https address was reached: no plain http from here on
  // A form post may be redirected only on its own host: its body must not reach another.
  bool post = false;
  bool follow = true;    // redirects are followed at all
  std::string url = {};  // the address being asked, followed through each redirect

  std::size_t headerBytes = 0;
  long answerStatus = 0;      // of the answer whose headers are arriving
  std::string location = {};  // its Location header
  bool tooLarge = false;
  bool insecureRedirect = false;
  bool crossHostPost = false;
  bool stoppedAtBody = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->headersOnly) {
    t->stoppedAtBody = true;
    return 0;  // ends the transfer: the headers are in
  }
  std::string& body = t->response->body;
  if (n > t->maxBody - body.size()) {
    t->tooLarge = true;
    return 0;
  }
  body.append(data, n);
  return n;
}

// `location` read against the address it answered; "" when either cannot be read.
std::string ResolveAddress(const std::string& base, const std::string& location) {
  CURLU* u = curl_url();
  std::string out;
  char* text = nullptr;
  if (u && curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_URL, &text, 0) == CURLUE_OK)
    out = text;
  curl_free(text);
  curl_url_cleanup(u);
  return out;
}

// Host and port (the scheme's default when none is written), lower-cased: two addresses with
// the same origin here are the same server, whichever of http and https reaches it.
std::string Origin(const std::string& url) {
  CURLU* u = curl_url();
  std::string out;
  char* host = nullptr;
  char* port = nullptr;
  if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    out = std::string(host) + ":" + port;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(u);
  return out;
}

bool IsFollowedRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Header lines arrive one at a time; a status line starts a new answer (after a redirect or a
// "100 Continue"), so only the final answer's headers are kept. The blank line that ends an
// answer's headers comes before libcurl follows its redirect, so a step down from https to
// plain http is refused there, before anything is sent.
// False when the transfer must stop here.
bool ReadHeaderLine(Transfer* t, std::string_view line) {
  HttpFields& headers = t->response->headers;
  t->headerBytes += line.size();
  if (t->headerBytes > kHttpHeaderLimit) {
    t->tooLarge = true;
    return false;
  }
  if (line.rfind("HTTP/", 0) == 0) {
    headers.clear();
    t->location.clear();
    t->answerStatus = 0;
    if (size_t sp = line.find(' '); sp != std::string_view::npos)
      for (size_t i = sp + 1;
           i < line.size() && i < sp + 4 && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
        t->answerStatus = t->answerStatus * 10 + (line[i] - '0');
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                         std::string(Trim(line.substr(colon + 1))));
    if (EqualsNoCase(headers.back().first, "location")) t->location = headers.back().second;
  } else if (t->follow && Trim(line).empty() && IsFollowedRedirect(t->answerStatus) &&
             !t->location.empty()) {
    // A relative address keeps the scheme it came from; only an absolute one can change it.
    if (StartsWithNoCase(t->location, "https:")) {
      t->secure = true;
    } else if (t->secure && StartsWithNoCase(t->location, "http:")) {
      t->insecureRedirect = true;
      return false;
    }
    if (t->post) {
      std::string next = ResolveAddress(t->url, t->location);
      if (next.empty() || Origin(next) != Origin(t->url)) {
        t->crossHostPost = true;
        return false;
      }
      t->url = std::move(next);
    }
  }
  return true;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  return ReadHeaderLine(static_cast<Transfer*>(user), std::string_view(data, n)) ? n : 0;
}

HttpError Classify(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::Timeout;
    case CURLE_COULDNT_CONNECT:
      return HttpError::Connect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpError::Resolve;
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpError::Aborted;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpError::BadUrl;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return HttpError::Tls;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpError::TooLarge;
    default:
      return HttpError::Other;
  }
}

void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpFields ReadResponseHeaders(std::string_view text) {
  HttpResponse response;
  Transfer t{.response = &response, .maxBody = 0, .headersOnly = true, .secure = false};
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    if (!ReadHeaderLine(&t, text.substr(0, length))) break;
    text.remove_prefix(length);
  }
  return response.headers;
}

// HttpRequest -----------------------------------------------------------------------------------

bool HttpRequest::IsDone() const {
  return !state_ || state_->done.load(std::memory_order_acquire);
}

void HttpRequest::Wait() const {
  if (!state_) return;
  std::unique_lock lock(state_->mutex);
  state_->cv.wait(lock, [&] { return state_->done.load(); });
}

const HttpResponse& HttpRequest::Response() const {
  static const HttpResponse kEmpty = Failure(HttpError::BadUrl, "empty request");
  static const HttpResponse kRunning;
  if (!state_) return kEmpty;
  return IsDone() ? state_->response : kRunning;
}

void HttpRequest::Abort() {
  if (!state_) return;
  std::lock_guard lock(state_->mutex);
  state_->abort = true;
  if (state_->wake) curl_multi_wakeup(state_->wake);
}

// HttpClient ------------------------------------------------------------------------------------

struct HttpClient::Impl {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::shared_ptr<HttpRequest::State>> queue;
  std::vector<std::shared_ptr<HttpRequest::State>> running;
  std::vector<std::thread> workers;
  Dispatcher dispatcher;
  bool stopping = false;

  void Complete(const std::shared_ptr<HttpRequest::State>& s, HttpResponse response,
                bool runCallback) {
    {
      std::lock_guard lock(s->mutex);
      s->response = std::move(response);
    }
    Dispatcher d;
    if (runCallback && s->options.onDone) {
      std::lock_guard lock(mutex);
      d = dispatcher;
    }
    // A dispatched callback is handed over before the handle says done, so whoever sees the
    // request done (a background step, Wait) finds its callback already queued.
    if (d) d([s] { s->options.onDone(s->response); });
    {
      std::lock_guard lock(s->mutex);
      s->done.store(true, std::memory_order_release);
    }
    s->cv.notify_all();
    if (runCallback && s->options.onDone && !d) s->options.onDone(s->response);
  }

  void Enqueue(const std::shared_ptr<HttpRequest::State>& s) {
    {
      std::lock_guard lock(mutex);
      if (!stopping) {
        queue.push_back(s);
        cv.notify_one();
        return;
      }
    }
    Complete(s, Failure(HttpError::Aborted, "the HTTP client is shut down"), true);
  }

  void WorkerLoop() {
    CURLM* multi = curl_multi_init();
    for (;;) {
      std::shared_ptr<HttpRequest::State> s;
      {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return stopping || !queue.empty(); });
        if (stopping) break;
        s = queue.front();
        queue.pop_front();
        running.push_back(s);
      }
      // A fresh easy handle for every request: libcurl 7.88 reads freed memory when a handle
      // that was reset after one answer meets an interim "100 Continue" with a folded header
      // line. Connections are still reused, as the multi handle keeps them.
      CURL* easy = curl_easy_init();
      HttpResponse response = Perform(easy, multi, *s);
      if (easy) curl_easy_cleanup(easy);
      bool stopped;
      {
        std::lock_guard lock(mutex);
        std::erase(running, s);
        stopped = stopping;
      }
      Complete(s, std::move(response), !stopped);
    }
    curl_multi_cleanup(multi);
  }

  HttpResponse Perform(CURL* easy, CURLM* multi, HttpRequest::State& s) {
    if (!easy || !multi) return Failure(HttpError::Other, "libcurl could not start");
    HttpResponse r;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, s.options.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);  // libcurl's defaults, never turned off
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "xiangqi/1.0");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    Transfer transfer{.response = &r,
                      .maxBody = s.options.maxBodyBytes,
                      .headersOnly = s.options.headersOnly,
                      .secure = StartsWithNoCase(s.url, "https:"),
                      .post = s.post,
                      .follow = s.options.followRedirects,
                      .url = s.url};
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    // A length announced past the limit is refused before any of the body is read.
    if (!s.options.headersOnly)
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(std::min<std::size_t>(
                           s.options.maxBodyBytes, std::numeric_limits<curl_off_t>::max())));
    if (!s.options.trustedCertificates.empty()) {
      curl_blob ca{s.options.trustedCertificates.data(), s.options.trustedCertificates.size(),
                   CURL_BLOB_COPY};
      curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &ca);
    }
    if (s.options.timeoutSeconds > 0)
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                       std::max(1L, static_cast<long>(s.options.timeoutSeconds * 1000.0)));
    if (s.post) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(s.postBody.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, s.postBody.c_str());
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : s.options.headers)
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    {
      std::lock_guard lock(s.mutex);
      s.wake = multi;
    }
    curl_multi_add_handle(multi, easy);
    CURLcode code = CURLE_OK;
    bool finished = false;
    while (!finished && !s.abort) {
      int active = 0;
      if (curl_multi_perform(multi, &active) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
        break;
      }
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE) {
          code = msg->data.result;
          finished = true;
        }
      }
      if (!finished) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    curl_multi_remove_handle(multi, easy);
    {
      std::lock_guard lock(s.mutex);
      s.wake = nullptr;
    }
    curl_slist_free_all(headers);

    if (!finished && s.abort) return Failure(HttpError::Aborted, "the request was aborted");
    if (transfer.insecureRedirect)
      return Failure(HttpError::Redirect, "refused a redirect from https to plain http");
    if (transfer.crossHostPost)
      return Failure(HttpError::Redirect, "refused to send a form to another host (HTTP " +
                                              std::to_string(transfer.answerStatus) + ")");
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      return Failure(
          HttpError::TooLarge,
          transfer.headerBytes > kHttpHeaderLimit
              ? "the answer's headers passed " + std::to_string(kHttpHeaderLimit) + " bytes"
              : "the answer's body passed " + std::to_string(s.options.maxBodyBytes) + " bytes");
    if (transfer.stoppedAtBody) {
      r.body.clear();
      code = CURLE_OK;
    }
    if (code != CURLE_OK) {
      std::string text = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
      return Failure(Classify(code), text);
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (!s.options.followRedirects && r.status >= 300 && r.status < 400) {
      HttpResponse refused = Failure(HttpError::Redirect,
                                     "refused a redirect (HTTP " + std::to_string(r.status) + ")");
      refused.status = r.status;
      return refused;
    }
    if (r.status >= 400) {
      r.result = HttpResult::ProtocolError;
      r.error = HttpError::None;
      r.errorText = "HTTP " + std::to_string(r.status);
    } else {
      r.result = HttpResult::Success;
    }
    return r;
  }

  void Shutdown() {
    std::deque<std::shared_ptr<HttpRequest::State>> waiting;
    {
      std::lock_guard lock(mutex);
      if (stopping && workers.empty()) return;
      stopping = true;
      waiting.swap(queue);
      for (auto& s : running) {
        std::lock_guard sl(s->mutex);
        s->abort = true;
        if (s->wake) curl_multi_wakeup(s->wake);
      }
    }
    cv.notify_all();
    // The game is ending: handles complete, but no callback runs any more.
    for (auto& s : waiting)
      Complete(s, Failure(HttpError::Aborted, "the HTTP client is shut down"), false);
    for (auto& t : workers)
      if (t.joinable()) t.join();
    workers.clear();
  }
};

HttpClient::HttpClient(int workers) : impl_(std::make_unique<Impl>()) {
  GlobalInitOnce();
  for (int i = 0; i < std::max(1, workers); ++i)
    impl_->workers.emplace_back([this] { impl_->WorkerLoop(); });
}

HttpClient::~HttpClient() {
  impl_->Shutdown();
}

HttpRequest HttpClient::Get(std::string url, HttpOptions options) {
  auto s = std::make_shared<HttpRequest::State>();
  s->url = std::move(url);
  s->options = std::move(options);
  impl_->Enqueue(s);
  return HttpRequest(s);
}

HttpRequest HttpClient::PostForm(std::string url, const HttpFields& fields, HttpOptions options) {
  auto s = std::make_shared<HttpRequest::State>();
  s->url = std::move(url);
  s->post = true;
  s->options = std::move(options);
  for (const auto& [name, value] : fields) {
    char* n = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
    char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    if (!s->postBody.empty()) s->postBody += '&';
    s->postBody += std::string(n ? n : "") + "=" + (v ? v : "");
    curl_free(n);
    curl_free(v);
  }
  impl_->Enqueue(s);
  return HttpRequest(s);
}

void HttpClient::SetDispatcher(Dispatcher dispatcher) {
  std::lock_guard lock(impl_->mutex);
  impl_->dispatcher = std::move(dispatcher);
}

void HttpClient::Shutdown() {
  impl_->Shutdown();
}

namespace {

std::mutex gSharedMutex;
HttpClient* gShared = nullptr;

void ShutdownSharedAtExit() {
  HttpClient::ShutdownShared();
}

}  // namespace

HttpClient& HttpClient::Shared() {
  std::lock_guard lock(gSharedMutex);
  if (!gShared) {
    // Shut down by an exit handler, not a static destructor, so the log still works then.
    RemoveLogListener(AddLogListener([](const LogLine&) {}));
    gShared = new HttpClient(2);
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(ShutdownSharedAtExit); });
  }
  return *gShared;
}

void HttpClient::ShutdownShared() {
  std::lock_guard lock(gSharedMutex);
  if (!gShared) return;
  gShared->Shutdown();
  delete gShared;
  gShared = nullptr;
}

}  // namespace plat
