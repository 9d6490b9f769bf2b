// Offline proof that the side to move forces mate against every defence.
//
// The prover runs an iterative-deepening AND/OR search: at the attacker's nodes one move must
// win, at the defender's nodes every legal reply must lose. Depth counts the attacker's moves,
// so the first depth that succeeds gives a shortest forced mate. Two modes: checks only (every
// attacking move gives check, cheap and deep), and all moves (quiet moves are tried only when
// they threaten mate, which misses the rare puzzle won purely by zugzwang).
//
// A third mode settles how short a mate can be: every attacking move is tried, and repetition
// and the draw rules are left out. Both only ever help the defender, so when this search finds no
// mate in n moves within its budget, no mate in n moves exists under the game's rules either.
//
// A proof becomes a strategy tree (ProofTree): for each defender reply, the attacker's answer,
// down to positions where the defender has no legal move. Xiangqi counts a side without a legal
// move as lost, whether or not it is in check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/board.h"

namespace content {

struct ProofNode {
  int move = 0;                    // the attacker's move
  std::vector<int> replies;        // every legal defender reply, ascending move code
  std::vector<ProofNode> answers;  // answers[i] meets replies[i]
};

struct ProverLimits {
  int maxDepthChecks = 30;        // attacker moves, checks-only mode
  int maxDepthAll = 6;            // attacker moves, all-moves mode
  uint64_t nodeBudget = 4000000;  // per mode and puzzle
};

class MateProver {
 public:
  explicit MateProver(int ttBits = 22);

  // Searches a forced mate for the side to move of `b` (left unchanged). On success fills `tree`
  // and `mateMoves` (the number of attacker moves in the longest line) and returns true.
  bool Prove(Board& b, const ProverLimits& limits, ProofNode& tree, int& mateMoves);

  // The shortest forced mate of at most `maxDepth` moves, every move tried, depth by depth from
  // `fromDepth`. `fewest` becomes the smallest length still possible: the depth the search
  // reached (all shorter ones from `fromDepth` on shown to fail), or maxDepth + 1 when none up to
  // maxDepth exists. On Mate, `tree` holds a proof of exactly `fewest` moves.
  enum class Reach { Mate, NoMate, OutOfBudget };
  Reach ShortestMate(Board& b, int maxDepth, uint64_t nodeBudget, ProofNode& tree, int& fewest,
                     int fromDepth = 1);

  // Whether a Red move other than `exclude` also forces mate within `depth` moves from `b` (the
  // checks first, then quiet moves that threaten mate within maxDepthAll), each mode within
  // `nodeBudget` nodes. Mate: one does; NoMate: none does within the prover's reach;
  // OutOfBudget: the budget ran out before that was settled.
  Reach OtherMoveWins(Board& b, int exclude, int depth, uint64_t nodeBudget);

  uint64_t Nodes() const { return nodes_; }

 private:
  struct Entry {
    uint64_t key = 0;
    uint8_t proven = 0xFF;  // smallest depth proven to win (0xFF none)
    uint8_t failed = 0;     // largest depth shown not to win
    uint16_t move = 0;      // winning move, or the defender's refutation
  };
  bool Attack(Board& b, int depth, int ply);
  bool Defend(Board& b, int depth, int ply);
  bool Extract(Board& b, int depth, int ply, ProofNode& node);
  bool GivesCheck(Board& b, int mv);
  Entry& Slot(uint64_t key) { return table_[key & mask_]; }
  void Clear();

  std::vector<Entry> table_;
  uint64_t mask_;
  bool checksOnly_ = true;
  bool fullWidth_ = false;  // every move, no repetition rule (the shortness search)
  uint64_t nodes_ = 0, budget_ = 0;
  bool outOfBudget_ = false;
  std::vector<std::vector<int>> moves_;  // one buffer per ply
  std::vector<uint64_t> path_;           // keys of the positions on the current line
};

// Proof-number search over an explicit tree: slower to reach short mates than MateProver but
// far stronger on long or quiet ones, because it always expands the line that needs the fewest
// further proofs. Every node is one line from the root, so a position repeated on its own line
// is known exactly (and counts as a failure for the attacker). Quiet moves are searched like any
// other, so zugzwang wins are found too.
class PnProver {
 public:
  // Finds a forced mate in at most `maxMoves` attacker moves within `nodeBudget` tree nodes.
  bool Prove(Board& b, int maxMoves, uint64_t nodeBudget, ProofNode& tree);
  uint64_t Nodes() const { return nodes_.size(); }

 private:
  struct Node {
    uint32_t pn = 1, dn = 1;
    uint32_t firstChild = 0;  // index of the first child in nodes_, 0 before expansion
    uint16_t children = 0;
    uint16_t move = 0;  // the move that leads here
  };
  uint32_t Evaluate(Board& b, Node& n, bool attackerToMove, int attackerMovesMade);
  void Expand(Board& b, uint32_t index, int attackerMovesMade, bool attackerToMove);
  void Update(uint32_t index, bool attackerToMove);
  bool Extract(Board& b, uint32_t index, ProofNode& out);
  int ProvenDepth(uint32_t index, bool attackerToMove);

  std::vector<Node> nodes_;
  std::vector<uint64_t> lineKeys_;
  int maxMoves_ = 20;
};

// Whether a capture left the board without chariots, horses, cannons and pawns (a draw).
bool NoAttackersLeft(const Board& b);

// Number of attacker nodes in a tree.
int TreeSize(const ProofNode& node);
// Attacker moves in the longest line of the tree.
int TreeDepth(const ProofNode& node);

}  // namespace content
