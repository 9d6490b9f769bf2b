// The game's entry point in a browser (the web build's main.cpp): the same scenes and layer, with
// the frame loop on the browser's animation frame.
//
// The page (app/xiangqi/web/index.html and pre.js) has mounted the player's data folder from the
// browser's storage before main runs, and shows its own message when the page is not cross-origin
// isolated (the engine's worker thread needs it). Each animation frame the loop runs a game frame
// only when the layer wants one (input, something moving, a timer due, a worker's posted result) or
// the longest pause has passed, as the desktop's window loop does, and draws only when the
// picture changed: an idle menu draws nothing. After each frame that ran, the page copies what
// changed in the data folder into the browser's storage (pre.js: a save is reported done once
// it is durable there).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <emscripten/threading.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include "account/login_scene_builder.h"
#include "app/xiangqi/command_line.h"
#include "app/xiangqi/game_scenes.h"
#include "diagnostics/diagnostics.h"
#include "platform/media/audio.h"
#include "platform/media/gui.h"
#include "platform/media/resources.h"
#include "platform/media/window.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "platform/time/clock.h"

namespace {

using Clock = std::chrono::steady_clock;

// A step that counts time in its own per-frame code still runs this often (as on the desktop).
constexpr double kLongestPause = 0.1;
// A browser ends a page without an orderly shutdown (a closed tab, a phone that reclaims a
// hidden one), so the stored preferences the game changed without saving are saved within this
// time, and at once when the page is hidden (pre.js calls xq_save_now).
constexpr double kUnsavedAtMost = 1.0;

// While nothing moves for a while, the loop waits on a timer instead of running every
// animation frame; input on the page and a worker's result end that wait at once.
constexpr double kTimerFrom = 0.034;  // two animation frames or longer

std::atomic<bool> gWoken{false};  // a worker posted a result

struct WebGame {
  std::unique_ptr<plat::Application> app;
  std::unique_ptr<plat::WindowRenderer> window;
  std::unique_ptr<plat::DebugGui> gui;
  Clock::time_point lastFrame = Clock::now();
  Clock::time_point lastSave = Clock::now();
  bool stopped = false;
  int timerMs = 0;  // the loop's timer while it waits; 0: on the animation frame
};

WebGame* gGame = nullptr;

// The next turn of the loop: the next animation frame, or a timer when nothing is due sooner.
void ScheduleNext(WebGame& g, double wait) {
  const int ms = wait >= kTimerFrom ? static_cast<int>(wait * 1000) : 0;
  if (ms == g.timerMs) return;
  g.timerMs = ms;
  if (ms > 0) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, ms);
  } else {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
}

// Counters the page's tests and benchmarks read (Module._xq_frames_run() and so on).
long gFramesRun = 0;
long gFramesDrawn = 0;

void Step(void* arg) {
  auto& g = *static_cast<WebGame*>(arg);
  plat::Application& app = *g.app;
  if (app.quitRequested() || plat::IsQuitRequested()) {
    if (!g.stopped) {
      g.stopped = true;
      plat::PlayerPrefs::Save();
      EM_ASM({
        Module['xqPersistNow']();
        if (Module['xqShowEnded']) Module['xqShowEnded']();
      });
      emscripten_cancel_main_loop();
    }
    return;
  }
  bool hadInput = false;
  for (const plat::InputEvent& e : g.window->PollEvents()) {
    hadInput = true;
    if (e.type == plat::InputEvent::Type::Quit) {
      plat::RequestQuit(plat::QuitReason::WindowClose);
    } else {
      app.PushEvent(e);
    }
  }
  const bool guiShown = diagnostics::GuiWantsFrames();
  const double sinceLast = std::chrono::duration<double>(Clock::now() - g.lastFrame).count();
  const bool woken = gWoken.exchange(false);
  if (!hadInput && !woken && !guiShown && !g.window->redrawNeeded() && sinceLast < kLongestPause &&
      app.SecondsToNextFrame() > 0) {
    ScheduleNext(g, std::min(app.SecondsToNextFrame(), kLongestPause - sinceLast));
    return;  // nothing to do until later
  }
  g.lastFrame = Clock::now();
  g.window->SetTextInput(app.wantsTextInput() || guiShown);
  app.Frame();
  ++gFramesRun;
  plat::Audio::Update();
  if (app.drawingChanged() || g.window->redrawNeeded() || guiShown) {
    g.window->Render(app.drawList());
    if (guiShown) g.gui->Frame(plat::Time::unscaledDeltaTime());
    g.window->Present();
    ++gFramesDrawn;
    // The benchmarks' first frame: milliseconds from the page's navigation to the first picture.
    if (gFramesDrawn == 1) EM_ASM({ Module['xqFirstFrameMs'] = performance.now(); });
  }
  if (std::chrono::duration<double>(Clock::now() - g.lastSave).count() >= kUnsavedAtMost) {
    g.lastSave = Clock::now();
    if (plat::PlayerPrefs::Store().HasUnsavedChanges()) plat::PlayerPrefs::Save();
  }
  EM_ASM({ Module['xqPersistCheck'](); });
  ScheduleNext(g, guiShown || g.window->redrawNeeded()
                      ? 0
                      : std::min(app.SecondsToNextFrame(), kLongestPause));
}

// A turn of the loop now, outside its schedule (input on the page, a worker's result).
void StepNow(void*) {
  if (gGame && !gGame->stopped) Step(gGame);
}

}  // namespace

extern "C" {
void xq_probe_start();  // web_probe.cpp
EMSCRIPTEN_KEEPALIVE long xq_frames_run() {
  return gFramesRun;
}
EMSCRIPTEN_KEEPALIVE long xq_frames_drawn() {
  return gFramesDrawn;
}
// Input reached the page (pre.js, after SDL's own handlers took it): the loop turns now
// rather than at the end of its timer.
EMSCRIPTEN_KEEPALIVE void xq_wake() {
  if (gGame && gGame->timerMs > 0) StepNow(nullptr);
}
// The page is being hidden or left: what is unsaved is saved and copied to the browser's storage.
EMSCRIPTEN_KEEPALIVE void xq_save_now() {
  if (plat::PlayerPrefs::Store().HasUnsavedChanges()) plat::PlayerPrefs::Save();
  EM_ASM({ Module['xqPersistNow'](); });
}
}

int main() {
  plat::SetDataFolder("/data");  // the browser's storage, mounted by the page (pre.js)
  plat::SetAssetFolder("/assets");
  xq_probe_start();
  app::StartLogging(false);

  double cssWidth = 540, cssHeight = 960;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);

  plat::InstallMediaHooks();
  plat::Audio::Open(plat::AudioBackend::Mixer);

  static WebGame game;  // lives as long as the page
  plat::Application::Options appOptions;
  appOptions.clock = plat::ClockSource::Real;
  appOptions.screenSize = {static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
  game.app = std::make_unique<plat::Application>(appOptions);
  plat::WindowRenderer::Options windowOptions;
  windowOptions.title = "中国象棋";
  windowOptions.size = appOptions.screenSize;
  game.window = std::make_unique<plat::WindowRenderer>(windowOptions);
  if (!game.window->ok()) {
    EM_ASM({ Module['xqShowError']('WebGL is not available in this browser.'); });
    return 1;
  }
  game.gui = std::make_unique<plat::DebugGui>(*game.window);
  gGame = &game;
  // A worker's result: the main thread turns the loop at once when it waits on its timer.
  game.app->time().dispatch().SetWakeHook([] {
    gWoken = true;
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, StepNow, nullptr);
  });
  plat::Application& app = *game.app;
  plat::Audio::SetClock([&app] { return app.time().clock().realtimeSinceStartupAsDouble(); });

  app::RegisterGameScenes();
  account::RegisterLoginScene();
  const std::string first = app::FirstSceneName();
  app::StartKeptServices(first != account::kLoginSceneName);
  diagnostics::InstallDiagnostics();
  plat::SceneManager::LoadScene(first);
  app.Frame();
  EM_ASM({
    if (Module['xqStarted']) Module['xqStarted']();
  });
  // 0 frames a second: the browser's animation frame.
  emscripten_set_main_loop_arg(Step, &game, 0, false);
  return 0;
}
