#include "tools/content/prover.h"

#include <algorithm>

namespace content {

MateProver::MateProver(int ttBits)
    : table_(size_t{1} << ttBits), mask_((uint64_t{1} << ttBits) - 1), moves_(256) {}

void MateProver::Clear() {
  std::fill(table_.begin(), table_.end(), Entry{});
}

bool MateProver::GivesCheck(Board& b, int mv) {
  int mover = b.Side();
  b.Play(mv);
  bool check = b.InCheck(1 - mover);
  b.Undo();
  return check;
}

// The attacker to move: does one move force mate within `depth` attacker moves?
bool MateProver::Attack(Board& b, int depth, int ply) {
  if (depth <= 0 || outOfBudget_) return false;
  if (++nodes_ > budget_) {
    outOfBudget_ = true;
    return false;
  }
  const uint64_t key = b.Key();
  Entry& e = Slot(key);
  if (e.key == key) {
    if (e.proven <= depth) return true;
    if (e.failed >= depth) return false;
  }
  if (!fullWidth_ && std::find(path_.begin(), path_.end(), key) != path_.end()) return false;
  int hint = e.key == key ? e.move : 0;

  // Step 1. Candidate moves: the remembered winner, then checks, then captures, then the rest.
  std::vector<int>& list = moves_[ply];
  b.LegalMoves(list);
  std::vector<std::pair<int, int>> ordered;  // (rank, move)
  ordered.reserve(list.size());
  for (int mv : list) {
    // The last move of a full-width line needs no order: each one is tried for mate anyway.
    if (fullWidth_ && depth == 1) {
      ordered.emplace_back(2, mv);
      continue;
    }
    bool check = GivesCheck(b, mv);
    if (checksOnly_ && !check) continue;
    int rank = mv == hint ? 0 : check ? 1 : b.At(Dst(mv)) ? 2 : 3;
    ordered.emplace_back(rank, mv);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& c) { return a.first < c.first; });

  // Step 2. One of them must win against every reply.
  path_.push_back(key);
  bool won = false;
  int winner = 0;
  for (auto [rank, mv] : ordered) {
    bool check = rank <= 1 && (rank == 1 || GivesCheck(b, mv));
    b.Play(mv);
    bool ok;
    if (!check && depth >= 2 && !fullWidth_) {
      // A quiet move must threaten mate: with the defender passing, the attacker mates sooner.
      b.Pass();
      ok = Attack(b, depth - 1, ply + 1);
      b.Pass();
      ok = ok && Defend(b, depth, ply + 1);
    } else {
      ok = Defend(b, depth, ply + 1);
    }
    b.Undo();
    if (ok) {
      won = true;
      winner = mv;
      break;
    }
    if (outOfBudget_) break;
  }
  path_.pop_back();

  Entry& slot = Slot(key);
  if (won) {
    if (slot.key != key) slot = Entry{key};
    slot.proven = static_cast<uint8_t>(std::min<int>(slot.proven, depth));
    slot.move = static_cast<uint16_t>(winner);
  } else if (!outOfBudget_) {
    if (slot.key != key) slot = Entry{key};
    slot.failed = static_cast<uint8_t>(std::max<int>(slot.failed, depth));
  }
  return won;
}

// The defender to move after the attacker's move that used up one of `depth` moves: does every
// reply still lose within depth - 1 more attacker moves?
bool MateProver::Defend(Board& b, int depth, int ply) {
  if (outOfBudget_) return false;
  ++nodes_;
  if (fullWidth_ && depth <= 1) return b.NoLegalMove();
  const uint64_t key = b.Key();
  Entry& e = Slot(key);
  if (e.key == key) {
    if (e.proven <= depth) return true;
    if (e.failed >= depth) return false;
  }
  if (!fullWidth_ && std::find(path_.begin(), path_.end(), key) != path_.end()) return false;
  if (depth <= 1) return b.NoLegalMove();
  int hint = e.key == key ? e.move : 0;

  std::vector<int>& list = moves_[ply];
  b.LegalMoves(list);
  if (list.empty()) return true;
  // Likely refutations first: the remembered one, captures, king moves. Against a full-width
  // attacker the defender's own checks come first: they cut the attacker's choice the most.
  std::vector<std::pair<int, int>> ordered;
  ordered.reserve(list.size());
  for (int mv : list) {
    int rank = mv == hint                        ? 0
               : fullWidth_ && GivesCheck(b, mv) ? 1
               : b.At(Dst(mv))                   ? 2
               : (b.At(Src(mv)) & 7) == kKing    ? 3
                                                 : 4;
    ordered.emplace_back(rank, mv);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& c) { return a.first < c.first; });

  path_.push_back(key);
  bool held = true;
  int refutation = 0;
  for (auto [rank, mv] : ordered) {
    b.Play(mv);
    bool lost = Attack(b, depth - 1, ply + 1);
    b.Undo();
    if (!lost) {
      held = false;
      refutation = mv;
      break;
    }
  }
  path_.pop_back();

  Entry& slot = Slot(key);
  if (held) {
    if (slot.key != key) slot = Entry{key};
    slot.proven = static_cast<uint8_t>(std::min<int>(slot.proven, depth));
  } else if (!outOfBudget_) {
    if (slot.key != key) slot = Entry{key};
    slot.failed = static_cast<uint8_t>(std::max<int>(slot.failed, depth));
    slot.move = static_cast<uint16_t>(refutation);
  }
  return held;
}

bool MateProver::Extract(Board& b, int depth, int ply, ProofNode& node) {
  // Step 1. The shortest win from here.
  int d = 1;
  while (d <= depth && !Attack(b, d, ply)) ++d;
  if (d > depth) return false;
  path_.push_back(b.Key());
  // Step 2. Of the moves that win that fast, the one that leaves the fewest replies. A
  // full-width search takes the winner it remembered: trying every other move there would mean
  // refuting each of them again.
  std::vector<int> list;
  int best = 0;
  size_t bestReplies = SIZE_MAX;
  if (const Entry& e = Slot(b.Key()); fullWidth_ && e.key == b.Key() && e.move != 0) {
    b.Play(e.move);
    if (Defend(b, d, ply + 1)) best = e.move;
    b.Undo();
  }
  if (best == 0) b.LegalMoves(list);
  std::vector<int> replies;
  for (int mv : list) {
    bool check = GivesCheck(b, mv);
    if (checksOnly_ && !check) continue;
    b.Play(mv);
    bool ok = Defend(b, d, ply + 1);
    if (ok) {
      b.LegalMoves(replies);
      if (replies.size() < bestReplies) {
        bestReplies = replies.size();
        best = mv;
      }
    }
    b.Undo();
    if (bestReplies == 0) break;
  }
  // Step 3. An answer to every reply.
  bool ok = best != 0;
  if (ok) {
    node.move = best;
    b.Play(best);
    b.LegalMoves(node.replies);
    node.answers.resize(node.replies.size());
    path_.push_back(b.Key());
    for (size_t i = 0; i < node.replies.size() && ok; ++i) {
      b.Play(node.replies[i]);
      ok = Extract(b, d - 1, ply + 2, node.answers[i]);
      b.Undo();
    }
    path_.pop_back();
    b.Undo();
  }
  path_.pop_back();
  return ok;
}

bool MateProver::Prove(Board& b, const ProverLimits& limits, ProofNode& tree, int& mateMoves) {
  nodes_ = 0;
  for (int mode = 0; mode < 2; ++mode) {
    checksOnly_ = mode == 0;
    int maxDepth = checksOnly_ ? limits.maxDepthChecks : limits.maxDepthAll;
    Clear();
    budget_ = nodes_ + limits.nodeBudget;
    outOfBudget_ = false;
    path_.clear();
    for (int depth = 1; depth <= maxDepth && !outOfBudget_; ++depth) {
      if (!Attack(b, depth, 0)) continue;
      // Extraction re-searches what the table lost; give it room of its own.
      budget_ = nodes_ + limits.nodeBudget;
      outOfBudget_ = false;
      tree = ProofNode{};
      if (Extract(b, depth, 0, tree)) {
        mateMoves = TreeDepth(tree);
        return true;
      }
      break;
    }
  }
  return false;
}

MateProver::Reach MateProver::OtherMoveWins(Board& b, int exclude, int depth, uint64_t nodeBudget) {
  fullWidth_ = false;
  nodes_ = 0;
  bool unsettled = false;
  std::vector<int> list;
  b.LegalMoves(list);
  for (int mode = 0; mode < 2; ++mode) {
    checksOnly_ = mode == 0;
    const int d = checksOnly_ ? depth : std::min(depth, ProverLimits{}.maxDepthAll);
    Clear();
    budget_ = nodes_ + nodeBudget;
    outOfBudget_ = false;
    path_.assign(1, b.Key());
    for (int mv : list) {
      if (mv == exclude) continue;
      const bool check = GivesCheck(b, mv);
      if (checksOnly_ && !check) continue;
      b.Play(mv);
      bool ok;
      if (!check && d >= 2) {
        // As in the search: a quiet move must threaten mate.
        b.Pass();
        ok = Attack(b, d - 1, 1);
        b.Pass();
        ok = ok && Defend(b, d, 1);
      } else {
        ok = Defend(b, d, 1);
      }
      b.Undo();
      if (ok) return Reach::Mate;
      if (outOfBudget_) break;
    }
    unsettled = unsettled || outOfBudget_;
  }
  return unsettled ? Reach::OutOfBudget : Reach::NoMate;
}

MateProver::Reach MateProver::ShortestMate(Board& b, int maxDepth, uint64_t nodeBudget,
                                           ProofNode& tree, int& fewest, int fromDepth) {
  checksOnly_ = false;
  fullWidth_ = true;
  nodes_ = 0;
  budget_ = nodeBudget;
  outOfBudget_ = false;
  path_.clear();
  Clear();
  Reach reach = Reach::NoMate;
  fewest = maxDepth + 1;
  // The table is kept from one depth to the next: without a repetition rule what it holds of a
  // position does not depend on the line that reached it.
  for (int depth = std::max(fromDepth, 1); depth <= maxDepth; ++depth) {
    bool won = Attack(b, depth, 0);
    if (outOfBudget_) {
      fewest = depth;
      reach = Reach::OutOfBudget;
      break;
    }
    if (!won) continue;
    fewest = depth;
    budget_ = nodes_ + nodeBudget;
    tree = ProofNode{};
    reach = Extract(b, depth, 0, tree) ? Reach::Mate : Reach::OutOfBudget;
    break;
  }
  fullWidth_ = false;
  return reach;
}

int TreeSize(const ProofNode& node) {
  int n = 1;
  for (const ProofNode& a : node.answers) n += TreeSize(a);
  return n;
}

int TreeDepth(const ProofNode& node) {
  int d = 0;
  for (const ProofNode& a : node.answers) d = std::max(d, TreeDepth(a));
  return d + 1;
}

}  // namespace content

namespace content {
namespace {
constexpr uint32_t kInf = 1u << 30;
uint32_t Add(uint32_t a, uint32_t b) {
  return std::min(kInf, a + b);
}
}  // namespace

bool NoAttackersLeft(const Board& b) {
  for (int sq = 51; sq <= 203; ++sq) {
    int type = b.At(sq) & 7;
    if (b.At(sq) != 0 && type >= kHorse) return false;
  }
  return true;
}

// Sets the numbers of a fresh node from the position reached; returns them as pn for the caller.
uint32_t PnProver::Evaluate(Board& b, Node& n, bool attackerToMove, int attackerMovesMade) {
  // A line that comes back to a position it has already passed never wins: the rules punish
  // the side that repeats with checks, and the defender would happily repeat.
  uint64_t key = b.Key();
  bool repeated = std::find(lineKeys_.begin(), lineKeys_.end(), key) != lineKeys_.end();
  if (repeated || (b.LastWasCapture() && NoAttackersLeft(b))) {
    n.pn = kInf;
    n.dn = 0;
    return n.pn;
  }
  std::vector<int> moves;
  b.LegalMoves(moves);
  if (attackerToMove) {
    // Out of moves (or out of the allowed number of moves): the attacker fails.
    if (moves.empty() || attackerMovesMade >= maxMoves_) {
      n.pn = kInf;
      n.dn = 0;
    } else {
      n.pn = 1;
      n.dn = 1;
    }
  } else if (moves.empty()) {
    n.pn = 0;  // the defender is mated (or has no move at all, which loses the same)
    n.dn = kInf;
  } else if (attackerMovesMade >= maxMoves_) {
    n.pn = kInf;
    n.dn = 0;
  } else {
    // Fewer replies, nearer a proof: this is what steers the search towards forcing moves.
    n.pn = static_cast<uint32_t>(moves.size());
    n.dn = 1;
  }
  return n.pn;
}

void PnProver::Expand(Board& b, uint32_t index, int attackerMovesMade, bool attackerToMove) {
  std::vector<int> moves;
  b.LegalMoves(moves);
  uint32_t first = static_cast<uint32_t>(nodes_.size());
  nodes_.resize(nodes_.size() + moves.size());
  lineKeys_.push_back(b.Key());
  int made = attackerMovesMade + (attackerToMove ? 1 : 0);
  for (size_t i = 0; i < moves.size(); ++i) {
    Node& c = nodes_[first + i];
    c.move = static_cast<uint16_t>(moves[i]);
    b.Play(moves[i]);
    Evaluate(b, c, !attackerToMove, made);
    b.Undo();
  }
  lineKeys_.pop_back();
  nodes_[index].firstChild = first;
  nodes_[index].children = static_cast<uint16_t>(moves.size());
  Update(index, attackerToMove);
}

void PnProver::Update(uint32_t index, bool attackerToMove) {
  Node& n = nodes_[index];
  uint32_t pn = attackerToMove ? kInf : 0, dn = attackerToMove ? 0 : kInf;
  for (uint32_t i = n.firstChild; i < n.firstChild + n.children; ++i) {
    const Node& c = nodes_[i];
    if (attackerToMove) {
      pn = std::min(pn, c.pn);
      dn = Add(dn, c.dn);
    } else {
      pn = Add(pn, c.pn);
      dn = std::min(dn, c.dn);
    }
  }
  n.pn = pn;
  n.dn = dn;
}

int PnProver::ProvenDepth(uint32_t index, bool attackerToMove) {
  const Node& n = nodes_[index];
  if (n.children == 0) return 0;
  int best = attackerToMove ? INT32_MAX : 0;
  for (uint32_t i = n.firstChild; i < n.firstChild + n.children; ++i) {
    if (nodes_[i].pn != 0) continue;
    int d = ProvenDepth(i, !attackerToMove) + (attackerToMove ? 1 : 0);
    best = attackerToMove ? std::min(best, d) : std::max(best, d);
  }
  return best;
}

bool PnProver::Extract(Board& b, uint32_t index, ProofNode& out) {
  // Of the proven moves, the one with the shortest proven line.
  const Node& n = nodes_[index];
  uint32_t best = 0;
  int bestDepth = INT32_MAX;
  for (uint32_t i = n.firstChild; i < n.firstChild + n.children; ++i) {
    if (nodes_[i].pn != 0) continue;
    int d = ProvenDepth(i, false);
    if (d < bestDepth) {
      bestDepth = d;
      best = i;
    }
  }
  if (best == 0) return false;
  out.move = nodes_[best].move;
  b.Play(out.move);
  b.LegalMoves(out.replies);
  const Node& reply = nodes_[best];
  bool ok = reply.children == out.replies.size() || (out.replies.empty() && reply.children == 0);
  out.answers.resize(out.replies.size());
  for (size_t i = 0; ok && i < out.replies.size(); ++i) {
    uint32_t child = reply.firstChild + static_cast<uint32_t>(i);
    ok = nodes_[child].move == out.replies[i];
    if (!ok) break;
    b.Play(out.replies[i]);
    ok = Extract(b, child, out.answers[i]);
    b.Undo();
  }
  b.Undo();
  return ok;
}

bool PnProver::Prove(Board& b, int maxMoves, uint64_t nodeBudget, ProofNode& tree) {
  maxMoves_ = maxMoves;
  nodes_.clear();
  nodes_.reserve(std::min<uint64_t>(nodeBudget + 256, 1u << 26));
  nodes_.emplace_back();
  nodes_.emplace_back();  // index 0 stays unused, so 0 can mean "no child"
  lineKeys_.clear();
  Evaluate(b, nodes_[1], true, 0);
  // Descend along the most proving line, expand its leaf, then walk back up updating.
  std::vector<uint32_t> line;
  while (nodes_[1].pn != 0 && nodes_[1].dn != 0 && nodes_.size() < nodeBudget) {
    line.assign(1, 1);
    bool attacker = true;
    int made = 0;
    uint32_t cur = 1;
    while (nodes_[cur].children != 0) {
      const Node& n = nodes_[cur];
      uint32_t pick = n.firstChild;
      for (uint32_t i = n.firstChild; i < n.firstChild + n.children; ++i) {
        if (attacker ? nodes_[i].pn < nodes_[pick].pn : nodes_[i].dn < nodes_[pick].dn) pick = i;
      }
      lineKeys_.push_back(b.Key());
      b.Play(nodes_[pick].move);
      if (attacker) ++made;
      attacker = !attacker;
      cur = pick;
      line.push_back(cur);
    }
    Expand(b, cur, made, attacker);
    for (size_t k = line.size() - 1; k > 0; --k) {
      b.Undo();
      lineKeys_.pop_back();
      attacker = !attacker;
      Update(line[k - 1], attacker);
    }
  }
  if (nodes_[1].pn != 0) return false;
  tree = ProofNode{};
  return Extract(b, 1, tree);
}

}  // namespace content
