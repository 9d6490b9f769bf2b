// The review's costs and its marks on master games.
//
//   ReviewGame100     a 100-ply master game reviewed through the runner, one core: time per
//                     position against the bound
//   ReviewFrame       one frame of the review screen while the worker scores the game (frame
//                     CPU on the main thread; 60 frames a second leave 16.7 ms)
//   MasterGameMarks   every position of the record table's master games (category 4330) scored
//                     as the review scores them; the marks per game with today's thresholds and
//                     the losses they are drawn from. XQ_REVIEW_GAMES=N limits it to the first N
//                     games (20 unless set; "all" for all 199), XQ_REVIEW_SHARD=k/n takes every
//                     n-th game from the k-th, so separate processes can share the work.
//   ReviewListPage    one page turn of the review's lists: the games list with 10 000 kept games
//                     (arg 0), the exports folder's files with 30 000 files (arg 1); show_ms is
//                     the list's showing (the folder read once)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/modes/master_games.h"
#include "data/game_archive.h"
#include "engine/search.h"
#include "modes/review_analysis.h"
#include "modes/review_runner.h"
#include "modes/review_screen.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "ui/review_hook.h"

namespace {

using master_games::CpuSeconds;
using master_games::GameOf;
using master_games::Master;
using master_games::MasterGames;

void ReviewGame100(benchmark::State& state) {
  const review::ReviewGame game = GameOf(100);
  plat::DispatchQueue queue;
  double worst = 0, seconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    review::ReviewRunner runner;
    runner.SetGame(game);
    auto last = std::chrono::steady_clock::now();
    runner.onScored = [&](int) {
      const auto now = std::chrono::steady_clock::now();
      worst = std::max(worst, std::chrono::duration<double>(now - last).count());
      last = now;
    };
    runner.Start(queue);
    while (runner.Running()) {
      queue.WaitForExpected();
      queue.Drain();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  const double positions = game.Plies() + 1;
  state.counters["positions"] = positions;
  state.counters["ms_per_position"] =
      1000 * seconds / static_cast<double>(state.iterations()) / positions;
  state.counters["worst_position_ms"] = worst * 1000;
  state.counters["bound_ms"] = static_cast<double>(xq::kSearchHardLimitMs);
}
BENCHMARK(ReviewGame100)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The review scene on screen, the worker scoring a 100-ply game: the main thread's CPU per
// frame, frames stepped as the window would step them (a drain of the worker's posts included).
void ReviewFrame(benchmark::State& state) {
  const std::string folder = "/tmp/xq-review-bench-" + std::to_string(getpid());
  plat::SetDataFolder(folder);
  plat::PlayerPrefs::Open(folder + "/prefs.db");
  plat::SetAssetFolder(XQ_ASSET_DIR);
  const review::ReviewGame game = GameOf(100);
  // The real clock, as the window runs it: a frame never waits for the worker.
  plat::Application::Options options;
  options.clock = plat::ClockSource::Real;
  plat::Application app(options);
  review::RegisterReviewScene();
  ui::OpenReview({game.Fen(), game.MovesText(), "bench", "Scenes/MenuScene"});
  app.Frame();
  app.Frame();
  double cpu = 0, worst = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    // Frames at 60 a second until the whole game is scored.
    auto* screen = review::ReviewScreen::Ins();
    while (screen && !screen->Runner().Finished() && frames < 60 * 60) {
      const double t0 = CpuSeconds();
      app.Frame();
      const double dt = CpuSeconds() - t0;
      cpu += dt;
      worst = std::max(worst, dt);
      ++frames;
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
  }
  state.counters["frames"] = static_cast<double>(frames);
  auto* screen = review::ReviewScreen::Ins();
  state.counters["scored"] = screen ? screen->Runner().ScoredCount() : 0;
  state.counters["frame_cpu_us"] = 1e6 * cpu / static_cast<double>(std::max<int64_t>(frames, 1));
  state.counters["worst_frame_cpu_us"] = 1e6 * worst;
  plat::PlayerPrefs::Close();
  std::filesystem::remove_all(folder);
}
BENCHMARK(ReviewFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void MasterGameMarks(benchmark::State& state) {
  std::vector<Master> games = MasterGames();
  const char* limit = std::getenv("XQ_REVIEW_GAMES");
  size_t n = 20;
  if (limit) n = std::string(limit) == "all" ? games.size() : std::strtoul(limit, nullptr, 10);
  int shard = 0, shards = 1;
  if (const char* s = std::getenv("XQ_REVIEW_SHARD")) std::sscanf(s, "%d/%d", &shard, &shards);
  std::vector<int> losses;
  int marks[4] = {}, moves = 0, reviewed = 0;
  for (auto _ : state) {
    auto engine = std::make_unique<xq::Chalgorithm>();
    engine->initZobrist();
    for (size_t i = static_cast<size_t>(shard); i < std::min(n, games.size());
         i += static_cast<size_t>(shards)) {
      auto game = review::ReviewGame::FromIccs(games[i].fen, games[i].steps);
      if (!game) continue;
      ++reviewed;
      std::vector<review::PositionScore> scores;
      for (int ply = 0; ply <= game->Plies(); ++ply) {
        review::SetUpPosition(*engine, *game, ply);
        scores.push_back(review::ScorePosition(*engine));
      }
      for (int ply = 0; ply < game->Plies(); ++ply) {
        const auto v = review::JudgeMove(scores[static_cast<size_t>(ply)],
                                         scores[static_cast<size_t>(ply) + 1],
                                         game->moves[static_cast<size_t>(ply)]);
        ++moves;
        ++marks[static_cast<int>(v.mark)];
        if (scores[static_cast<size_t>(ply)].bestMove != game->moves[static_cast<size_t>(ply)])
          losses.push_back(v.loss);
      }
    }
  }
  std::sort(losses.begin(), losses.end());
  auto at = [&](double q) {
    return losses.empty() ? 0 : losses[static_cast<size_t>(q * (losses.size() - 1))];
  };
  std::printf(
      "master games %d, moves %d, not the engine's move %zu; loss p50 %d p80 %d p90 %d "
      "p95 %d p98 %d p99 %d; marks %d / %d / %d\n",
      reviewed, moves, losses.size(), at(0.5), at(0.8), at(0.9), at(0.95), at(0.98), at(0.99),
      marks[1], marks[2], marks[3]);
  const double g = std::max(reviewed, 1);
  state.counters["games"] = reviewed;
  state.counters["moves_per_game"] = moves / g;
  state.counters["inaccuracies_per_game"] = marks[1] / g;
  state.counters["mistakes_per_game"] = marks[2] / g;
  state.counters["blunders_per_game"] = marks[3] / g;
}
BENCHMARK(MasterGameMarks)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The data folder of a page-turn bench: 10 000 kept games of 80 plies, or 30 000 files in
// exports, made once per process.
std::string ListFolder(int files) {
  const std::string folder =
      "/tmp/xq-review-list-bench-" + std::to_string(files) + "-" + std::to_string(getpid());
  static struct Cleanup {
    std::vector<std::string> folders;
    ~Cleanup() {
      for (const auto& f : folders) std::filesystem::remove_all(f);
    }
  } cleanup;
  if (std::filesystem::exists(folder)) return folder;
  cleanup.folders.push_back(folder);
  std::filesystem::create_directories(folder + "/exports");
  plat::SetDataFolder(folder);
  if (files) {
    for (int i = 0; i < 30000; ++i)
      std::ofstream(folder + "/exports/g" + std::to_string(i) + ".pgn") << "x";
    return folder;
  }
  const review::ReviewGame game = GameOf(80);
  auto& archive = data::GameArchive::OfDataFolder();
  for (int i = 0; i < 10000; ++i) {
    data::ArchivedGame g;
    char when[32];
    std::snprintf(when, sizeof when, "2026-%02d-%02d %02d:%02d:00", 1 + i / 2000, 1 + i / 80 % 25,
                  i / 60 % 24, i % 60);
    g.playedAt = when;
    g.mode = 1;
    g.result = 1;
    g.startFen = game.Fen();
    g.moves = game.MovesText();
    data::NamePlayers(g, 1, 0);
    archive.Add(g);
  }
  return folder;
}

void ReviewListPage(benchmark::State& state) {
  const bool files = state.range(0) == 1;
  const std::string folder = ListFolder(files);
  plat::SetDataFolder(folder);
  plat::PlayerPrefs::Open(folder + "/prefs.db");
  plat::SetAssetFolder(XQ_ASSET_DIR);
  plat::InstallMediaHooks();
  {
    plat::Application app;
    review::RegisterReviewScene();
    ui::OpenReview({});
    app.Frame();
    auto* screen = review::ReviewScreen::Ins();
    // The list shown: the folder read once (files) or the first page (games).
    const auto shown = std::chrono::steady_clock::now();
    if (files) {
      screen->ShowFiles(0);
    } else {
      screen->ShowList(0);
    }
    state.counters["show_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - shown).count();
    int page = 0;
    for (auto _ : state) {
      page = page == 0 ? 1 : 0;
      screen->TurnListPage(page == 1 ? 1 : -1);
    }
    state.counters["page"] = screen->ListPage();
  }
  plat::PlayerPrefs::Close();
  plat::SetDataFolder("");
}
BENCHMARK(ReviewListPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
