// The shop over the menu, headless. Goal: opening it costs under 10 ms of CPU.
//
//   ShopPanel/Open              the shop button's opening: the panel from its template, the tabs,
//                               bindings, the four cool-downs and the board buttons, first frame
//   ShopPanel/OpenWithCooldowns the same while all four cool-downs run (rebuilt from the stored
//                               start times)
//   ShopPanel/TabSlide          a tab pressed and the pages' slide run to its end (0.5 s)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_menu.h"
#include "menus/game_menu_manager.h"
#include "menus/menu_scene_builder.h"
#include "menus/shop_scipts.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace {

class MenuWithShop : public BenchMenu {
 public:
  MenuWithShop() : BenchMenu("bench_shop") {}
  void Open() {
    GameMenuManager::Ins()->MenuBtnFun(plat::GameObject::Find("ShopBtn"));
    app.Frame();
  }
  void Close() {
    if (ShopScipts* s = ShopScipts::Ins()) plat::Destroy(s->gameObject());
    app.Frame();
  }
};

void OpenRounds(benchmark::State& state, MenuWithShop& menu) {
  for (auto _ : state) {
    state.PauseTiming();
    menu.Close();
    state.ResumeTiming();
    menu.Open();
  }
  if (!ShopScipts::Ins() || ShopScipts::Ins()->BuyBtns.size() != 14)
    state.SkipWithError("no shop with its fourteen buttons");
}

void BM_ShopPanel_Open(benchmark::State& state) {
  MenuWithShop menu;
  OpenRounds(state, menu);
}
BENCHMARK(BM_ShopPanel_Open)->Unit(benchmark::kMillisecond);

void BM_ShopPanel_OpenWithCooldowns(benchmark::State& state) {
  MenuWithShop menu;
  const std::string now = std::to_string(ShopScipts::NowTime());
  for (const char* key : {"WatchAdsGetGoldTime", "WatchAdsGetGoldTime2", "WatchAdsGetHuiqiTime",
                          "WatchAdsGetTipsTime"})
    plat::PlayerPrefs::SetString(key, now);
  OpenRounds(state, menu);
}
BENCHMARK(BM_ShopPanel_OpenWithCooldowns)->Unit(benchmark::kMillisecond);

void BM_ShopPanel_TabSlide(benchmark::State& state) {
  MenuWithShop menu;
  menu.Open();
  ShopScipts* shop = ShopScipts::Ins();
  int page = 0;
  for (auto _ : state) {
    page = (page + 1) % 3;
    shop->SelectMapBtn(page);
    menu.app.RunFor(0.5);
  }
}
BENCHMARK(BM_ShopPanel_TabSlide)->Unit(benchmark::kMillisecond);

}  // namespace
