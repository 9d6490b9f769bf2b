// The ruling on a perpetual: who gave check or chased which piece, whether the other side did
// the same all along, and which moves came round again. It must agree with IsViolation after
// every move and leave the position as it found it.
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ruling.h"
#include "engine_test_util.h"

namespace xq {
namespace {

using test::Mv;
using test::NewEngine;
using test::Repeat;
using test::Split;
using test::Sq;

std::string CycleText(const PerpetualRuling& r) {
  std::string out;
  for (int i = 0; i < r.nCycle; i++) {
    if (i > 0) out += ' ';
    out += notation::MoveToText(r.mvCycle[i]);
  }
  return out;
}

struct Case {
  const char* name;
  const char* fen;
  std::string moves;
  // After the last move:
  int sdMover;
  int moverKind, opponentKind;
  const char* moverChaser;  // squares of a chase, "" for none
  const char* moverTarget;
  const char* cycle;  // the moves that came round again, from the offender's
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class RulingTest : public testing::TestWithParam<Case> {};

TEST_P(RulingTest, SaysWhoDidWhatAndAgreesWithTheViolationTest) {
  const Case& c = GetParam();
  auto e = NewEngine(c.fen);
  PerpetualRuling r;
  for (const std::string& mv : Split(c.moves)) {
    ASSERT_TRUE(e->MakeMove(Mv(mv))) << mv;
    uint8_t before[256];
    std::memcpy(before, e->ucpcSquares, sizeof(before));
    const int nHistory = e->m_nHistory;
    const uint32_t key = e->m_pzobr.dwKey;
    r = RulingOf(*e);
    EXPECT_EQ(r.Violated(), e->IsViolation()) << "after " << mv;
    EXPECT_EQ(std::memcmp(before, e->ucpcSquares, sizeof(before)), 0) << "board untouched";
    EXPECT_EQ(e->m_nHistory, nHistory);
    EXPECT_EQ(e->m_pzobr.dwKey, key);
  }
  EXPECT_EQ(r.sdMover, c.sdMover);
  EXPECT_EQ(r.mover.kind, c.moverKind);
  EXPECT_EQ(r.opponent.kind, c.opponentKind);
  if (*c.moverChaser) {
    EXPECT_EQ(r.mover.sqChaser, Sq(c.moverChaser));
    EXPECT_EQ(r.mover.pcChaser, e->ucpcSquares[Sq(c.moverChaser)]);
    EXPECT_EQ(r.mover.sqTarget, Sq(c.moverTarget));
    EXPECT_EQ(r.mover.pcTarget, e->ucpcSquares[Sq(c.moverTarget)]);
  }
  EXPECT_EQ(CycleText(r), c.cycle);
}

constexpr int kNone = PerpetualConduct::None, kCheck = PerpetualConduct::Check,
              kChase = PerpetualConduct::Chase;

INSTANTIATE_TEST_SUITE_P(
    Perpetuals, RulingTest,
    testing::Values(
        // The red chariot checks from d5 and e5 while the black general steps between.
        Case{"RedChecks", "4k4/9/9/9/9/3R5/9/9/9/5K3 w",
             Repeat("d5e5 e10d10 e5d5 d10e10", 3) + "d5e5", 0, kCheck, kNone, "", "",
             "d5e5 e10d10 e5d5 d10e10"},
        // The black chariot chases the red horse between b3 and d2.
        Case{"BlackChasesAHorse", "4k4/9/9/1r7/9/9/9/1N7/9/5K3 w", Repeat("b3d2 b7d7 d2b3 d7b7", 4),
             1, kChase, kNone, "b7", "b3", "d7b7 b3d2 b7d7 d2b3"},
        // Two chariots on one file, each attacking the other after every move.
        Case{"BothChariotsChase", "4k4/9/9/9/r8/9/9/9/R8/3K5 w", Repeat("a2a3 a6a7 a3a2 a7a6", 4),
             1, kChase, kChase, "a6", "a2", "a7a6 a2a3 a6a7 a3a2"},
        // Kings walking to and fro: a repetition, but no rule is broken and nothing is said.
        Case{"QuietCycle", "3k5/9/9/9/9/9/9/9/9/5K3 w", Repeat("f1f2 d10d9 f2f1 d9d10", 4), 1,
             kNone, kNone, "", "", ""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xq
