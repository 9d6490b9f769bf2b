// xq-match: engine-versus-engine matches and think-time figures for the command-line engine.
//
//   xq-match think <engine> [--depths 20,40] [--cap MS]
//       Searches the thirty fixed middle games at each depth and prints the median, 90th
//       percentile and worst time from "go" to "bestmove"; then the two checking-line positions.
//   xq-match play <engine A> <depth A> <engine B> <depth B> [--games N] [--jobs N]
//                 [--max-plies N] [--cap MS]
//       Plays N games (default 40) from the fixed openings, each opening once with either
//       engine as Red, in N jobs side by side, and prints A's wins, draws, losses and score.
//
// Games are judged by the game's engine: no legal move loses; a position on the board for the
// third time since the last capture ends the game, lost for a side that gave check with every
// move meanwhile and drawn otherwise; no attacking piece left, or 120 plies without a capture,
// is a draw; at the ply cap the side ahead by more than 150 points of the evaluation wins,
// otherwise it is a draw. An engine that gives no move within the cap is sent "stop"; one that
// still does not answer, or gives an illegal move, loses the game.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "engine/notation.h"
#include "engine/position.h"
#include "tools/match/engine_process.h"
#include "tools/match/positions.h"

namespace {

using match::EngineProcess;
using xq::Chalgorithm;

// The engine's distance from a search root and its search tables are class-wide: the judges of
// games run side by side take turns.
std::mutex g_rules;

struct Figures {
  double median, p90, worst;
};

Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const size_t n = ms.size();
  const size_t i90 = static_cast<size_t>(std::ceil(0.9 * static_cast<double>(n))) - 1;
  const double median = n % 2 == 1 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
  return {median, ms[i90], ms.back()};
}

int Think(const std::string& path, const std::vector<int>& depths, int capMs) {
  EngineProcess engine;
  if (!engine.Start(path)) {
    std::fprintf(stderr, "xq-match: cannot run %s\n", path.c_str());
    return 2;
  }
  std::printf("think time of %s (cap %d ms, then stop)\n", path.c_str(), capMs);
  for (const int depth : depths) {
    std::vector<double> times;
    int stops = 0;
    for (const char* fen : match::kMiddleGames) {
      double ms = 0;
      bool stopped = false;
      const std::string mv =
          engine.Go(std::string("position fen ") + fen, "depth " + std::to_string(depth), capMs,
                    10000, &ms, &stopped);
      if (stopped) stops++;
      times.push_back(mv.empty() ? 1e9 : ms);
    }
    const Figures f = Summarise(times);
    std::printf("depth %d over %zu middle games: median %.0f ms, p90 %.0f ms, worst %.0f ms%s\n",
                depth, times.size(), f.median, f.p90, f.worst,
                stops > 0 ? (" (" + std::to_string(stops) + " stopped at the cap)").c_str() : "");
    std::fflush(stdout);
  }
  for (const char* fen : match::kCheckingLines) {
    for (const int depth : {17, 20, 25, 35, 40}) {
      double ms = 0;
      bool stopped = false;
      const std::string mv =
          engine.Go(std::string("position fen ") + fen, "depth " + std::to_string(depth), capMs,
                    10000, &ms, &stopped);
      std::printf("%s depth %d: %s in %.0f ms%s\n", fen, depth,
                  mv.empty() ? "no answer" : mv.c_str(), ms,
                  stopped ? " (stopped at the cap)" : "");
      std::fflush(stdout);
    }
  }
  return 0;
}

enum class Outcome { kRedWins, kBlackWins, kDraw };

struct GameResult {
  Outcome outcome;
  std::string reason;
  int plies;
};

// Judges the position after a move; false while the game goes on.
bool Judge(Chalgorithm& pos, GameResult* r) {
  std::lock_guard<std::mutex> lock(g_rules);
  Chalgorithm::nDistance = 0;
  const Outcome moverWins = pos.sdPlayer == 1 ? Outcome::kRedWins : Outcome::kBlackWins;
  const Outcome moverLoses = pos.sdPlayer == 1 ? Outcome::kBlackWins : Outcome::kRedWins;
  if (pos.IsMate()) {
    *r = {moverWins, "mate", 0};
    return true;
  }
  const int status = pos.RepStatus(2);
  if (status != 0) {
    const int vl = pos.RepValue(status);  // for the side to move
    if (vl < -xq::WIN_VALUE) {
      *r = {moverWins, "perpetual check by the side to move", 0};
    } else if (vl > xq::WIN_VALUE) {
      *r = {moverLoses, "perpetual check", 0};
    } else {
      *r = {Outcome::kDraw, "threefold repetition", 0};
    }
    return true;
  }
  if (!pos.ISHasProgChess()) {
    *r = {Outcome::kDraw, "no attacking piece", 0};
    return true;
  }
  if (pos.Get_nMoveNum() > 120) {
    *r = {Outcome::kDraw, "120 plies without a capture", 0};
    return true;
  }
  return false;
}

GameResult PlayGame(EngineProcess* red, int redDepth, EngineProcess* black, int blackDepth,
                    const char* opening, int maxPlies, int capMs) {
  auto pos = std::make_unique<Chalgorithm>();
  {
    std::lock_guard<std::mutex> lock(g_rules);
    pos->InitShareArithmetic();
    pos->Startup();
  }
  std::string moves;
  auto play = [&](const std::string& text) {
    std::lock_guard<std::mutex> lock(g_rules);
    const int mv = xq::notation::TextToMove(text);
    if (mv == 0 || !pos->LegalMove(mv) || !pos->MakeMove(mv)) return false;
    if (pos->Captured()) pos->SetIrrev();
    moves += (moves.empty() ? "" : " ") + text;
    return true;
  };
  std::istringstream in(opening);
  for (std::string mv; in >> mv;) play(mv);
  red->Send("ucinewgame");
  black->Send("ucinewgame");
  GameResult r{Outcome::kDraw, "", 0};
  int plies = 2;
  for (; plies < maxPlies; plies++) {
    const bool redToMove = pos->sdPlayer == 0;
    EngineProcess* side = redToMove ? red : black;
    const int depth = redToMove ? redDepth : blackDepth;
    double ms = 0;
    bool stopped = false;
    const std::string mv = side->Go("position startpos moves " + moves,
                                    "depth " + std::to_string(depth), capMs, 10000, &ms, &stopped);
    const Outcome loses = redToMove ? Outcome::kBlackWins : Outcome::kRedWins;
    if (mv.empty()) return {loses, "no answer", plies};
    if (!play(mv)) return {loses, "illegal move " + mv, plies};
    if (Judge(*pos, &r)) {
      r.plies = plies + 1;
      return r;
    }
  }
  std::lock_guard<std::mutex> lock(g_rules);
  const int redAhead = pos->vlWhite - pos->vlBlack;
  if (redAhead > 150) return {Outcome::kRedWins, "ahead at the ply cap", plies};
  if (redAhead < -150) return {Outcome::kBlackWins, "ahead at the ply cap", plies};
  return {Outcome::kDraw, "even at the ply cap", plies};
}

int Play(const std::string& pathA, int depthA, const std::string& pathB, int depthB, int games,
         int jobs, int maxPlies, int capMs) {
  std::atomic<int> next{0};
  std::mutex lock;
  int wins = 0, draws = 0, losses = 0;
  auto worker = [&] {
    EngineProcess a, b;
    if (!a.Start(pathA) || !b.Start(pathB)) return;
    for (int g; (g = next++) < games;) {
      const char* opening = match::kOpenings[(g / 2) % std::size(match::kOpenings)];
      const bool aIsRed = g % 2 == 0;
      const GameResult r = aIsRed ? PlayGame(&a, depthA, &b, depthB, opening, maxPlies, capMs)
                                  : PlayGame(&b, depthB, &a, depthA, opening, maxPlies, capMs);
      std::lock_guard<std::mutex> hold(lock);
      const char* word = "draw";
      if (r.outcome != Outcome::kDraw) {
        const bool aWon = (r.outcome == Outcome::kRedWins) == aIsRed;
        word = aWon ? "A wins" : "B wins";
        (aWon ? wins : losses)++;
      } else {
        draws++;
      }
      std::printf("game %2d  opening %-11s  A is %-5s  %-6s after %3d plies (%s)\n", g + 1, opening,
                  aIsRed ? "Red" : "Black", word, r.plies, r.reason.c_str());
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; j++) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  const int played = wins + draws + losses;
  std::printf("A = %s depth %d, B = %s depth %d\n", pathA.c_str(), depthA, pathB.c_str(), depthB);
  std::printf("A: %d wins, %d draws, %d losses of %d games: %.1f %%\n", wins, draws, losses, played,
              played > 0 ? 100.0 * (wins + 0.5 * draws) / played : 0.0);
  return played == games ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: xq-match think <engine> [--depths 20,40] [--cap MS]\n"
               "       xq-match play <engine A> <depth A> <engine B> <depth B> [--games N]\n"
               "                     [--jobs N] [--max-plies N] [--cap MS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  auto option = [&](const char* name, int fallback) {
    for (size_t i = 0; i + 1 < args.size(); i++) {
      if (args[i] == name) return std::atoi(args[i + 1].c_str());
    }
    return fallback;
  };
  if (args.size() >= 2 && args[0] == "think") {
    std::vector<int> depths;
    std::string list = "20,40";
    for (size_t i = 0; i + 1 < args.size(); i++) {
      if (args[i] == "--depths") list = args[i + 1];
    }
    std::istringstream in(list);
    for (std::string d; std::getline(in, d, ',');) depths.push_back(std::atoi(d.c_str()));
    return Think(args[1], depths, option("--cap", 60000));
  }
  if (args.size() >= 5 && args[0] == "play") {
    return Play(args[1], std::atoi(args[2].c_str()), args[3], std::atoi(args[4].c_str()),
                option("--games", 40), option("--jobs", 4), option("--max-plies", 200),
                option("--cap", 20000));
  }
  return Usage();
}
