// The clipboard's text with a bound, on a real X server (Xvfb) whose clipboard another client
// owns: a text SDL takes, one past the reader's bound, and one so large that its owner hands it
// over in increments, which SDL reports as no text at all and the game must call too long.
// gtest before X11, whose macros (None, Bool) would clash with gtest's own names.
#include <gtest/gtest.h>
// clang-format off
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// clang-format on
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/services/system.h"

namespace {

// A virtual X server for the test, on a display number of its own.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    // The server picks a free display number and writes it to the pipe.
    int number[2];
    if (pipe(number) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(number[0]);
      const std::string fd = std::to_string(number[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
             "64x64x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(number[1]);
    std::string digits;
    char c = 0;
    pollfd wait{number[0], POLLIN, 0};
    while (poll(&wait, 1, 5000) > 0 && read(number[0], &c, 1) == 1 && c != '\n') digits += c;
    close(number[0]);
    if (digits.empty()) return;
    name_ = ":" + digits;
    if (Display* d = XOpenDisplay(name_.c_str())) {
      XCloseDisplay(d);
      up_ = true;
    }
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool up() const { return up_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  pid_t pid_ = -1;
  bool up_ = false;
};

// Another program holding the clipboard: it answers every request for text with `text`, or,
// for a text of `incrBytes`, with the start of an incremental transfer.
class ClipboardOwner {
 public:
  ClipboardOwner(const std::string& display, std::string text, long incrBytes)
      : text_(std::move(text)), incrBytes_(incrBytes) {
    d_ = XOpenDisplay(display.c_str());
    w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(d_, "CLIPBOARD", False);
    XSetSelectionOwner(d_, clipboard_, w_, CurrentTime);
    XSync(d_, False);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ClipboardOwner() {
    stop_ = true;
    thread_.join();
    XDestroyWindow(d_, w_);
    XCloseDisplay(d_);
  }

 private:
  void Serve() {
    const Atom utf8 = XInternAtom(d_, "UTF8_STRING", False);
    const Atom incr = XInternAtom(d_, "INCR", False);
    while (!stop_) {
      if (XPending(d_) == 0) {
        pollfd fd{ConnectionNumber(d_), POLLIN, 0};
        poll(&fd, 1, 10);
        continue;
      }
      XEvent e;
      XNextEvent(d_, &e);
      if (e.type != SelectionRequest) continue;
      const XSelectionRequestEvent& r = e.xselectionrequest;
      XSelectionEvent answer{};
      answer.type = SelectionNotify;
      answer.requestor = r.requestor;
      answer.selection = r.selection;
      answer.target = r.target;
      answer.time = r.time;
      answer.property = None;
      if (r.target == utf8 && r.property != None) {
        if (incrBytes_ > 0) {
          XChangeProperty(d_, r.requestor, r.property, incr, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&incrBytes_), 1);
        } else {
          XChangeProperty(d_, r.requestor, r.property, utf8, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text_.data()),
                          static_cast<int>(text_.size()));
        }
        answer.property = r.property;
      }
      XSendEvent(d_, r.requestor, False, 0, reinterpret_cast<XEvent*>(&answer));
      XFlush(d_);
    }
  }

  std::string text_;
  long incrBytes_;
  Display* d_ = nullptr;
  Window w_ = 0;
  Atom clipboard_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(ClipboardOverX11, ALongTextIsTooLongNotNoText) {
  VirtualDisplay display;
  if (!display.up()) GTEST_SKIP() << "no Xvfb to run an X server (Debian package xvfb)";
  setenv("DISPLAY", display.name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();

  struct Case {
    const char* what;
    std::string text;
    long incrBytes;
    size_t bound;
    plat::ClipboardStatus status;
    size_t size;
  } cases[] = {
      {"a game's moves", "1. 炮二平五 马8进7", 0, 1 << 20, plat::ClipboardStatus::Text, 24},
      {"longer than the reader takes", std::string(5000, 'a'), 0, 4096,
       plat::ClipboardStatus::TooLong, 5000},
      {"handed over in increments", "", 3 << 20, 1 << 20, plat::ClipboardStatus::TooLong, 3 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipboardOwner owner(display.name(), c.text, c.incrBytes);
    const plat::ClipboardText read = plat::ReadClipboardText(c.bound);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.size, c.size);
    EXPECT_EQ(read.text, c.status == plat::ClipboardStatus::Text ? c.text : "");
  }
  // With no owner at all, there is no text.
  EXPECT_EQ(plat::ReadClipboardText(1 << 20).status, plat::ClipboardStatus::Empty);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  unsetenv("SDL_VIDEODRIVER");
}

// Without the desktop's clipboard the process keeps its own, with the same bound.
TEST(ClipboardOverX11, TheProcesssOwnClipboardKeepsTheSameBound) {
  plat::SetClipboardText(std::string(100, 'x'));
  plat::ClipboardText read = plat::ReadClipboardText(99);
  EXPECT_EQ(read.status, plat::ClipboardStatus::TooLong);
  EXPECT_EQ(read.size, 100u);
  EXPECT_TRUE(read.text.empty());
  read = plat::ReadClipboardText(100);
  EXPECT_EQ(read.status, plat::ClipboardStatus::Text);
  EXPECT_EQ(read.text, std::string(100, 'x'));
  plat::SetClipboardText("");
  EXPECT_EQ(plat::ReadClipboardText(100).status, plat::ClipboardStatus::Empty);
}

}  // namespace
