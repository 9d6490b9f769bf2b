// The puzzle panel headless, in the real menu scene with the shipped puzzle table. Goal: under
// 5 ms of CPU to show a page of 110 levels.
//
//   CanJu/Show            the panel shown again: the solved flags refreshed from the stored
//                         preferences, the current puzzle's page drawn on the 110 buttons and
//                         scrolled to, the puzzle depth set
//   CanJu/ShowAndFrame    the same and the next frame (layout and the draw list of the page)
//   CanJu/TurnPage        the next or previous page drawn (UpdatePage alone)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "menus/game_menu_manager.h"
#include "menus/menu_scene_builder.h"
#include "modes/can_ju.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"

namespace {

class Panel {
 public:
  Panel() : app(plat::Application::Options{plat::ClockSource::Virtual, {540, 960}}) {
    folder_ = std::filesystem::temp_directory_path() / ("bench_modes_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::SetLogSink([](const plat::LogLine&) {});
    // Puzzle 116 to play: page 2, part solved, part open, part locked.
    for (int row = 0; row < 115; ++row)
      plat::PlayerPrefs::SetInt("CanJuLevelValue" + std::to_string(row), 2);
    menus::RegisterMenuScene();
    DefineData::FIGHTINGSCENENUM = 3;  // back from a puzzle: the panel shows at once
    plat::SceneManager::LoadScene(menus::kMenuSceneName);
    app.RunFor(1.0);
    plat::GameObject* panel = GameMenuManager::Ins()->CanJuPanel.get();
    canju = panel ? panel->GetComponent<CanJu>() : nullptr;
  }
  ~Panel() {
    plat::SetLogSink({});
    plat::PlayerPrefs::Close();
    std::filesystem::remove_all(folder_);
  }

  plat::Application app;
  CanJu* canju = nullptr;

 private:
  std::filesystem::path folder_;
};

void BM_CanJu_Show(benchmark::State& state) {
  Panel p;
  if (!p.canju) return state.SkipWithError("no puzzle panel");
  plat::GameObject* go = p.canju->gameObject();
  for (auto _ : state) {
    state.PauseTiming();
    go->SetActive(false);
    state.ResumeTiming();
    go->SetActive(true);
  }
  if (p.canju->PageNum != 2) state.SkipWithError("not the page of puzzle 116");
}
BENCHMARK(BM_CanJu_Show)->Unit(benchmark::kMillisecond);

void BM_CanJu_ShowAndFrame(benchmark::State& state) {
  Panel p;
  if (!p.canju) return state.SkipWithError("no puzzle panel");
  plat::GameObject* go = p.canju->gameObject();
  for (auto _ : state) {
    state.PauseTiming();
    go->SetActive(false);
    p.app.Frame();
    state.ResumeTiming();
    go->SetActive(true);
    p.app.Frame();
  }
}
BENCHMARK(BM_CanJu_ShowAndFrame)->Unit(benchmark::kMillisecond);

void BM_CanJu_TurnPage(benchmark::State& state) {
  Panel p;
  if (!p.canju) return state.SkipWithError("no puzzle panel");
  int page = 1;
  for (auto _ : state) {
    page = page % CanJu::kPageCount + 1;
    p.canju->UpdatePage(page);
  }
}
BENCHMARK(BM_CanJu_TurnPage)->Unit(benchmark::kMillisecond);

}  // namespace
