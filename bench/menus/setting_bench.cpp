// The settings panel over the menu, headless. Goal: opening it (thirty reward cells) costs under
// 10 ms of CPU.
//
//   SettingPanel/Open            the head picture's opening: the panel and its thirty cells from
//                                their templates, the strip, the statistics, the first frame
//   SettingPanel/OpenAllWaiting  the same with every level reached and waiting (thirty pulses)
//   Frame/SettingPanelPulsing    a frame of the open panel while its pulses run
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_menu.h"
#include "data/json_manager.h"
#include "menus/game_menu_manager.h"
#include "menus/menu_scene_builder.h"
#include "menus/setting.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace {

class MenuWithSettings : public BenchMenu {
 public:
  MenuWithSettings() : BenchMenu("bench_setting") {}
  void Open() {
    GameMenuManager::Ins()->SettingBtnFun();
    app.Frame();
  }
  void Close() {
    if (Setting* s = Setting::Current()) plat::Destroy(s->gameObject());
    app.Frame();
  }
};

void OpenRounds(benchmark::State& state, MenuWithSettings& menu) {
  for (auto _ : state) {
    state.PauseTiming();
    menu.Close();
    state.ResumeTiming();
    menu.Open();
  }
  if (!Setting::Current() || Setting::Current()->SettingDataItemObj.size() != 30)
    state.SkipWithError("no panel with thirty cells");
}

void BM_SettingPanel_Open(benchmark::State& state) {
  MenuWithSettings menu;
  OpenRounds(state, menu);
}
BENCHMARK(BM_SettingPanel_Open)->Unit(benchmark::kMillisecond);

void BM_SettingPanel_OpenAllWaiting(benchmark::State& state) {
  MenuWithSettings menu;
  for (int row = 1; row < 30; ++row) JsonManager::Ins()->SaveLevelValue(row, 1);
  OpenRounds(state, menu);
}
BENCHMARK(BM_SettingPanel_OpenAllWaiting)->Unit(benchmark::kMillisecond);

void BM_Frame_SettingPanelPulsing(benchmark::State& state) {
  MenuWithSettings menu;
  for (int row = 1; row < 30; ++row) JsonManager::Ins()->SaveLevelValue(row, 1);
  menu.Open();
  menu.app.RunFor(0.5);
  for (auto _ : state) menu.app.Frame();
}
BENCHMARK(BM_Frame_SettingPanelPulsing)->Unit(benchmark::kMicrosecond);

}  // namespace
