#include "table/puzzle_escape.h"

#include "engine/facade.h"
#include "engine/notation.h"

namespace puzzle_escape {

Facts Examine(int reply, int remaining, int blackValue, int blackDepth) {
  Facts facts;
  facts.remaining = remaining;
  facts.blackValue = blackValue;
  facts.blackDepth = blackDepth;
  if (remaining < 0 || reply == 0) return facts;
  // Step 1. Black's own search saw itself mated: the mate holds, no search is needed.
  if (blackDepth > 0 && blackValue < -xq::WIN_VALUE) return facts;
  auto& dll = xq::DllInterfaceManager::Instance();
  if (!dll.LegalMove(reply) || !dll.MakeMove(reply)) return facts;
  // Step 2. Red's shortest mate, every move tried, up to the remaining length and the margin.
  facts.red = dll.ForcedMate(remaining + kMargin, kRedNodes, xq::Repetition::Ignored);
  facts.redSearched = true;
  // Step 3. Too far to settle: does Black mate, whatever Red plays?
  if (facts.red.kind == xq::MateReach::Kind::OutOfBudget) {
    facts.black = dll.MateAgainstMover(kBlackMateMoves, kBlackNodes, xq::Repetition::Fails);
    facts.blackSearched = true;
  }
  dll.UndoMakeMove();
  return facts;
}

Finding Decide(const Facts& facts) {
  Finding f;
  if (facts.remaining < 0) return f;
  if (facts.blackDepth > 0 && facts.blackValue < -xq::WIN_VALUE) {
    // Black sees its own mate; the length stays the one expected.
    f.verdict = Verdict::Holds;
    f.mateMoves = facts.remaining;
    return f;
  }
  if (facts.redSearched && facts.red.kind == xq::MateReach::Kind::Mate) {
    f.verdict = Verdict::Holds;
    f.mateMoves = facts.red.moves;
  } else if (facts.redSearched && facts.red.kind == xq::MateReach::Kind::NoMate &&
             facts.red.moves >= facts.remaining + kMargin) {
    f.verdict = Verdict::Escapes;
  } else if (facts.blackSearched && facts.black.kind == xq::MateReach::Kind::Mate) {
    f.verdict = Verdict::Escapes;
  }
  return f;
}

std::string EscapeText(const uint8_t squares[256], int mv, int sd) {
  const std::string name = xq::notation::MoveToChinese(squares, mv);
  if (name.empty()) return "";
  return std::string(sd == 1 ? "黑方 " : "红方 ") + name + " 解杀";
}

}  // namespace puzzle_escape
