// The search: deepening and its limits, the root's random term, the hash table, and stopping
// a search from another thread.
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "engine/bench_positions.h"
#include "engine/search.h"
#include "engine_test_util.h"

namespace xq {
namespace {

using test::Mv;
using test::NewEngine;
using test::Snapshot;

constexpr const char* kMiddleGame =
    "r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1CN3NC1/9/R1BAKAB1R w";
// Chariot b1 to b10 mates: a9 covers the ninth rank.
constexpr const char* kMateInOne = "4k4/R8/9/9/9/9/9/9/9/1R1K5 w";

// The search's virtual clock and what it reported, reset for every test.
class EngineSearch : public ::testing::Test {
 protected:
  static inline std::atomic<int64_t> now{0};
  static inline std::vector<IterationInfo> iterations;
  static inline std::atomic<int> iterationCount{0};
  static inline int64_t msPerIteration = 0;

  void SetUp() override {
    now = 0;
    msPerIteration = 0;
    iterations.clear();
    iterationCount = 0;
    Chalgorithm::SetTickCounter([] { return now.load(); });
    Chalgorithm::SetIterationObserver(
        [](void*, const IterationInfo& info) {
          iterations.push_back(info);
          iterationCount++;
          now += msPerIteration;
        },
        nullptr);
    Chalgorithm::SetRandomSeed(1);
    Chalgorithm::ClearStop();
  }
  void TearDown() override {
    Chalgorithm::SetTickCounter(nullptr);
    Chalgorithm::SetIterationObserver(nullptr, nullptr);
    Chalgorithm::ClearStop();
  }

  static int Search(Chalgorithm& e, int depth) {
    e.SetPositionStruct(depth);
    EXPECT_TRUE(e.SearchMain());
    return e.GetResult();
  }
};

TEST_F(EngineSearch, SingleLegalMoveIsPlayedWithoutSearching) {
  // The black king can only step to e10.
  auto e = NewEngine("3k5/R8/9/9/9/9/9/9/9/R4K3 b");
  EXPECT_EQ(Search(*e, LIMIT_DEPTH), Mv("d10e10"));
  EXPECT_TRUE(iterations.empty());
  EXPECT_EQ(Chalgorithm::NodeCount(), 0u);
}

TEST_F(EngineSearch, NoLegalMoveGivesNoMove) {
  auto e = NewEngine("R2k5/1R7/9/9/9/9/9/9/9/4K4 b");
  EXPECT_EQ(Search(*e, 4), 0);
}

TEST_F(EngineSearch, DepthZeroGivesTheLastLegalMove) {
  auto e = NewEngine();
  EXPECT_EQ(Search(*e, 0), Mv("i1i3"));  // the right chariot's last generated move
  EXPECT_TRUE(iterations.empty());
}

TEST_F(EngineSearch, MateInOneIsFoundInTheFirstIterationAndEndsTheDeepening) {
  auto e = NewEngine(kMateInOne);
  EXPECT_EQ(Search(*e, 6), Mv("b1b10"));
  ASSERT_EQ(iterations.size(), 1u);
  EXPECT_EQ(iterations[0].value, MATE_VALUE - 1);
  // At depth 1 the reply is only evaluated, so the mate is not seen as one.
  iterations.clear();
  Search(*e, 1);
  ASSERT_EQ(iterations.size(), 1u);
  EXPECT_LT(iterations[0].value, WIN_VALUE);
}

// The value and depth that come with the move: those of the last finished iteration, for the
// side to move; none for a move played without searching.
TEST_F(EngineSearch, TheResultCarriesTheValueAndDepthOfItsLastFinishedIteration) {
  auto e = NewEngine(kMateInOne);
  Search(*e, 6);
  EXPECT_EQ(e->GetResultValue(), MATE_VALUE - 1);
  EXPECT_EQ(e->GetResultDepth(), 1);
  e = NewEngine(kMiddleGame);
  iterations.clear();
  Search(*e, 3);
  ASSERT_EQ(iterations.size(), 3u);
  EXPECT_EQ(e->GetResultValue(), iterations.back().value);
  EXPECT_EQ(e->GetResultDepth(), 3);
  e = NewEngine("3k5/R8/9/9/9/9/9/9/9/R4K3 b");  // one legal move
  Search(*e, 6);
  EXPECT_EQ(e->GetResultDepth(), 0);
  EXPECT_EQ(e->GetResultValue(), 0);
}

TEST_F(EngineSearch, DepthOneJudgesMovesByTheEvaluationAfterThem) {
  auto e = NewEngine("5k3/9/9/9/9/9/9/r8/9/R3K4 w");
  EXPECT_EQ(Search(*e, 1), Mv("a1a3"));
}

TEST_F(EngineSearch, RandomTermVariesNearlyEqualMovesButNeverAWin) {
  std::set<int> choices;
  for (uint32_t seed = 1; seed <= 24; seed++) {
    Chalgorithm::SetRandomSeed(seed);
    auto e = NewEngine();
    choices.insert(Search(*e, 1));
  }
  EXPECT_GE(choices.size(), 2u);
  for (uint32_t seed = 1; seed <= 8; seed++) {
    Chalgorithm::SetRandomSeed(seed);
    auto e = NewEngine(kMateInOne);
    EXPECT_EQ(Search(*e, 3), Mv("b1b10"));
  }
}

TEST_F(EngineSearch, DeepeningStopsOnceTheSecondIsUp) {
  auto e = NewEngine(kMiddleGame);
  msPerIteration = 600;  // each iteration "takes" 0.6 s of the virtual clock
  Search(*e, 10);
  EXPECT_EQ(iterations.size(), 2u);  // 1.2 s after the second: no third
  msPerIteration = 0;
  iterations.clear();
  Search(*e, 4);
  ASSERT_EQ(iterations.size(), 4u);
  for (size_t i = 1; i < iterations.size(); i++) {
    EXPECT_EQ(iterations[i].depth, iterations[i - 1].depth + 1);
    EXPECT_GT(iterations[i].nodes, iterations[i - 1].nodes);
  }
}

TEST_F(EngineSearch, SearchLeavesThePositionAsItFoundIt) {
  const char* fens[] = {"", kMiddleGame, "3k5/9/4P4/2P3P2/p7p/P1p3p1P/9/9/3p5/4K4 b"};
  for (const char* fen : fens) {
    auto e = NewEngine(fen);
    Chalgorithm::nDistance = 0;
    const Snapshot before(*e);
    const int mv = Search(*e, 5);
    EXPECT_TRUE(Snapshot(*e) == before) << fen;
    EXPECT_EQ(e->FirstFault(), "") << fen;
    EXPECT_TRUE(e->LegalMove(mv) && e->MakeMove(mv)) << fen;
  }
}

TEST_F(EngineSearch, HashEntriesAnswerByDepthAndBound) {
  auto e = NewEngine(kMiddleGame);
  Search(*e, 0);  // clears the tables
  Chalgorithm::nDistance = 0;
  e->RecordHash(HASH_PV, 50, 3, Mv("b3e3"));
  EXPECT_EQ(e->ProbeHash(-100, 100, 3), 50);
  EXPECT_EQ(e->ProbeHash(-100, 100, 2), 50);
  EXPECT_EQ(e->ProbeHash(-100, 100, 4), -MATE_VALUE);
  // A shallower result does not replace a deeper one; an equal depth does.
  e->RecordHash(HASH_BETA, 70, 2, 0);
  EXPECT_EQ(e->ProbeHash(-100, 100, 3), 50);
  e->RecordHash(HASH_BETA, 70, 3, 0);
  EXPECT_EQ(e->ProbeHash(-100, 60, 3), 70);
  EXPECT_EQ(e->ProbeHash(-100, 80, 3), -MATE_VALUE);
  e->RecordHash(HASH_ALPHA, 70, 3, 0);
  EXPECT_EQ(e->ProbeHash(80, 100, 3), 70);
  EXPECT_EQ(e->ProbeHash(60, 100, 3), -MATE_VALUE);
  // Another position (Black to move) finds nothing in this slot's locks.
  e->ChangeSide();
  EXPECT_EQ(e->ProbeHash(-100, 100, 1), -MATE_VALUE);
}

TEST_F(EngineSearch, MateScoresAreStoredFreeOfTheDistance) {
  auto e = NewEngine(kMiddleGame);
  Search(*e, 0);
  Chalgorithm::nDistance = 5;
  e->RecordHash(HASH_PV, 9994, 1, 0);
  const HashItem& hsh = Chalgorithm::m_tagSearch.HashTable[e->m_pzobr.dwKey & (HASH_SIZE - 1)];
  EXPECT_EQ(hsh.svl, 9999);
  Chalgorithm::nDistance = 3;
  EXPECT_EQ(e->ProbeHash(-MATE_VALUE, MATE_VALUE, 20), 9996);  // usable at any depth
  Chalgorithm::nDistance = 0;
}

TEST_F(EngineSearch, EverySearchStartsFromClearedTables) {
  auto e = NewEngine(kMiddleGame);
  Search(*e, 4);
  const uint64_t first = Chalgorithm::NodeCount();
  Chalgorithm::SetRandomSeed(1);
  Search(*e, 4);
  EXPECT_EQ(Chalgorithm::NodeCount(), first);
}

// A stop request from another thread ends a search that would otherwise run on and on (the
// virtual clock never moves), leaves the position as it was and a legal move as the result;
// the next game's set-up clears the request.
TEST_F(EngineSearch, StopFromAnotherThread) {
  auto e = NewEngine(kMiddleGame);
  Chalgorithm::nDistance = 0;
  const Snapshot before(*e);
  std::atomic<bool> finished{false};
  e->SetPositionStruct(LIMIT_DEPTH);
  std::thread worker([&] {
    e->SearchMain();
    finished = true;
  });
  while (iterationCount.load() < 3 && !finished.load()) std::this_thread::yield();
  EXPECT_FALSE(finished.load());
  Chalgorithm::RequestStop();
  worker.join();
  EXPECT_TRUE(Snapshot(*e) == before);
  EXPECT_EQ(e->FirstFault(), "");
  const int mv = e->GetResult();
  EXPECT_TRUE(e->LegalMove(mv));

  e->InitShareArithmetic();
  e->Startup();
  EXPECT_FALSE(Chalgorithm::StopRequested());
  iterations.clear();
  const int next = Search(*e, 3);
  EXPECT_EQ(iterations.size(), 3u);
  EXPECT_TRUE(e->LegalMove(next));
}

// A position met again is scored by the repetition rules in both kinds of node: a draw for
// plain shuffling, lost for a side that gave check all along, won against one.
TEST_F(EngineSearch, RepeatedPositionsAreScoredInTheSearch) {
  struct Case {
    const char* fen;
    const char* cycle;  // four moves back to the start, Red to move again
    int value;          // at distance 1, for Red
  };
  const Case cases[] = {
      {"3k5/9/9/9/9/9/9/9/9/5K3 w", "f1f2 d10d9 f2f1 d9d10", DRAW_VALUE},
      {"4k4/9/9/9/9/3R5/9/9/9/5K3 w", "d5e5 e10d10 e5d5 d10e10", 1 - BAN_VALUE},
  };
  for (const Case& c : cases) {
    auto e = NewEngine(c.fen);
    test::Play(*e, c.cycle);
    Search(*e, 0);  // clears the tables
    Chalgorithm::nDistance = 1;
    EXPECT_EQ(e->SearchFull(-MATE_VALUE, MATE_VALUE, 4, false), c.value) << c.fen;
    EXPECT_EQ(e->SearchQuiesc(-MATE_VALUE, MATE_VALUE), c.value) << c.fen;
    Chalgorithm::nDistance = 0;
  }
}

// Checks given back and forth end the line at their first repetition instead of running to the
// depth limit with every check keeping its depth: the side that can only check finds that it
// is lost either way at once. The clock stands still, so only the nodes bound the search.
TEST_F(EngineSearch, CheckingLinesEndAtTheirRepetition) {
  const char* fens[] = {"2R2ab2/3ka4/9/p3C3p/9/2p6/P2rc3P/N1n1B4/4A4/4KAB2 w",
                        "6R2/4rk1N1/3CC4/8p/3n5/4P4/8P/4B4/5r3/2BAK4 b"};
  for (const char* fen : fens) {
    auto e = NewEngine(fen);
    const int mv = Search(*e, 20);
    EXPECT_LT(Chalgorithm::NodeCount(), 1000000u) << fen;
    ASSERT_FALSE(iterations.empty());
    EXPECT_LT(iterations.back().value, -WIN_VALUE) << fen;
    EXPECT_GE(iterations.back().value, -BAN_VALUE) << fen;  // lost by the rule, not mated
    EXPECT_TRUE(e->LegalMove(mv) && e->MakeMove(mv));
    EXPECT_TRUE(e->InCheck()) << fen;  // the check that holds the mate off
  }
}

// A game played out in one engine object, as the table plays one, from a position where Black
// checks back and forth, with a search cut short by the hard limit before every third move:
// each search must be the one a fresh engine given the same moves makes. Nothing one search
// leaves behind (tables, distance, stop flag, depth, result) may change the next.
TEST_F(EngineSearch, AGameInOneEngineSearchesAsFreshEngines) {
  const char* fen = "6R2/4rk1N1/3CC4/8p/3n5/4P4/8P/4B4/5r3/2BAK4 b";
  auto game = NewEngine(fen);
  std::vector<int> moves;
  static int calls;
  for (int ply = 0; ply < 30 && !game->IsMate(); ply++) {
    if (ply % 3 == 2) {
      calls = 0;
      Chalgorithm::SetTickCounter([]() -> int64_t { return calls++ < 3 ? 0 : 1000000; });
      Search(*game, LIMIT_DEPTH);
      Chalgorithm::SetTickCounter([] { return now.load(); });
    }
    Chalgorithm::SetRandomSeed(static_cast<uint32_t>(ply + 1));
    const int mv = Search(*game, 7);
    const uint64_t nodes = Chalgorithm::NodeCount();

    auto fresh = NewEngine(fen);
    for (const int m : moves) ASSERT_TRUE(fresh->MakeMove(m));
    Chalgorithm::SetRandomSeed(static_cast<uint32_t>(ply + 1));
    EXPECT_EQ(Search(*fresh, 7), mv) << "ply " << ply;
    EXPECT_EQ(Chalgorithm::NodeCount(), nodes) << "ply " << ply;

    ASSERT_TRUE(game->MakeMove(mv));
    Chalgorithm::nDistance = 0;
    moves.push_back(mv);
  }
  EXPECT_GE(moves.size(), 12u);
  // Black gave check back and forth: the game came round to an earlier position.
  EXPECT_NE(game->RepStatus(1), 0);
}

// A value lost or won by perpetual check belongs to the line searched, not to the position;
// the table keeps no such value, while a mate is kept as before.
TEST_F(EngineSearch, ValuesOfPerpetualCheckStayOutOfTheHashTable) {
  auto e = NewEngine(kMiddleGame);
  Search(*e, 0);
  Chalgorithm::nDistance = 2;
  for (const int vl : {BAN_VALUE - 2, 2 - BAN_VALUE}) {
    e->RecordHash(HASH_PV, vl, 5, Mv("b3e3"));
    EXPECT_EQ(e->ProbeHash(-MATE_VALUE, MATE_VALUE, 1), -MATE_VALUE) << vl;
  }
  e->RecordHash(HASH_PV, MATE_VALUE - 4, 5, Mv("b3e3"));
  EXPECT_EQ(e->ProbeHash(-MATE_VALUE, MATE_VALUE, 1), MATE_VALUE - 4);
  Chalgorithm::nDistance = 0;
}

// An iteration that began before the soft limit and runs past the hard limit is abandoned: the
// last finished iteration's move is played, the position is as it was, and the stop is not
// left behind for the next search.
TEST_F(EngineSearch, HardLimitEndsALongIteration) {
  // The clock stands still for four iterations, which end just before the soft limit; from
  // there it counts one millisecond for every two nodes.
  Chalgorithm::SetTickCounter([]() -> int64_t {
    if (iterationCount.load() < 4) return 0;
    return kSearchSoftLimitMs - 1 +
           static_cast<int64_t>(Chalgorithm::NodeCount() - iterations[3].nodes) / 2;
  });
  auto e = NewEngine(kMiddleGame);
  Chalgorithm::nDistance = 0;
  const Snapshot before(*e);
  const int mv = Search(*e, LIMIT_DEPTH);
  ASSERT_EQ(iterations.size(), 4u);  // the fifth was abandoned
  const uint64_t hardNodes =
      iterations[3].nodes + 2 * static_cast<uint64_t>(kSearchHardLimitMs - kSearchSoftLimitMs);
  EXPECT_GT(Chalgorithm::NodeCount(), hardNodes);
  EXPECT_LE(Chalgorithm::NodeCount(), hardNodes + 2 + kClockCheckNodes);
  EXPECT_EQ(mv, iterations.back().mvBest);
  EXPECT_TRUE(Snapshot(*e) == before);
  EXPECT_EQ(e->FirstFault(), "");
  EXPECT_FALSE(Chalgorithm::StopRequested());

  // With the clock still again the next search runs to its depth.
  Chalgorithm::SetTickCounter([] { return now.load(); });
  iterations.clear();
  Search(*e, 4);
  EXPECT_EQ(iterations.size(), 4u);
}

// Past the hard limit before even the first iteration is done, the move is the best of the
// root moves finished so far: here only the first, which is the last legal move generated.
TEST_F(EngineSearch, HardLimitInTheFirstIteration) {
  static int calls;
  calls = 0;
  Chalgorithm::SetTickCounter([]() -> int64_t { return calls++ == 0 ? 0 : 1000000; });
  auto e = NewEngine(kBenchPositions[3]);
  Chalgorithm::nDistance = 0;
  const Snapshot before(*e);
  const int mv = Search(*e, LIMIT_DEPTH);
  EXPECT_TRUE(iterations.empty());
  EXPECT_TRUE(Snapshot(*e) == before);
  int mvs[MAX_GEN_MOVES], mvLastLegal = 0;
  const int n = e->GenerateMoves(mvs);
  for (int i = 0; i < n; i++) {
    if (e->MakeMove(mvs[i])) {
      e->UndoMakeMove();
      mvLastLegal = mvs[i];
    }
  }
  EXPECT_EQ(mv, mvLastLegal);
  EXPECT_FALSE(Chalgorithm::StopRequested());
}

// The search marks its engine object for as long as it runs, and only then.
TEST_F(EngineSearch, SearchingNamesTheObjectWhileItsSearchRuns) {
  static const Chalgorithm* seen = nullptr;
  Chalgorithm::SetIterationObserver(
      [](void*, const IterationInfo&) { seen = Chalgorithm::Searching(); }, nullptr);
  auto e = NewEngine(kMiddleGame);
  EXPECT_EQ(Chalgorithm::Searching(), nullptr);
  Search(*e, 2);
  EXPECT_EQ(seen, e.get());
  EXPECT_EQ(Chalgorithm::Searching(), nullptr);
  auto other = NewEngine();
  EXPECT_TRUE(other->MakeMove(Mv("h3e3"))) << "once the search is over any object may move";
}

#if XQ_POSITION_CHECKS
// Starts a search on `e` that runs until it is stopped, and returns once it is under way.
std::thread SearchAside(Chalgorithm& e) {
  Chalgorithm::SetTickCounter([]() -> int64_t { return 0; });  // no limit ever comes
  e.SetPositionStruct(LIMIT_DEPTH);
  std::thread worker([&e] { e.SearchMain(); });
  while (Chalgorithm::Searching() != &e) std::this_thread::yield();
  return worker;
}
void StopAndJoin(std::thread& worker) {
  Chalgorithm::RequestStop();
  worker.join();
}

// In builds with the checks, a make or undo on another engine object while a search runs (it
// would move the search's class-wide distance and tables), or on the searching object from
// another thread, stops the program naming both objects.
TEST(EngineSearchDeathTest, MovesBesideARunningSearchStopTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto searching = NewEngine(kMiddleGame);
        auto other = NewEngine();
        std::thread worker = SearchAside(*searching);
        other->MakeMove(Mv("h3e3"));
        StopAndJoin(worker);
      },
      "engine misuse: MakeMove on engine object 0x[0-9a-f]+ while engine object 0x[0-9a-f]+ "
      "is searching");
  EXPECT_DEATH(
      {
        auto searching = NewEngine(kMiddleGame);
        auto other = NewEngine();
        other->MakeMove(Mv("h3e3"));
        std::thread worker = SearchAside(*searching);
        other->UndoMakeMove();
        StopAndJoin(worker);
      },
      "engine misuse: UndoMakeMove on engine object 0x[0-9a-f]+ while engine object "
      "0x[0-9a-f]+ is searching");
  EXPECT_DEATH(
      {
        auto searching = NewEngine(kMiddleGame);
        std::thread worker = SearchAside(*searching);
        searching->MakeMove(Mv("h3e3"));
        StopAndJoin(worker);
      },
      "engine misuse: MakeMove on engine object 0x[0-9a-f]+ while the same object is "
      "searching on another thread");
}
#endif

}  // namespace
}  // namespace xq
