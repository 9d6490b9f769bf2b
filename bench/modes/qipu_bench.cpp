// The record browser headless: what a frame costs while the longest category's list scrolls.
// Goal: under 1 ms of CPU a frame.
//
//   Qipu/ScrollFrame     a whole menu frame with one wheel step over the list (down to the end
//                        and back up again): input, the re-binding of the rows, layout and the
//                        draw list
//   Qipu/IdleListFrame   the same frame with the list standing still, for comparison
//   Qipu/RebindRows      the rows re-bound for a new scroll position alone (no frame)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/json_manager.h"
#include "menus/game_menu_manager.h"
#include "menus/menu_scene_builder.h"
#include "modes/qipu.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"

namespace {

class Browser {
 public:
  Browser() : app(plat::Application::Options{plat::ClockSource::Virtual, {540, 960}}) {
    folder_ = std::filesystem::temp_directory_path() / ("bench_qipu_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::SetLogSink([](const plat::LogLine&) {});
    menus::RegisterMenuScene();
    DefineData::FIGHTINGSCENENUM = 999;
    plat::SceneManager::LoadScene(menus::kMenuSceneName);
    app.Frame();
    GameMenuManager::Ins()->MenuBtnFun(plat::GameObject::Find("QIpuBtn"));
    app.RunFor(1.5);  // the tip gone
    plat::Transform* canvas = plat::GameObject::Find("Canvas")->transform();
    qipu = canvas->FindRecursive("QiPu_PanelObj")->gameObject()->GetComponent<Qipu>();
    JsonManager* tables = JsonManager::Ins();
    for (int c = 1; c <= JsonManager::kCategoryCount; ++c)
      if (tables->GetTagViewInfo(c)->size() > tables->GetTagViewInfo(longest)->size()) longest = c;
    qipu->MainItemBtn(qipu->MainParent->transform()->GetChild(longest - 1)->gameObject());
    app.RunFor(0.5);
  }
  ~Browser() {
    plat::SetLogSink({});
    plat::PlayerPrefs::Close();
    std::filesystem::remove_all(folder_);
  }
  size_t count() const { return qipu->_sourceList.size(); }

  plat::Application app;
  Qipu* qipu = nullptr;
  int longest = 1;

 private:
  std::filesystem::path folder_;
};

void BM_Qipu_ScrollFrame(benchmark::State& state) {
  Browser b;
  plat::InputEvent wheel;
  wheel.type = plat::InputEvent::Type::Scroll;
  wheel.position = b.qipu->loopScrollView->transform()->ScreenRect().Center();
  wheel.wheel = {0, -1};
  plat::Transform* content = b.qipu->content.get();
  const float end = content->rect().height - b.qipu->loopScrollView->transform()->rect().height;
  float last = -1;
  int turns = 0;
  for (auto _ : state) {
    const float y = content->anchoredPosition().y;
    // Down to the end, then back up, then down again.
    if (wheel.wheel.y < 0 && (y >= end - 1 || y == last)) wheel.wheel.y = 1, ++turns;
    if (wheel.wheel.y > 0 && y <= 0) wheel.wheel.y = -1, ++turns;
    last = y;
    b.app.PushEvent(wheel);
    b.app.Frame();
  }
  state.counters["entries"] = static_cast<double>(b.count());
  state.counters["ends"] = turns;  // how often it reached an end of the list
  state.counters["rows"] = static_cast<double>(b.qipu->ItemPrefabList.size());
}
BENCHMARK(BM_Qipu_ScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_Qipu_IdleListFrame(benchmark::State& state) {
  Browser b;
  for (auto _ : state) b.app.Frame();
}
BENCHMARK(BM_Qipu_IdleListFrame)->Unit(benchmark::kMicrosecond);

void BM_Qipu_RebindRows(benchmark::State& state) {
  Browser b;
  LoopScrollView* list = b.qipu->loopScrollView.get();
  const int count = static_cast<int>(b.count());
  int index = 0;
  for (auto _ : state) {
    index = (index + 7) % (count - 10);
    list->MoveIndexToTop(index);
  }
}
BENCHMARK(BM_Qipu_RebindRows)->Unit(benchmark::kMicrosecond);

}  // namespace
