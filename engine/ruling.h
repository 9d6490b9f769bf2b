// PerpetualRuling: who broke a perpetual rule and how, so that a ruling can say why.
//
// IsViolation answers yes or no for the side that has just moved. The ruling says what that
// side did (check, or which of its pieces chased which piece), whether the side to move has been
// doing the same all along (a mutual perpetual), and which moves came round again. It reads the
// position and its history only; nothing of the engine changes.
#pragma once

#include <cstdint>

namespace xq {

class Chalgorithm;

// One side's part in a perpetual.
struct PerpetualConduct {
  enum Kind : int { None = 0, Check = 1, Chase = 2 };
  int kind = None;
  // A chase: the chasing and the chased piece (piece codes) and their squares now.
  int pcChaser = 0, sqChaser = 0;
  int pcTarget = 0, sqTarget = 0;
};

struct PerpetualRuling {
  static constexpr int kMaxCycle = 16;

  int sdMover = 0;            // the side that has just moved (0 Red, 1 Black)
  PerpetualConduct mover;     // what it has done with every move (None: no violation)
  PerpetualConduct opponent;  // the side to move, over the same moves
  // The moves that came round again, oldest first, and the board before the first of them.
  int nCycle = 0;
  uint16_t mvCycle[kMaxCycle] = {};
  uint8_t ucpcBefore[256] = {};

  bool Violated() const { return mover.kind != PerpetualConduct::None; }
  bool Mutual() const { return Violated() && opponent.kind != PerpetualConduct::None; }
};

// The ruling on the position as it stands after the last move, with the limits IsViolation uses
// (mover.kind is None exactly when IsViolation is false).
PerpetualRuling RulingOf(const Chalgorithm& pos);

}  // namespace xq
