// What the escape check adds to the computer's reply in a puzzle (it runs on the worker right
// after the reply's search, so the reply is posted this much later; the 1.5 s hold follows).
// The check is bounded by nodes, so its worst case is the case that spends both budgets.
//
//   EscapeCheck/Settled    a wrong try on a short puzzle: Red's search shows at once that no
//                          mate is left (puzzle 1, e9e10 met by the general's capture)
//   EscapeCheck/Slower     a slow but forced try: Red's mate in three is found (puzzle 2, e9f9)
//   EscapeCheck/BlackMates Red's search runs out, Black's own mate settles it (puzzle 155)
//   EscapeCheck/Unsure     both budgets spent, nothing said (puzzle 309, eight moves deep)
#include <benchmark/benchmark.h>

#include "engine/facade.h"
#include "engine/notation.h"
#include "table/puzzle_escape.h"

namespace {

struct Try {
  const char* fen;
  int mate;
  const char* tryMove;
  const char* reply;
};

constexpr Try kSettled{"5kb2/4P4/4P4/9/8R/8R/7CC/9/2pr1p2c/4K4 w", 1, "e9e10", "f10e10"};
constexpr Try kSlower{"5kc1c/1C2P4/b4N3/4P4/9/9/9/9/4p3r/2RK5 w", 2, "e9f9", "f10e10"};
constexpr Try kBlackMates{"N2k1a3/5P3/3a5/9/9/9/9/C3RA3/4Nr3/2p1K1pnc w", 6, "a3d3", "d8e9"};
constexpr Try kUnsure{"2baka3/3N4C/4b4/1r2PR3/9/9/4c4/2nR3C1/5p2r/4K4 w", 8, "e7e8", "b7f7"};

void BM_EscapeCheck(benchmark::State& state, Try t) {
  auto& dll = xq::DllInterfaceManager::Instance();
  dll.InitShareArithmetic();
  dll.SetCanJuDataFen(t.fen);
  dll.MakeMove(xq::notation::TextToMove(t.tryMove));
  const int reply = xq::notation::TextToMove(t.reply);
  uint64_t nodes = 0;
  for (auto _ : state) {
    const puzzle_escape::Facts facts = puzzle_escape::Examine(reply, t.mate - 1, 0, 0);
    benchmark::DoNotOptimize(puzzle_escape::Decide(facts));
    nodes = facts.red.nodes + facts.black.nodes;
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}

BENCHMARK_CAPTURE(BM_EscapeCheck, Settled, kSettled)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EscapeCheck, Slower, kSlower)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EscapeCheck, BlackMates, kBlackMates)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EscapeCheck, Unsure, kUnsure)->Unit(benchmark::kMillisecond);

}  // namespace
