// The web-time step against a server on loopback, run as a background step frame by frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "data/settings.h"
#include "data/timer_tools.h"
#include "loopback_server.h"
#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "time_zone.h"

namespace {

using xqtest::LoopbackServer;
using xqtest::ScopedTimeZone;
using xqtest::TestReply;
using xqtest::TestRequest;

// Every server here speaks HTTPS with a certificate of its own, which the step is told to trust.
class WebTimeTest : public testing::Test {
 protected:
  void TearDown() override {
    unsetenv(EnvName().c_str());
    TimerTools::SetTrustedCertificates("");
  }

  static std::unique_ptr<LoopbackServer> Secure(LoopbackServer::Handler handler) {
    auto server =
        std::make_unique<LoopbackServer>(std::move(handler), LoopbackServer::Tls::SelfSigned);
    TimerTools::SetTrustedCertificates(server->CertificatePem());
    return server;
  }

  static std::string EnvName() { return Settings::EnvName(settings_key::kWebTimeServer); }
  static void UseServer(const std::string& address) {
    setenv(EnvName().c_str(), address.c_str(), 1);
  }

  // Starts the step and runs frames until it has finished (the request itself completes on
  // the client's worker threads, so frames are also spaced out in real time).
  void RunWebTime(TimerTools& tools) {
    plat::CoroutineHandle step = tools.StartCoroutine(tools.GetWebTime());
    for (int frame = 0; frame < 3000 && !step.IsDone(); ++frame) {
      app_.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(step.IsDone()) << "the step never finished";
  }

  static void ExpectAboutNow(const DateTime& t) {
    auto gap = DateTime::Now().wall() - t.wall();
    EXPECT_GE(gap.count(), 0);
    EXPECT_LT(gap, std::chrono::seconds(30)) << t.ToString();
  }

  static TimerTools& AddTimerTools() {
    return *plat::GameObject::Create("TimerTools")->AddComponent<TimerTools>();
  }

  ScopedTimeZone tz_{xqtest::kBeijing};
  plat::Application app_;
};

TEST_F(WebTimeTest, DateHeaderOfTheServerBecomesTheWebTime) {
  auto server = Secure([](const TestRequest&) {
    TestReply reply;
    reply.headers = {{"date", "Tue, 15 Nov 1994 08:12:31 GMT"}};
    reply.body = "<html></html>";
    return reply;
  });
  UseServer(server->Url(""));
  TimerTools& tools = AddTimerTools();
  plat::ScopedLogCapture log;
  RunWebTime(tools);

  EXPECT_EQ(tools.webNowTime().ToString(), "1994-11-15 16:12:31");
  ASSERT_EQ(server->Requests(), 1);
  EXPECT_EQ(server->Received()[0].method, "GET");
  EXPECT_EQ(server->Received()[0].path, "/");
  EXPECT_TRUE(log.Contains(server->Url("/"))) << "the server asked is named";
  EXPECT_TRUE(log.Contains("Tue, 15 Nov 1994 08:12:31 GMT ，转换后的时间：1994-11-15 16:12:31"));
  EXPECT_TRUE(log.Contains("时间戳：784887151"));
}

// The step reads the headers only: a page far larger than any body the client keeps still
// gives its date, and the page itself is never held.
TEST_F(WebTimeTest, HugePageStillGivesItsDate) {
  auto server = Secure([](const TestRequest&) {
    TestReply reply;
    reply.headers = {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}};
    reply.filler = 4 * plat::kHttpDefaultBodyLimit;
    reply.sendLength = false;
    return reply;
  });
  UseServer(server->Url(""));
  TimerTools& tools = AddTimerTools();
  plat::ScopedLogCapture log;
  RunWebTime(tools);
  EXPECT_EQ(tools.webNowTime().ToString(), "1994-11-15 16:12:31");
}

TEST_F(WebTimeTest, AnswerWithoutDateKeepsLocalTime) {
  auto server = Secure([](const TestRequest&) { return TestReply{}; });
  UseServer(server->Url("/"));
  TimerTools& tools = AddTimerTools();
  plat::ScopedLogCapture log;
  RunWebTime(tools);
  EXPECT_TRUE(log.Contains("DATE is null"));
  ExpectAboutNow(tools.webNowTime());
}

TEST_F(WebTimeTest, FailedRequestsAreSilent) {
  auto refusing = Secure([](const TestRequest&) {
    TestReply reply;
    reply.status = 503;
    reply.headers = {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}};
    return reply;
  });
  for (std::string address :
       {refusing->Url(""), "https://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort())}) {
    UseServer(address);
    TimerTools& tools = AddTimerTools();
    plat::ScopedLogCapture log;
    RunWebTime(tools);
    EXPECT_FALSE(log.Contains("DATE is null")) << address;
    EXPECT_FALSE(log.Contains("时间戳")) << address;
    ExpectAboutNow(tools.webNowTime());
  }
}

TEST_F(WebTimeTest, MalformedDateGivesTheSmallestDate) {
  auto server = Secure([](const TestRequest&) {
    TestReply reply;
    reply.headers = {{"Date", "yesterday, around noon GMT"}};
    return reply;
  });
  UseServer(server->Url(""));
  TimerTools& tools = AddTimerTools();
  plat::ScopedLogCapture log;
  RunWebTime(tools);
  EXPECT_EQ(tools.webNowTime(), DateTime::MinValue());
  EXPECT_TRUE(log.Contains("时间转换错误..."));
}

TEST_F(WebTimeTest, PlainHttpServerIsNeverAsked) {
  LoopbackServer plain([](const TestRequest&) {
    TestReply reply;
    reply.headers = {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}};
    return reply;
  });
  for (std::string address :
       {plain.Url(""), std::string("HTTP://127.0.0.1:") + std::to_string(plain.Port()) + "/",
        std::string("https://")}) {
    SCOPED_TRACE(address);
    UseServer(address);
    TimerTools& tools = AddTimerTools();
    plat::ScopedLogCapture log;
    RunWebTime(tools);
    EXPECT_TRUE(log.Contains("不是 https"));
    ExpectAboutNow(tools.webNowTime());
  }
  EXPECT_EQ(plain.Requests(), 0);
}

TEST_F(WebTimeTest, NoServerSetKeepsLocalTimeWithoutAsking) {
  UseServer("");
  TimerTools& tools = AddTimerTools();
  plat::ScopedLogCapture log;
  RunWebTime(tools);
  ExpectAboutNow(tools.webNowTime());
  EXPECT_TRUE(log.Contains("web_time_server"));
}

TEST_F(WebTimeTest, OwnerGoneStopsTheStepAndItsRequest) {
  auto silent = Secure([](const TestRequest&) {
    TestReply reply;
    reply.silent = true;
    return reply;
  });
  UseServer(silent->Url(""));
  TimerTools& tools = AddTimerTools();
  EXPECT_EQ(TimerTools::Ins(), &tools);
  plat::CoroutineHandle step = tools.StartCoroutine(tools.GetWebTime());
  app_.Frame();
  EXPECT_FALSE(step.IsDone());
  plat::Destroy(tools.gameObject());
  app_.Frame();
  EXPECT_TRUE(step.IsDone());
  EXPECT_EQ(TimerTools::Ins(), nullptr);
}

}  // namespace
