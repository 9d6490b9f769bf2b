// Whether a puzzle's defender has got away: after the player's (Red's) move and Black's reply,
// does Red still force mate? The table shows the reply that escapes when it is sure, and says
// nothing otherwise.
//
//   puzzle_escape::Examine   on the search worker, right after Black's reply search: the facts
//                            about the position after the reply (the reply is made and taken
//                            back on the engine)
//   puzzle_escape::Decide    what the facts allow to be said
//   puzzle_escape::EscapeText  "黑方 将5平6 解杀"
//
// No false claims. Every puzzle ships the length of its proven mate; after the player's move the
// mate should take one Red move less (the remaining length). An escape is claimed only when
// Black's reply leaves no forced mate of the remaining length plus kMargin moves (shown by the
// engine's exact mate search, which prunes nothing), or when Black itself forces a mate whatever
// Red plays. The margin lets a slower move that still forces mate pass as one (the wrong ones in
// the shipped puzzles fail at once; the slow right ones take one or two moves more). When the
// searches run out of nodes nothing is said.
#pragma once

#include <cstdint>
#include <string>

#include "engine/facade.h"

namespace puzzle_escape {

inline constexpr int kMargin = 2;               // extra Red moves a slower mate may take
inline constexpr uint64_t kRedNodes = 120000;   // the search for Red's mate after the reply
inline constexpr int kBlackMateMoves = 2;       // Black's own mate, looked for when unsure
inline constexpr uint64_t kBlackNodes = 40000;  // and its nodes

// What the worker learnt about the position after Black's reply.
struct Facts {
  int remaining = -1;   // Red moves the mate should still take; -1 unknown: nothing searched
  int blackValue = 0;   // Black's reply search: its value for Black
  int blackDepth = 0;   // and the depth it finished (0 none)
  xq::MateReach red;    // Red's shortest forced mate after the reply
  xq::MateReach black;  // Black's forced mate whatever Red plays (searched only when unsure)
  bool redSearched = false;
  bool blackSearched = false;
};

enum class Verdict {
  Unsure,   // nothing is said
  Holds,    // Red still forces mate
  Escapes,  // Black has got away
};

struct Finding {
  Verdict verdict = Verdict::Unsure;
  int mateMoves = -1;  // Holds: Red moves of the mate from the position after the reply
};

// On the search worker, with the engine at the position before `reply` (Black to move): the
// facts after it. The position is left as it was.
Facts Examine(int reply, int remaining, int blackValue, int blackDepth);

Finding Decide(const Facts& facts);

// "黑方 将5平6 解杀" for the move mv of side sd named on the board before it; empty when the
// move has no name.
std::string EscapeText(const uint8_t squares[256], int mv, int sd);

}  // namespace puzzle_escape
