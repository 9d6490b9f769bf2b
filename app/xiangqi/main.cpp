// The game's entry point: a window with sound, or headless under the scripted driver.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "account/login_scene_builder.h"
#include "app/xiangqi/command_line.h"
#include "app/xiangqi/game_scenes.h"
#include "app/xiangqi/options.h"
#include "diagnostics/diagnostics.h"
#include "platform/driver/script_driver.h"
#include "platform/media/audio.h"
#include "platform/media/gui.h"
#include "platform/media/renderer.h"
#include "platform/media/resources.h"
#include "platform/media/window.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "platform/time/clock.h"

namespace {

int RunHeadless(plat::Application& app, const std::string& scriptPath) {
  std::ifstream script(scriptPath);
  if (!script) {
    std::cerr << "xiangqi: cannot read script '" << scriptPath << "'\n";
    return 2;
  }
  plat::HeadlessRenderer renderer;
  auto shot = [&](const std::string& path) {
    renderer.Render(app.drawList());
    return renderer.SaveScreenshot(path);
  };
  plat::ScriptDriver driver(app, shot, std::cout);
  return driver.Run(script, scriptPath);
}

// CPU seconds used so far by the whole program and by the calling thread.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// --frame-stats: at the end of every whole second of the loop, one line with that second's
// frames run and drawn and the CPU time the program and the loop's thread used in it:
//   frame-stats second 3 frames 9 drawn 0 cpu 0.004 loop-cpu 0.003
struct FrameStats {
  explicit FrameStats(bool on) : on(on), cpu(ProcessCpuSeconds()), loopCpu(ThreadCpuSeconds()) {}
  void Tick(std::chrono::steady_clock::duration sinceStart) {
    if (!on || sinceStart < std::chrono::seconds(second + 1)) return;
    const double c = ProcessCpuSeconds(), l = ThreadCpuSeconds();
    std::printf("frame-stats second %d frames %ld drawn %ld cpu %.4f loop-cpu %.4f\n", second,
                frames, drawn, c - cpu, l - loopCpu);
    std::fflush(stdout);
    ++second;
    frames = drawn = 0;
    cpu = c;
    loopCpu = l;
  }
  bool on;
  int second = 0;
  long frames = 0, drawn = 0;
  double cpu, loopCpu;
};

// The window's input to the game. The close button is a request the scene may take over (a game
// in progress asks first), not an end.
void TakeEvents(plat::Application& app, plat::WindowRenderer& window) {
  const uint64_t seen = window.eventsSeen();
  for (const plat::InputEvent& e : window.PollEvents()) {
    if (e.type == plat::InputEvent::Type::Quit) {
      plat::RequestQuit(plat::QuitReason::WindowClose);
    } else {
      app.PushEvent(e);
    }
  }
  // The debug GUI may have taken some for itself; it answers them with a few passes.
  if (window.eventsSeen() != seen) diagnostics::NoteWindowInput();
}

// The desktop loop, which idles: a frame runs only when the layer wants one
// (input, something moving, a timer due; Application::SecondsToNextFrame) and is drawn only
// when its picture changed or the window lost its own; in between the loop sleeps in the
// window's event wait, which input, a worker's posted result (the dispatch queue's wake hook)
// or the due time ends. While something moves it runs at most 60 frames a second, even when
// the display does not wait for its refresh.
int RunWindow(plat::Application& app, const app::Options& options) {
  plat::WindowRenderer::Options windowOptions;
  windowOptions.title = "中国象棋";
  windowOptions.size = {static_cast<float>(options.width), static_cast<float>(options.height)};
  plat::WindowRenderer window(windowOptions);
  if (!window.ok()) {
    std::cerr << "xiangqi: no display for the window; try --headless --script FILE\n";
    return 2;
  }
  plat::DebugGui gui(window);  // the debug console's pass, drawn over the game while it is open
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrame = std::chrono::microseconds(16667);
  // The longest sleep. Game code may count time in its per-frame steps where the layer cannot
  // see it (a countdown summed in Update or a fixed step); such a step still runs this often,
  // and no frame after a sleep is longer than the clock's cap on one step.
  constexpr double kLongestSleep = 0.1;
  const auto began = Clock::now();
  FrameStats stats(options.frameStats);
  auto next = Clock::now();
  while (!app.quitRequested() && !plat::IsQuitRequested()) {
    stats.Tick(Clock::now() - began);
    if (options.quitAfter > 0 &&
        std::chrono::duration<double>(Clock::now() - began).count() >= options.quitAfter) {
      break;
    }
    TakeEvents(app, window);
    double wait =
        window.redrawNeeded() || diagnostics::GuiWantsFrames() ? 0 : app.SecondsToNextFrame();
    if (options.quitAfter > 0) {
      const double left =
          options.quitAfter - std::chrono::duration<double>(Clock::now() - began).count();
      wait = std::min(wait, std::max(0.0, left));
    }
    if (wait > 0) {
      window.WaitForEvent(std::min(wait, kLongestSleep));
      TakeEvents(app, window);
      next = Clock::now();  // the pace starts again from the wake-up
    }
    window.SetTextInput(app.wantsTextInput() || diagnostics::GuiTakesText());
    app.Frame();
    ++stats.frames;
    plat::Audio::Update();
    const bool guiShown = diagnostics::GuiWantsFrames();
    if (app.drawingChanged() || window.redrawNeeded() || guiShown) {
      window.Render(app.drawList());
      if (guiShown) gui.Frame(plat::Time::unscaledDeltaTime());
      window.Present();
      ++stats.drawn;
    }
    next += kFrame;
    auto now = Clock::now();
    if (next > now) {
      std::this_thread::sleep_until(next);
    } else if (now - next > kFrame * 4) {
      next = now;  // a long stall: do not rush to catch up
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::vector<std::string> args(argv + 1, argv + argc);
  bool verbose = false;
  if (auto status = app::TakeDesktopOptions(args, app::kUsage, std::cout, verbose)) return *status;
  auto options = app::ParseOptions(args, error);
  if (!options) {
    std::cerr << "xiangqi: " << error << '\n' << app::kUsage;
    return 2;
  }
  if (!options->dataDir.empty()) plat::SetDataFolder(options->dataDir);
  const bool desktop = !options->headless && app::DisplayAvailable();
  if (auto status = app::TakeDataFolder(desktop, std::cerr)) return *status;
  app::StartLogging(verbose);
  if (!options->headless && !app::DisplayAvailable()) {
    std::cerr << app::kNoDisplayMessage;
    return 2;
  }

  plat::InstallMediaHooks();
  // A scripted run asks for web pages without opening a browser; the driver's log shows them.
  if (options->headless) plat::SetOpenUrlRecording(true);
  plat::Audio::Open(options->headless ? plat::AudioBackend::Silent : plat::AudioBackend::Mixer);
  int status = 0;
  {
    plat::Application::Options appOptions;
    appOptions.clock = options->headless ? plat::ClockSource::Virtual : plat::ClockSource::Real;
    appOptions.screenSize = {static_cast<float>(options->width),
                             static_cast<float>(options->height)};
    plat::Application app(appOptions);
    // A worker's result ends the window's idle sleep (set before any worker starts).
    if (!options->headless) app.time().dispatch().SetWakeHook([] { plat::WindowRenderer::Wake(); });
    plat::Audio::SetClock([&app] { return app.time().clock().realtimeSinceStartupAsDouble(); });

    app::RegisterGameScenes();
    account::RegisterLoginScene();
    const std::string first = options->scene.empty() ? app::FirstSceneName() : options->scene;
    app::StartKeptServices(first != account::kLoginSceneName);
    diagnostics::InstallDiagnostics();
    if (!plat::SceneManager::IsRegistered(first)) {
      std::cerr << "xiangqi: no scene '" << first << "'\n";
      return 2;
    }
    plat::SceneManager::LoadScene(first);
    app.Frame();

    if (options->headless) {
      status = RunHeadless(app, options->script);
    } else {
      status = RunWindow(app, *options);
    }
    plat::Audio::SetClock(nullptr);
  }
  plat::PlayerPrefs::Close();
  plat::Audio::Close();
  return status;
}
