// The menu scene headless: what it costs to build and show it, and what a frame of the idle menu
// costs. Goals: under 50 ms of CPU for the scene, under 1 ms for an idle frame.
//
//   MenuScene/BuildAndShow   from another scene: the switch, the builder, every object waking
//                            and starting, the first layout and draw list (the scene's first
//                            frame, as after a game)
//   MenuScene/BuildAndDraw   the same and the software renderer's picture of that frame
//   Frame/IdleMenu           a frame of the home panel with nothing happening
//   Frame/IdleMenuPulse      the same while the reward pulse runs
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_menu.h"
#include "data/json_manager.h"
#include "menus/game_menu_manager.h"
#include "menus/menu_scene_builder.h"
#include "platform/base/log.h"
#include "platform/media/renderer.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace {

constexpr const char* kElsewhere = "Bench/Elsewhere";

class Menu : public BenchMenu {
 public:
  Menu() : BenchMenu("bench_menus") {
    if (!plat::SceneManager::IsRegistered(kElsewhere))
      plat::SceneManager::Register(kElsewhere,
                                   [](plat::Scene&) { plat::GameObject::Create("Nothing"); });
  }
  void Show() {
    plat::SceneManager::LoadScene(menus::kMenuSceneName);
    app.Frame();
  }
  void Leave() {
    plat::SceneManager::LoadScene(kElsewhere);
    app.Frame();
  }
};

void BM_MenuScene_BuildAndShow(benchmark::State& state) {
  Menu menu;
  for (auto _ : state) {
    state.PauseTiming();
    menu.Leave();
    state.ResumeTiming();
    menu.Show();
  }
  if (!GameMenuManager::Ins() || !plat::GameObject::Find("AIBtn"))
    state.SkipWithError("no menu was built");
}
BENCHMARK(BM_MenuScene_BuildAndShow)->Unit(benchmark::kMillisecond);

// The same with the first frame drawn by the software renderer (its pictures cached after the
// first round), for an upper bound of what showing it costs without a graphics card.
void BM_MenuScene_BuildAndDraw(benchmark::State& state) {
  Menu menu;
  plat::HeadlessRenderer renderer;
  for (auto _ : state) {
    state.PauseTiming();
    menu.Leave();
    state.ResumeTiming();
    menu.Show();
    renderer.Render(menu.app.drawList());
  }
}
BENCHMARK(BM_MenuScene_BuildAndDraw)->Unit(benchmark::kMillisecond);

void BM_Frame_IdleMenu(benchmark::State& state) {
  Menu menu;
  for (auto _ : state) menu.app.Frame();
}
BENCHMARK(BM_Frame_IdleMenu)->Unit(benchmark::kMicrosecond);

void BM_Frame_IdleMenuPulse(benchmark::State& state) {
  Menu menu;
  JsonManager::Ins()->SaveLevelValue(3, 1);
  menu.Show();
  menu.app.RunFor(1.0);
  for (auto _ : state) menu.app.Frame();
}
BENCHMARK(BM_Frame_IdleMenuPulse)->Unit(benchmark::kMicrosecond);

}  // namespace
