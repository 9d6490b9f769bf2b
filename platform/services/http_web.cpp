// The web build's HTTP client (http.h): the browser's fetch, run on the page's main thread.
//
// The browser already runs every request off the game's frame, so there are no workers; a
// request asked for on another thread is started on the main thread. What differs from the
// desktop's client, and why:
// - https only: the page is served over https, where the browser blocks plain http anyway; a
//   plain http address is refused at once (BadUrl) instead of failing inside the browser.
// - A form POST, and any request that asks to follow none (followRedirects = false: those that
//   carry personal data), follows no redirect at all (fetch's redirect "manual"): a redirect
//   comes back as a Redirect error and nothing is sent again. The browser does not show where a
//   refused redirect pointed, so a form cannot be followed to its own host as the desktop does.
//   Any other GET follows the browser's redirects and is refused (Redirect) when it ended
//   anywhere but https.
// - The same body limit: an announced length past it is refused before the body is read, and a
//   body that grows past it stops the transfer (TooLarge, no body). headersOnly stops at the
//   body. The time-out aborts the fetch (Timeout).
// - The browser decides what a page may read from another site (CORS): a service that does not
//   allow the game's origin fails as a Connect error, and only the headers it exposes are seen.
// emscripten's own fetch library (emscripten_fetch) goes through XMLHttpRequest, which follows
// every redirect and cannot stop at a size, so the browser's fetch is called directly.
#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/log.h"
#include "platform/services/http.h"
#include "platform/services/http_internal.h"

namespace plat {

using http_detail::EqualsNoCase;
using http_detail::Failure;

struct HttpRequest::State {
  // What to send (read-only once started)
  std::string url;
  bool post = false;
  std::string postBody;
  std::string requestHeaders;  // "name: value\r\n" lines
  HttpOptions options;
  int id = 0;
  HttpClient::Impl* client = nullptr;  // cleared when the client goes

  // Completion: `response` is written once, before `done` is set.
  HttpResponse response;
  std::atomic<bool> done{false};
  std::mutex mutex;
  std::condition_variable cv;
};

namespace {

// Form encoding as the desktop's: everything but letters, digits and "-._~" as %XX.
std::string FormEscape(std::string_view s) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Requests the browser is running, by id; main thread only.
std::map<int, std::shared_ptr<HttpRequest::State>>& Running() {
  static std::map<int, std::shared_ptr<HttpRequest::State>> running;
  return running;
}
std::atomic<int> gNextId{1};

}  // namespace

// clang-format off
// The fetch itself. Completion comes back through xq_http_done on the main thread:
// error 0 an answer, 1 time-out, 2 no connection (or refused by CORS), 3 aborted, 4 too large,
// 5 a refused redirect.
EM_JS(void, xq_http_fetch,
      (int id, const char* url, int post, const char* body, const char* headers, double timeoutMs,
       double maxBody, int headersOnly, int follow),
      {
        var CRLF = String.fromCharCode(13, 10);
        var state = {controller : new AbortController(), timedOut : false};
        Module["xqHttp"] = Module["xqHttp"] || {};
        Module["xqHttp"][id] = state;
        var init = {
          method : post ? "POST" : "GET",
          signal : state.controller.signal,
          redirect : follow ? "follow" : "manual",
          credentials : "omit",
          headers : {}
        };
        UTF8ToString(headers).split(CRLF).forEach(function(line) {
          var i = line.indexOf(":");
          if (i > 0) init.headers[line.substring(0, i).trim()] = line.substring(i + 1).trim();
        });
        if (post) {
          init.body = UTF8ToString(body);
          init.headers["Content-Type"] = "application/x-www-form-urlencoded";
        }
        if (timeoutMs > 0) {
          state.timer = setTimeout(function() {
            state.timedOut = true;
            state.controller.abort();
          }, timeoutMs);
        }
        function str(s) {
          var n = lengthBytesUTF8(s) + 1;
          var p = _malloc(n);
          stringToUTF8(s, p, n);
          return p;
        }
        function finish(status, error, text, headerText, bytes) {
          if (state.timer) clearTimeout(state.timer);
          delete Module["xqHttp"][id];
          var p = 0;
          if (bytes && bytes.length) {
            p = _malloc(bytes.length);
            HEAPU8.set(bytes, p);
          }
          _xq_http_done(id, status, error, str(text), str(headerText), p, bytes ? bytes.length : 0);
        }
        function failed(e) {
          if (state.timedOut) return finish(0, 1, "timed out", "", null);
          if (e && e.name == "AbortError") return finish(0, 3, "aborted", "", null);
          finish(0, 2, "no answer: " + (e && e.message ? e.message : e), "", null);
        }
        fetch(UTF8ToString(url), init)
            .then(function(response) {
              if (response.type == "opaqueredirect") {
                return finish(0, 5, "refused a redirect of a request that carries personal data",
                              "", null);
              }
              if (!/^https:/i.test(response.url || "")) {
                return finish(0, 5, "refused a redirect away from https", "", null);
              }
              var headerText = "";
              response.headers.forEach(function(value, name) {
                headerText += name + ": " + value + CRLF;
              });
              var length = Number(response.headers.get("content-length"));
              if (length > maxBody) {
                state.controller.abort();
                return finish(0, 4, "the body is larger than " + maxBody + " bytes", "", null);
              }
              if (headersOnly || !response.body) {
                if (response.body) response.body.cancel().catch(function() {});
                return finish(response.status, 0, "", headerText, null);
              }
              var reader = response.body.getReader();
              var parts = [];
              var total = 0;
              function pump() {
                return reader.read().then(function(r) {
                  if (r.done) {
                    var all = new Uint8Array(total);
                    var at = 0;
                    parts.forEach(function(part) {
                      all.set(part, at);
                      at += part.length;
                    });
                    return finish(response.status, 0, "", headerText, all);
                  }
                  total += r.value.length;
                  if (total > maxBody) {
                    state.controller.abort();
                    return finish(0, 4, "the body is larger than " + maxBody + " bytes", "", null);
                  }
                  parts.push(r.value);
                  return pump();
                });
              }
              return pump();
            })
            .catch(failed);
      });

EM_JS(void, xq_http_abort, (int id), {
  var state = Module["xqHttp"] && Module["xqHttp"][id];
  if (state) state.controller.abort();
});
// clang-format on

struct HttpClient::Impl {
  std::mutex mutex;
  Dispatcher dispatcher;
  bool stopping = false;

  void Complete(const std::shared_ptr<HttpRequest::State>& s, HttpResponse response) {
    {
      std::lock_guard lock(s->mutex);
      s->response = std::move(response);
    }
    Dispatcher d;
    {
      std::lock_guard lock(mutex);
      d = dispatcher;
    }
    // A dispatched callback is handed over before the handle says done, as on the desktop.
    if (s->options.onDone && d) d([s] { s->options.onDone(s->response); });
    {
      std::lock_guard lock(s->mutex);
      s->done.store(true, std::memory_order_release);
    }
    s->cv.notify_all();
    if (s->options.onDone && !d) s->options.onDone(s->response);
  }
};

namespace {

void StartOnMainThread(int id) {
  auto it = Running().find(id);
  if (it == Running().end()) return;
  HttpRequest::State& s = *it->second;
  xq_http_fetch(id, s.url.c_str(), s.post ? 1 : 0, s.postBody.c_str(), s.requestHeaders.c_str(),
                s.options.timeoutSeconds * 1000.0, static_cast<double>(s.options.maxBodyBytes),
                s.options.headersOnly ? 1 : 0, s.post || !s.options.followRedirects ? 0 : 1);
}

void Start(const std::shared_ptr<HttpRequest::State>& s) {
  if (!emscripten_is_main_runtime_thread()) {
    // The map is the main thread's: hand the whole start over.
    auto* held = new std::shared_ptr<HttpRequest::State>(s);
    emscripten_async_run_in_main_runtime_thread(
        EM_FUNC_SIG_VI,
        +[](void* p) {
          std::unique_ptr<std::shared_ptr<HttpRequest::State>> owned(
              static_cast<std::shared_ptr<HttpRequest::State>*>(p));
          Running()[(*owned)->id] = *owned;
          StartOnMainThread((*owned)->id);
        },
        held);
    return;
  }
  Running()[s->id] = s;
  StartOnMainThread(s->id);
}

std::shared_ptr<HttpRequest::State> Prepare(HttpClient::Impl* impl, std::string url,
                                            HttpOptions options) {
  auto s = std::make_shared<HttpRequest::State>();
  s->url = std::move(url);
  s->options = std::move(options);
  s->id = gNextId++;
  s->client = impl;
  for (const auto& [name, value] : s->options.headers)
    s->requestHeaders += name + ": " + value + "\r\n";
  return s;
}

// Refuses what never goes out: another scheme than https, or a client shut down.
bool RefusedAtOnce(HttpClient::Impl* impl, const std::shared_ptr<HttpRequest::State>& s) {
  const std::string head = s->url.substr(0, 8);
  if (!EqualsNoCase(head, "https://")) {
    impl->Complete(s, Failure(HttpError::BadUrl, "the web build asks only https addresses"));
    return true;
  }
  bool stopping;
  {
    std::lock_guard lock(impl->mutex);
    stopping = impl->stopping;
  }
  if (stopping) {
    impl->Complete(s, Failure(HttpError::Aborted, "the client is shut down"));
    return true;
  }
  return false;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void xq_http_done(int id, int status, int error, char* text,
                                                  char* headerText, char* body, int bodyLength) {
  std::unique_ptr<char, decltype(&std::free)> t(text, &std::free), h(headerText, &std::free),
      b(body, &std::free);
  auto it = Running().find(id);
  if (it == Running().end()) return;
  std::shared_ptr<HttpRequest::State> s = it->second;
  Running().erase(it);
  HttpResponse r;
  switch (error) {
    case 0: {
      r.status = status;
      r.result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
      std::string_view lines(headerText ? headerText : "");
      while (!lines.empty()) {
        size_t end = lines.find("\r\n");
        std::string_view line = lines.substr(0, end);
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 2);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        r.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
      }
      if (body && bodyLength > 0) r.body.assign(body, static_cast<size_t>(bodyLength));
      break;
    }
    case 1:
      r = Failure(HttpError::Timeout, text);
      break;
    case 3:
      r = Failure(HttpError::Aborted, text);
      break;
    case 4:
      r = Failure(HttpError::TooLarge, text);
      break;
    case 5:
      r = Failure(HttpError::Redirect, text);
      break;
    default:
      r = Failure(HttpError::Connect, text);
      break;
  }
  if (s->client) {
    s->client->Complete(s, std::move(r));
  } else {
    // The client went first; the handle still completes.
    std::lock_guard lock(s->mutex);
    s->response = std::move(r);
    s->done.store(true, std::memory_order_release);
    s->cv.notify_all();  // a Wait on a worker thread wakes as when the client completes it
  }
}

// HttpRequest -----------------------------------------------------------------------------------

bool HttpRequest::IsDone() const {
  return !state_ || state_->done.load(std::memory_order_acquire);
}

void HttpRequest::Wait() const {
  // The answer arrives on the page's main thread, which a wait there would hold up for ever.
  if (!state_ || emscripten_is_main_runtime_thread()) return;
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
  if (!state_ || IsDone()) return;
  if (emscripten_is_main_runtime_thread()) {
    xq_http_abort(state_->id);
  } else {
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, xq_http_abort, state_->id);
  }
}

// HttpClient ------------------------------------------------------------------------------------

HttpClient::HttpClient(int /*workers*/) : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
  Shutdown();
  for (auto& [id, s] : Running())
    if (s->client == impl_.get()) s->client = nullptr;
}

HttpRequest HttpClient::Get(std::string url, HttpOptions options) {
  auto s = Prepare(impl_.get(), std::move(url), std::move(options));
  if (!RefusedAtOnce(impl_.get(), s)) Start(s);
  return HttpRequest(s);
}

HttpRequest HttpClient::PostForm(std::string url, const HttpFields& fields, HttpOptions options) {
  auto s = Prepare(impl_.get(), std::move(url), std::move(options));
  s->post = true;
  for (const auto& [name, value] : fields) {
    if (!s->postBody.empty()) s->postBody += '&';
    s->postBody += FormEscape(name) + "=" + FormEscape(value);
  }
  if (!RefusedAtOnce(impl_.get(), s)) Start(s);
  return HttpRequest(s);
}

void HttpClient::SetDispatcher(Dispatcher dispatcher) {
  std::lock_guard lock(impl_->mutex);
  impl_->dispatcher = std::move(dispatcher);
}

void HttpClient::Shutdown() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  if (!emscripten_is_main_runtime_thread()) return;
  for (auto& [id, s] : Running())
    if (s->client == impl_.get()) xq_http_abort(id);
}

namespace {
std::mutex gSharedMutex;
HttpClient* gShared = nullptr;
}  // namespace

HttpClient& HttpClient::Shared() {
  std::lock_guard lock(gSharedMutex);
  if (!gShared) gShared = new HttpClient(0);  // lives as long as the page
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
