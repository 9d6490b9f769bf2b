// The HTTP client against a real server on 127.0.0.1 that each test starts.
#include "platform/services/http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "loopback_server.h"
#include "platform/time/time_system.h"

namespace {

using plat::HttpClient;
using plat::HttpError;
using plat::HttpRequest;
using plat::HttpResult;
using xqtest::LoopbackServer;
using xqtest::TestReply;
using xqtest::TestRequest;

// Waits for the request; one that is still running after 20 s (a time-out that failed) is a
// test failure and is aborted, not a hung test program.
plat::HttpResponse Finish(HttpRequest req) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!req.IsDone() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!req.IsDone()) {
    ADD_FAILURE() << "the request was still running after 20 s";
    req.Abort();
    req.Wait();
  }
  return req.Response();
}

TestReply Route(const TestRequest& req) {
  if (req.path == "/hello")
    return {200, {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}, {"X-Trace", "a: b"}}, "hello world"};
  if (req.path == "/binary") return {200, {}, std::string("a\0b\xff", 4)};
  if (req.path == "/big") return {200, {}, std::string(1 << 20, 'z')};
  if (req.path == "/missing") return {404, {{"X-Why", "gone"}}, "no such page"};
  if (req.path == "/old") return {302, {{"Location", "/hello"}, {"X-Old", "1"}}, ""};
  if (req.path == "/echo")
    return {200,
            {{"X-Method", req.method},
             {"X-Type", req.Header("Content-Type")},
             {"X-Token", req.Header("X-Token")}},
            req.body};
  if (req.path == "/silent") return {200, {}, "", true};
  return {500, {}, "unexpected " + req.path};
}

TEST(Http, GetGivesStatusHeadersAndBody) {
  LoopbackServer server(Route);
  HttpClient client;
  const plat::HttpResponse r = Finish(client.Get(server.Url("/hello")));
  EXPECT_EQ(r.result, HttpResult::Success);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello world");
  // Header names compare without regard to case; a colon inside the value stays in it.
  for (const char* name : {"Date", "DATE", "date", "dAtE"})
    EXPECT_EQ(r.Header(name).value_or("?"), "Tue, 15 Nov 1994 08:12:31 GMT") << name;
  EXPECT_EQ(r.Header("x-trace").value_or("?"), "a: b");
  EXPECT_EQ(r.Header("Content-Length").value_or("?"), "11");
  EXPECT_FALSE(r.Header("X-Absent").has_value());
}

TEST(Http, BodiesArriveWhole) {
  LoopbackServer server(Route);
  HttpClient client;
  EXPECT_EQ(Finish(client.Get(server.Url("/binary"))).body, std::string("a\0b\xff", 4));
  EXPECT_EQ(Finish(client.Get(server.Url("/big"))).body, std::string(1 << 20, 'z'));
}

TEST(Http, ErrorStatusIsProtocolErrorWithBodyKept) {
  LoopbackServer server(Route);
  HttpClient client;
  const plat::HttpResponse r = Finish(client.Get(server.Url("/missing")));
  EXPECT_EQ(r.result, HttpResult::ProtocolError);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.body, "no such page");
  EXPECT_EQ(r.Header("x-why").value_or("?"), "gone");
}

TEST(Http, RedirectIsFollowedAndOnlyFinalHeadersKept) {
  LoopbackServer server(Route);
  HttpClient client;
  const plat::HttpResponse r = Finish(client.Get(server.Url("/old")));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello world");
  EXPECT_FALSE(r.Header("X-Old").has_value());
  EXPECT_TRUE(r.Header("Date").has_value());
}

TEST(Http, HeaderLinesAreReadAsTheClientKeepsThem) {
  using plat::HttpFields;
  const struct {
    std::string text;
    HttpFields kept;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nDate: Tue, 15 Nov 1994 08:12:31 GMT\r\nX-Trace:  a: b \r\n\r\n",
       {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}, {"X-Trace", "a: b"}}},
      // A redirect, then the final answer: only the last headers stay.
      {"HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\nHTTP/1.1 200 OK\r\nA: 1\r\n", {{"A", "1"}}},
      {"no status line\nB:2", {{"B", "2"}}},
      {"HTTP/1.1 200 OK\r\nline without a colon\r\n:\r\n", {{"", ""}}},
      {"", {}},
      // Past the header limit nothing more is kept.
      {"A: 1\r\nB: " + std::string(plat::kHttpHeaderLimit, 'b') + "\r\nC: 3\r\n", {{"A", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(plat::ReadResponseHeaders(c.text), c.kept);
  }
}

// ---- answers held to a size ----

TestReply Sized(std::size_t bytes, bool sendLength) {
  TestReply reply{200, {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}}, ""};
  reply.filler = bytes;
  reply.sendLength = sendLength;
  return reply;
}

TestReply SizedRoute(const TestRequest& req) {
  constexpr std::size_t kMiB = 1 << 20;
  if (req.path == "/announced-2m") return Sized(2 * kMiB, true);
  if (req.path == "/streamed-2m") return Sized(2 * kMiB, false);
  if (req.path == "/exactly-1m") return Sized(kMiB, false);
  // Far past the default limit, sent without a length: before the limit, every byte of it was
  // kept.
  if (req.path == "/flood") return Sized(64 * kMiB, false);
  if (req.path == "/fat-headers") {
    TestReply reply;
    for (int i = 0; i < 40; ++i)
      reply.headers.emplace_back("X-Pad-" + std::to_string(i), std::string(8000, 'h'));
    return reply;
  }
  return Route(req);
}

TEST(Http, AnswerPastItsLimitFailsCleanlyWithoutItsBody) {
  LoopbackServer server(SizedRoute);
  HttpClient client;
  const struct {
    const char* path;
    std::size_t limit;
    bool ok;
  } cases[] = {
      {"/announced-2m", 1 << 20, false},  // refused from its Content-Length
      {"/streamed-2m", 1 << 20, false},   // refused at the byte past the limit
      {"/exactly-1m", 1 << 20, true},
      {"/flood", plat::kHttpDefaultBodyLimit, false},
      {"/fat-headers", plat::kHttpDefaultBodyLimit, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    plat::HttpOptions options;
    options.maxBodyBytes = c.limit;
    const plat::HttpResponse r = Finish(client.Get(server.Url(c.path), options));
    if (c.ok) {
      EXPECT_TRUE(r.ok()) << r.errorText;
      EXPECT_EQ(r.body.size(), c.limit);
      continue;
    }
    EXPECT_EQ(r.result, HttpResult::ConnectionError);
    EXPECT_EQ(r.error, HttpError::TooLarge) << r.errorText;
    EXPECT_NE(r.errorText.find("passed"), std::string::npos) << r.errorText;
    EXPECT_TRUE(r.body.empty());
  }
  // The default limit holds without asking, and the client goes on serving.
  EXPECT_EQ(Finish(client.Get(server.Url("/flood"))).error, HttpError::TooLarge);
  EXPECT_EQ(Finish(client.Get(server.Url("/hello"))).body, "hello world");
}

TEST(Http, HeadersOnlyStopsAtTheBodyAndSucceeds) {
  LoopbackServer server(SizedRoute);
  HttpClient client;
  plat::HttpOptions options;
  options.headersOnly = true;
  for (const char* path : {"/flood", "/announced-2m", "/hello", "/old"}) {
    SCOPED_TRACE(path);
    const plat::HttpResponse r = Finish(client.Get(server.Url(path), options));
    EXPECT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.Header("Date").value_or("?"), "Tue, 15 Nov 1994 08:12:31 GMT");
    EXPECT_TRUE(r.body.empty());
  }
}

// ---- redirects never step down from https ----

TEST(Http, RedirectFromHttpsToPlainHttpIsRefusedBeforeAnythingIsSent) {
  LoopbackServer plain(Route);
  const std::string plainHello = plain.Url("/hello");
  LoopbackServer secure(
      [&](const TestRequest& req) -> TestReply {
        if (req.path == "/down") return {302, {{"Location", plainHello}}, ""};
        if (req.path == "/DOWN")
          return {301,
                  {{"Location", "HTTP://127.0.0.1:" + std::to_string(plain.Port()) + "/hello"}},
                  ""};
        if (req.path == "/relative") return {307, {{"Location", "/hello"}}, ""};
        return Route(req);
      },
      LoopbackServer::Tls::SelfSigned);
  // A plain address that sends the client up to https, which then sends it back down.
  LoopbackServer up([&](const TestRequest&) -> TestReply {
    return {302, {{"Location", secure.Url("/down")}}, ""};
  });
  HttpClient client;
  plat::HttpOptions options;
  options.trustedCertificates = secure.CertificatePem();

  for (const std::string& url : {secure.Url("/down"), secure.Url("/DOWN"), up.Url("/")}) {
    SCOPED_TRACE(url);
    const plat::HttpResponse r = Finish(client.Get(url, options));
    EXPECT_EQ(r.result, HttpResult::ConnectionError);
    EXPECT_EQ(r.error, HttpError::Redirect) << r.errorText;
    EXPECT_TRUE(r.body.empty());
  }
  EXPECT_EQ(plain.Requests(), 0);
  EXPECT_EQ(up.Requests(), 1);

  // A relative redirect stays on https; plain http may still go up to https.
  const plat::HttpResponse relative = Finish(client.Get(secure.Url("/relative"), options));
  EXPECT_TRUE(relative.ok()) << relative.errorText;
  EXPECT_EQ(relative.body, "hello world");
  LoopbackServer upOnly([&](const TestRequest&) -> TestReply {
    return {302, {{"Location", secure.Url("/hello")}}, ""};
  });
  const plat::HttpResponse upgraded = Finish(client.Get(upOnly.Url("/"), options));
  EXPECT_TRUE(upgraded.ok()) << upgraded.errorText;
  EXPECT_EQ(upgraded.body, "hello world");
}

// ---- a form never reaches another host ----

TEST(Http, FormPostIsRedirectedOnlyOnItsOwnHost) {
  LoopbackServer other(Route, LoopbackServer::Tls::SelfSigned);
  const std::string otherEcho = other.Url("/echo");
  LoopbackServer secure(
      [&](const TestRequest& req) -> TestReply {
        if (req.path == "/away307") return {307, {{"Location", otherEcho}}, ""};
        if (req.path == "/away308") return {308, {{"Location", otherEcho}}, ""};
        if (req.path == "/away302") return {302, {{"Location", otherEcho}}, ""};
        if (req.path == "/stay") return {307, {{"Location", "/echo"}}, ""};
        return Route(req);
      },
      LoopbackServer::Tls::SelfSigned);
  HttpClient client;
  plat::HttpOptions options;
  options.trustedCertificates = secure.CertificatePem() + other.CertificatePem();
  const plat::HttpFields form = {{"name", "张三"}, {"idNum", "11010519491231002X"}};

  for (const char* path : {"/away307", "/away308", "/away302"}) {
    SCOPED_TRACE(path);
    const plat::HttpResponse r = Finish(client.PostForm(secure.Url(path), form, options));
    EXPECT_EQ(r.result, HttpResult::ConnectionError);
    EXPECT_EQ(r.error, HttpError::Redirect) << r.errorText;
  }
  EXPECT_EQ(other.Requests(), 0);

  // On its own host a form may move; a GET may go anywhere.
  const plat::HttpResponse stay = Finish(client.PostForm(secure.Url("/stay"), form, options));
  ASSERT_TRUE(stay.ok()) << stay.errorText;
  EXPECT_EQ(stay.Header("X-Method").value_or(""), "POST");
  EXPECT_EQ(xqtest::FormFields(stay.body).at("idNum"), "11010519491231002X");
  const plat::HttpResponse get = Finish(client.Get(secure.Url("/away302"), options));
  EXPECT_TRUE(get.ok()) << get.errorText;
  EXPECT_EQ(other.Requests(), 1);
}

TEST(Http, ARequestThatFollowsNoRedirectFailsOnOneNamingItsStatus) {
  LoopbackServer other(Route, LoopbackServer::Tls::SelfSigned);
  LoopbackServer secure(
      [&](const TestRequest& req) -> TestReply {
        if (req.path == "/stay") return {307, {{"Location", "/echo"}}, ""};
        if (req.path == "/away") return {308, {{"Location", other.Url("/echo")}}, ""};
        return Route(req);
      },
      LoopbackServer::Tls::SelfSigned);
  HttpClient client;
  plat::HttpOptions options;
  options.trustedCertificates = secure.CertificatePem() + other.CertificatePem();
  options.followRedirects = false;
  for (const auto& [path, status] : {std::pair{"/stay", 307L}, std::pair{"/away", 308L}}) {
    SCOPED_TRACE(path);
    for (bool post : {true, false}) {
      const plat::HttpResponse r =
          Finish(post ? client.PostForm(secure.Url(path), {{"name", "张三"}}, options)
                      : client.Get(secure.Url(path), options));
      EXPECT_EQ(r.result, HttpResult::ConnectionError);
      EXPECT_EQ(r.error, HttpError::Redirect);
      EXPECT_EQ(r.status, status);
      EXPECT_EQ(r.errorText, "refused a redirect (HTTP " + std::to_string(status) + ")");
    }
  }
  EXPECT_EQ(secure.Requests(), 4);
  EXPECT_EQ(other.Requests(), 0);
}

TEST(Http, FormPostIsUrlEncodedAndCarriesHeaders) {
  LoopbackServer server(Route);
  HttpClient client;
  plat::HttpOptions options;
  options.timeoutSeconds = 3;
  options.headers = {{"X-Token", "t-1"}};
  const plat::HttpResponse r = Finish(client.PostForm(
      server.Url("/echo"), {{"ai", "0cc175b9"}, {"name", "张三"}, {"idNum", "1&2=3 4+"}}, options));
  ASSERT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.Header("X-Method").value_or(""), "POST");
  EXPECT_EQ(r.Header("X-Type").value_or(""), "application/x-www-form-urlencoded");
  EXPECT_EQ(r.Header("X-Token").value_or(""), "t-1");
  EXPECT_EQ(r.body, "ai=0cc175b9&name=%E5%BC%A0%E4%B8%89&idNum=1%262%3D3%204%2B");
}

TEST(Http, ServerThatNeverAnswersTimesOut) {
  LoopbackServer server(Route);
  HttpClient client;
  plat::HttpOptions options;
  options.timeoutSeconds = 0.2;
  HttpRequest get = client.Get(server.Url("/silent"), options);
  HttpRequest post = client.PostForm(server.Url("/silent"), {{"a", "1"}}, options);
  for (const HttpRequest* req : {&get, &post}) {
    const plat::HttpResponse r = Finish(*req);
    EXPECT_EQ(r.result, HttpResult::ConnectionError);
    EXPECT_EQ(r.error, HttpError::Timeout) << r.errorText;
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.errorText.empty());
  }
}

TEST(Http, TransportFailuresAreReportedNotThrown) {
  HttpClient client;
  struct Case {
    std::string url;
    HttpError error;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/",
       HttpError::Connect},
      {"file:///etc/passwd", HttpError::BadUrl},  // only http and https are spoken
      {"ftp://127.0.0.1/", HttpError::BadUrl},
      {"http://", HttpError::BadUrl},
  };
  for (const Case& c : cases) {
    const plat::HttpResponse r = Finish(client.Get(c.url));
    EXPECT_EQ(r.result, HttpResult::ConnectionError) << c.url;
    EXPECT_EQ(r.error, c.error) << c.url << ": " << r.errorText;
    EXPECT_TRUE(r.body.empty()) << c.url;
  }
}

TEST(Http, HttpsVerifiesTheCertificateAndTheName) {
  LoopbackServer server(Route, LoopbackServer::Tls::SelfSigned);
  HttpClient client;
  // Not in the system's store: refused before anything is sent.
  const plat::HttpResponse untrusted = Finish(client.Get(server.Url("/hello")));
  EXPECT_EQ(untrusted.result, HttpResult::ConnectionError);
  EXPECT_EQ(untrusted.error, HttpError::Tls) << untrusted.errorText;
  EXPECT_EQ(server.Requests(), 0);

  // Trusted, the same server answers over TLS ...
  plat::HttpOptions trusted;
  trusted.trustedCertificates = server.CertificatePem();
  const plat::HttpResponse ok = Finish(client.Get(server.Url("/hello"), trusted));
  EXPECT_TRUE(ok.ok()) << ok.errorText;
  EXPECT_EQ(ok.body, "hello world");
  EXPECT_EQ(server.Requests(), 1);

  // ... but only under the name the certificate carries (it names 127.0.0.1, not localhost).
  const std::string byName = "https://localhost:" + std::to_string(server.Port()) + "/hello";
  const plat::HttpResponse wrongName = Finish(client.Get(byName, trusted));
  EXPECT_EQ(wrongName.error, HttpError::Tls) << wrongName.errorText;
  EXPECT_EQ(server.Requests(), 1);

  // The trust was for that one request: the next one uses the system's store again.
  EXPECT_EQ(Finish(client.Get(server.Url("/hello"))).error, HttpError::Tls);
}

TEST(Http, AbortEndsARunningRequest) {
  LoopbackServer server(Route);
  HttpClient client;
  HttpRequest req = client.Get(server.Url("/silent"));
  while (server.Requests() == 0) std::this_thread::yield();  // it is on the wire
  EXPECT_FALSE(req.IsDone());
  req.Abort();
  const plat::HttpResponse r = Finish(req);
  EXPECT_EQ(r.error, HttpError::Aborted);
  req.Abort();  // once done, nothing more happens
  EXPECT_EQ(req.Response().error, HttpError::Aborted);
}

TEST(Http, CallbacksGoThroughTheDispatcher) {
  LoopbackServer server(Route);
  HttpClient client;
  std::mutex m;
  std::deque<std::function<void()>> mainQueue;  // what the main-thread queue would hold
  client.SetDispatcher([&](std::function<void()> f) {
    std::lock_guard lock(m);
    mainQueue.push_back(std::move(f));
  });
  std::vector<std::string> bodies;
  std::vector<std::thread::id> threads;
  plat::HttpOptions options;
  options.onDone = [&](const plat::HttpResponse& r) {
    bodies.push_back(r.body);
    threads.push_back(std::this_thread::get_id());
  };
  HttpRequest a = client.Get(server.Url("/hello"), options);
  HttpRequest b = client.Get(server.Url("/missing"), options);
  a.Wait();
  b.Wait();
  EXPECT_TRUE(bodies.empty());  // nothing ran on the workers
  for (;;) {
    std::function<void()> f;
    {
      std::lock_guard lock(m);
      if (mainQueue.empty()) break;
      f = std::move(mainQueue.front());
      mainQueue.pop_front();
    }
    f();
  }
  EXPECT_EQ(bodies.size(), 2u);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// The game's way: the client hands its callbacks to the main-thread queue and a background step
// waits for the request, on the virtual clock, while frames go on.
TEST(Http, ABackgroundStepWaitsForARequestAndItsCallbackRunsInAFrame) {
  LoopbackServer server(Route);
  plat::TimeSystem time;
  HttpClient client;
  client.SetDispatcher([&time](std::function<void()> f) { time.dispatch().Post(std::move(f)); });
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> seen;
  std::vector<std::thread::id> threads;
  plat::HttpOptions options;
  options.onDone = [&](const plat::HttpResponse& r) {
    seen.push_back("callback " + r.body);
    threads.push_back(std::this_thread::get_id());
  };
  HttpRequest req = client.Get(server.Url("/hello"), options);
  auto fetch = [](HttpRequest* req, std::vector<std::string>* seen) -> plat::Coroutine {
    co_await *req;
    seen->push_back("step " + req->Response().Header("date").value_or("?"));
  };
  plat::Lifetime owner;
  plat::CoroutineHandle step = time.coroutines().StartCoroutine(owner.Ref(), fetch(&req, &seen));
  EXPECT_FALSE(step.IsDone()) << "the answer cannot be there before the first frame";
  for (int frame = 0; frame < 3000 && (!step.IsDone() || seen.size() < 2); ++frame) {
    time.RunFrame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(step.IsDone());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"callback hello world",
                                            "step Tue, 15 Nov 1994 08:12:31 GMT"}));
  EXPECT_EQ(threads, (std::vector<std::thread::id>{mainThread}));
}

TEST(Http, WithoutDispatcherTheWorkerRunsTheCallback) {
  LoopbackServer server(Route);
  HttpClient client;
  std::atomic<bool> ran{false};
  std::thread::id where;
  plat::HttpOptions options;
  options.onDone = [&](const plat::HttpResponse& r) {
    where = std::this_thread::get_id();
    ran = r.ok();
  };
  client.Get(server.Url("/hello"), options).Wait();
  client.Shutdown();  // joins the workers, so the callback has run
  EXPECT_TRUE(ran);
  EXPECT_NE(where, std::this_thread::get_id());
}

TEST(Http, ShutdownCompletesEveryHandleAndJoins) {
  LoopbackServer server(Route);
  auto client = std::make_unique<HttpClient>(1);
  int callbacks = 0;
  plat::HttpOptions options;
  options.onDone = [&](const plat::HttpResponse&) { ++callbacks; };
  HttpRequest running = client->Get(server.Url("/silent"), options);
  HttpRequest queued = client->Get(server.Url("/hello"), options);  // behind it, one worker
  while (server.Requests() == 0) std::this_thread::yield();
  client.reset();
  EXPECT_TRUE(running.IsDone());
  EXPECT_TRUE(queued.IsDone());
  EXPECT_EQ(running.Response().error, HttpError::Aborted);
  EXPECT_EQ(queued.Response().error, HttpError::Aborted);
  EXPECT_EQ(callbacks, 0);  // the game is ending: no callback runs into it

  HttpClient stopped;
  stopped.Shutdown();
  const plat::HttpResponse late = Finish(stopped.Get(server.Url("/hello")));
  EXPECT_EQ(late.error, HttpError::Aborted);
}

TEST(Http, EmptyHandleIsDoneWithAFailure) {
  HttpRequest none;
  EXPECT_TRUE(none.IsDone());
  EXPECT_EQ(none.Response().result, HttpResult::ConnectionError);
  none.Abort();
  none.Wait();
}

TEST(Http, SharedClientServesAndShutsDown) {
  LoopbackServer server(Route);
  EXPECT_EQ(Finish(HttpClient::Shared().Get(server.Url("/hello"))).body, "hello world");
  HttpClient::ShutdownShared();
  EXPECT_EQ(Finish(HttpClient::Shared().Get(server.Url("/hello"))).body, "hello world");
}

}  // namespace
