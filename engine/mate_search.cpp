#include "engine/mate_search.h"

#include <algorithm>
#include <vector>

namespace xq {
namespace {

class MateSearch {
 public:
  MateSearch(Chalgorithm& pos, uint64_t budget, Repetition repetition)
      : pos_(pos), budget_(budget), strict_(repetition == Repetition::Fails), table_(kSlots) {}

  // The attacker to move: does one move force mate within `depth` attacker moves?
  bool Attack(int depth) {
    if (depth <= 0 || !Count()) return false;
    if (strict_ && (OnLine() || !pos_.ISHasProgChess())) return false;
    Entry& e = Slot();
    if (Same(e)) {
      if (e.proven <= depth && !strict_) return true;
      if (e.failed >= depth) return false;
    }
    // Step 1. The legal moves, checks first (they leave the defender the fewest replies), then
    // captures, then the rest; the move that won here before leads.
    const std::vector<std::pair<int, int>> order = Ordered(Same(e) ? e.move : 0);
    // Step 2. One of them must win against every reply.
    Push();
    int winner = 0;
    for (const auto& [rank, mv] : order) {
      pos_.MakeMove(mv);
      const bool won = Defend(depth);
      pos_.UndoMakeMove();
      if (won) {
        winner = mv;
        break;
      }
      if (out_) break;
    }
    Pop();
    Store(winner != 0, depth, winner);
    return winner != 0;
  }

  // The defender to move after an attacker's move that used one of `depth`: does every reply
  // still lose within depth - 1 more attacker moves? A side without a legal move has lost.
  bool Defend(int depth) {
    if (!Count()) return false;
    if (strict_ && OnLine()) return false;
    Entry& e = Slot();
    if (Same(e)) {
      if (e.proven <= depth && !strict_) return true;
      if (e.failed >= depth) return false;
    }
    // The attacker has no move left: lost only when there is no reply (mated or no move at all).
    if (depth <= 1) return pos_.IsMate();
    // Likely refutations first: the remembered one, checks (they cut the attacker's choice the
    // most), captures.
    const std::vector<std::pair<int, int>> order = Ordered(Same(e) ? e.move : 0);
    if (order.empty()) return true;  // mated (or no move at all): lost
    Push();
    bool held = true;
    int refutation = 0;
    for (const auto& [rank, mv] : order) {
      pos_.MakeMove(mv);
      const bool lost = Attack(depth - 1);
      pos_.UndoMakeMove();
      if (!lost) {
        held = false;
        refutation = mv;
        break;
      }
    }
    Pop();
    Store(held, depth, refutation);
    return held;
  }

  bool OutOfBudget() const { return out_; }
  uint64_t Nodes() const { return nodes_; }

 private:
  // The legal moves as (rank, move), in rank order: `hint` first, then checks, captures and the
  // rest, each group in generation order.
  std::vector<std::pair<int, int>> Ordered(int hint) {
    int mvs[MAX_GEN_MOVES];
    const int n = pos_.GenerateMoves(mvs);
    std::vector<std::pair<int, int>> order;
    order.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (!pos_.MakeMove(mvs[i])) continue;
      const bool check = pos_.InCheck();
      const bool capture = pos_.Captured();
      pos_.UndoMakeMove();
      order.emplace_back(mvs[i] == hint ? 0 : check ? 1 : capture ? 2 : 3, mvs[i]);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return order;
  }

  static constexpr size_t kSlots = size_t{1} << 16;
  struct Entry {
    uint32_t key = 0, lock0 = 0, lock1 = 0;
    uint8_t proven = 0xFF;  // smallest depth shown to win (0xFF none)
    uint8_t failed = 0;     // largest depth shown not to
    uint16_t move = 0;      // the winning move, or the defender's refutation
  };

  bool Count() {
    if (out_) return false;
    if (++nodes_ > budget_) out_ = true;
    return !out_;
  }
  Entry& Slot() { return table_[pos_.m_pzobr.dwKey & (kSlots - 1)]; }
  bool Same(const Entry& e) const {
    return e.key == pos_.m_pzobr.dwKey && e.lock0 == pos_.m_pzobr.dwLock0 &&
           e.lock1 == pos_.m_pzobr.dwLock1;
  }
  // Under the strict treatment of repetition a proof holds for the line it was found on: met again
  // by another line whose earlier positions it passes through, it may not. So proofs are only
  // looked up when repetition is ignored; a remembered failure only ever says less.
  void Store(bool won, int depth, int mv) {
    if (!won && out_) return;  // a failure cut short by the budget proves nothing
    Entry& e = Slot();
    if (!Same(e)) {
      e = Entry{};
      e.key = pos_.m_pzobr.dwKey;
      e.lock0 = pos_.m_pzobr.dwLock0;
      e.lock1 = pos_.m_pzobr.dwLock1;
    }
    if (won) {
      e.proven = static_cast<uint8_t>(std::min(static_cast<int>(e.proven), depth));
    } else {
      e.failed = static_cast<uint8_t>(std::max(static_cast<int>(e.failed), depth));
    }
    e.move = static_cast<uint16_t>(mv);
  }
  // The line searched, for the strict treatment of repetition.
  bool OnLine() const {
    return std::find(line_.begin(), line_.end(), pos_.m_pzobr.dwLock0) != line_.end();
  }
  void Push() {
    if (strict_) line_.push_back(pos_.m_pzobr.dwLock0);
  }
  void Pop() {
    if (strict_) line_.pop_back();
  }

  Chalgorithm& pos_;
  uint64_t budget_;
  bool strict_;
  uint64_t nodes_ = 0;
  bool out_ = false;
  std::vector<Entry> table_;
  std::vector<uint32_t> line_;
};

// Depth by depth from one move; `win(depth)` answers for the root.
template <typename Win>
MateReach Deepen(MateSearch& search, int maxMoves, Win win) {
  MateReach reach;
  reach.kind = MateReach::Kind::NoMate;
  reach.moves = maxMoves;
  for (int depth = 1; depth <= maxMoves; ++depth) {
    // A win is always sound (every reply was answered); a failure only when the budget held.
    if (win(depth)) {
      reach.kind = MateReach::Kind::Mate;
      reach.moves = depth;
      break;
    }
    if (search.OutOfBudget()) {
      reach.kind = MateReach::Kind::OutOfBudget;
      reach.moves = depth - 1;
      break;
    }
  }
  reach.nodes = search.Nodes();
  return reach;
}

}  // namespace

MateReach ForcedMate(Chalgorithm& pos, int maxMoves, uint64_t nodeBudget, Repetition repetition) {
  MateSearch search(pos, nodeBudget, repetition);
  return Deepen(search, maxMoves, [&](int depth) { return search.Attack(depth); });
}

MateReach MateAgainstMover(Chalgorithm& pos, int maxMoves, uint64_t nodeBudget,
                           Repetition repetition) {
  // The root is a defender's node with all of the attacker's moves still to come.
  MateSearch search(pos, nodeBudget, repetition);
  return Deepen(search, maxMoves, [&](int depth) { return search.Defend(depth + 1); });
}

}  // namespace xq
