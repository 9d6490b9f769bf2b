// Exact forced-mate search: does the side to move mate within n of its own moves, against every
// defence?
//
// Unlike the game's search it prunes nothing but what the AND/OR logic allows: the attacker's
// every move is tried (quiet ones too, so a win by zugzwang is found), the defender's every
// reply must lose. That makes "no mate found" a proof, which the game's search (null move,
// depth-limited evaluation) never gives. Iterative deepening: depth counts the attacker's moves,
// so the first depth that succeeds is the shortest mate.
//
// Two ways to treat repetition, because the rules only ever help the defender:
//   Repetition::Ignored   repetition and the draw rules are left out, which only helps the
//                         attacker: a NoMate answer holds under the game's rules too.
//   Repetition::Fails     a position met again on the line, or a board without attacking pieces,
//                         counts as a failure for the attacker: a Mate answer holds under the
//                         game's rules too.
//
// The position is searched in place (moves made and taken back) and left as it was. Like the
// game's search it uses the class-wide distance counter, so it must not run while SearchMain
// runs on any engine object; on the game's engine it runs on the search worker.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace xq {

struct MateReach {
  enum class Kind {
    Mate,         // a forced mate in `moves` attacker moves, none shorter
    NoMate,       // no forced mate in `moves` or fewer exists
    OutOfBudget,  // the nodes ran out: no mate in `moves` or fewer, longer ones unknown
  };
  Kind kind = Kind::OutOfBudget;
  int moves = 0;
  uint64_t nodes = 0;  // nodes searched
};

enum class Repetition { Ignored, Fails };

// The shortest forced mate of at most maxMoves for the side to move of `pos`, within nodeBudget
// nodes.
MateReach ForcedMate(Chalgorithm& pos, int maxMoves, uint64_t nodeBudget, Repetition repetition);
// The same for the side not to move: whatever the side to move plays, its opponent mates within
// maxMoves of its own moves.
MateReach MateAgainstMover(Chalgorithm& pos, int maxMoves, uint64_t nodeBudget,
                           Repetition repetition);

}  // namespace xq
