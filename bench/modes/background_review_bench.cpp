// The background review's costs, on the game's real clock as the window runs it.
//
//   BackgroundReview100   a kept 100-ply master game reviewed by the background review in the
//                         menu, frames at 60 a second: wall time from its first search to the
//                         game kept with its marks, the process's CPU over that time (the worker
//                         and the main thread), the main thread's CPU per frame and the worst
//                         frame's wall time (the one that writes the review, synced)
//   TableBesideIt/0, /1   the two-player table's frames: a move tap's frame and an idle frame,
//                         main-thread CPU; /0 without the background review, /1 with it in the
//                         middle of that game when the table's scene came (it stops there, so
//                         the figures should be the same)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/modes/master_games.h"
#include "data/game_archive.h"
#include "engine/facade.h"
#include "modes/background_review.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/game_pad.h"
#include "table/game_scene_builder.h"

namespace {

using master_games::CpuSeconds;
using master_games::GameOf;
using plat::GameObject;

// A data folder with one kept game not reviewed yet, a real-clock program world with the menu's
// name on an empty scene and the table's scene, and (with `background`) the background review.
class World {
 public:
  explicit World(bool background)
      : app(plat::Application::Options{plat::ClockSource::Real, {540, 960}}) {
    folder_ = std::filesystem::temp_directory_path() / ("bench_bg_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::SetDataFolder(folder_.string());
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::SetLogSink([](const plat::LogLine&) {});
    const review::ReviewGame game = GameOf(100);
    data::ArchivedGame kept;
    kept.mode = 2;
    kept.startFen = game.startFen;
    kept.moves = game.MovesText();
    data::NamePlayers(kept, 2, -1);
    data::GameArchive::OfDataFolder().Add(kept);
    if (!plat::SceneManager::IsRegistered("Scenes/MenuScene"))
      plat::SceneManager::Register("Scenes/MenuScene",
                                   [](plat::Scene&) { GameObject::Create("Canvas"); });
    RegisterGameScene();
    if (background) bg = review::BackgroundReview::Install();
  }
  ~World() {
    plat::SetLogSink({});
    plat::PlayerPrefs::Close();
    plat::SetDataFolder("");
    std::filesystem::remove_all(folder_);
  }
  // One frame of the window's 60 a second; the main thread's CPU it took.
  double Frame() {
    const double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto w0 = std::chrono::steady_clock::now();
    app.Frame();
    const double dt = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
    // The frame's own wall time too: a synced write waits without using the CPU.
    lastWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
    return dt;
  }
  void Load(const char* scene) {
    plat::SceneManager::LoadScene(scene);
    Frame();
  }

  plat::Application app;
  review::BackgroundReview* bg = nullptr;
  double lastWall = 0;

 private:
  std::filesystem::path folder_;
};

void BackgroundReview100(benchmark::State& state) {
  for (auto _ : state) {
    World world(true);
    world.Load("Scenes/MenuScene");
    while (!world.bg->Searching()) world.Frame();  // the menu settles first
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    double frameCpu = 0, worst = 0, worstWall = 0;
    int frames = 0;
    while (world.bg->GamesReviewed() == 0 && frames < 60 * 120) {
      const double dt = world.Frame();
      frameCpu += dt;
      worst = std::max(worst, dt);
      worstWall = std::max(worstWall, world.lastWall);
      ++frames;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    state.counters["positions"] = world.bg->PositionsScored();
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    state.counters["frame_cpu_us"] = 1e6 * frameCpu / std::max(frames, 1);
    state.counters["worst_frame_cpu_us"] = 1e6 * worst;
    state.counters["worst_frame_wall_us"] = 1e6 * worstWall;
  }
}
BENCHMARK(BackgroundReview100)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void TableBesideIt(benchmark::State& state) {
  const bool background = state.range(0) != 0;
  for (auto _ : state) {
    World world(background);
    if (background) {
      // In the middle of the game's review when the table comes.
      world.Load("Scenes/MenuScene");
      while (world.bg->PositionsScored() < 10) world.Frame();
    }
    DefineData::FIGHTINGSCENENUM = 2;
    world.Load(kGameSceneName);
    GamePad* pad = GamePad::Ins();
    for (int i = 0; i < 30; ++i) world.Frame();
    auto point = [&](int sq) {
      int x, y;
      pad->PointOfSquare(sq, x, y);
      return GameObject::Find("ImagePos_" + std::to_string(x) + "_" + std::to_string(y));
    };
    auto send = [&](GameObject* go, plat::InputEvent::Type type) {
      plat::InputEvent e;
      e.position = go->transform()->ScreenRect().Center();
      e.type = type;
      world.app.PushEvent(e);
    };
    // The cannon h3 to e3, a fresh game each time: the frame the press of e3 lands in.
    const int h3 = 10 + 16 * 10, e3 = 7 + 16 * 10;
    double tap = 0, tapWorst = 0, idle = 0;
    const int taps = 20, idles = 300;
    for (int i = 0; i < taps; ++i) {
      pad->Restart();
      for (int k = 0; k < 30; ++k) world.Frame();
      send(point(h3), plat::InputEvent::Type::PointerDown);
      world.Frame();
      send(point(h3), plat::InputEvent::Type::PointerUp);
      world.Frame();
      send(point(e3), plat::InputEvent::Type::PointerDown);
      const double dt = world.Frame();
      tap += dt;
      tapWorst = std::max(tapWorst, dt);
      send(point(e3), plat::InputEvent::Type::PointerUp);
      world.Frame();
      if (xq::DllInterfaceManager::Instance().GET_m_nHistory() != 2)
        state.SkipWithError("the tap made no move");
    }
    for (int k = 0; k < 60; ++k) world.Frame();
    for (int i = 0; i < idles; ++i) idle += world.Frame();
    state.counters["tap_frame_us"] = 1e6 * tap / taps;
    state.counters["worst_tap_frame_us"] = 1e6 * tapWorst;
    state.counters["idle_frame_us"] = 1e6 * idle / idles;
    state.counters["background_positions"] = world.bg ? world.bg->PositionsScored() : 0;
    state.counters["background_searching"] = world.bg && world.bg->Searching() ? 1 : 0;
  }
}
BENCHMARK(TableBesideIt)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
