/*
 * Turns a puzzle's stored proof into one to five stars and writes the note that explains them. The
 * certificate is replayed on a board to rebuild its proof tree, the longest line is picked from
 * that tree, and the prover is asked at each Red turn of it whether another move wins as fast. The
 * figures add up to a score, which fixed cuts turn into stars. RateAll spreads the puzzles over
 * threads with one prover each and keeps the input order, which StarsNote needs when it sets stars
 * against row numbers.
 */
#include "tools/content/rating.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iomanip>
#include <memory>
#include <numeric>
#include <sstream>
#include <thread>

#include "engine/notation.h"

namespace content {
namespace {

// Rebuilds a tree from text that holds only Red's moves, four characters each, depth first.
// Black's replies are not stored: they are generated on the board, so the text fits only if its
// writer met them in the order LegalMoves gives.
class TreeReader {
 public:
  explicit TreeReader(std::string_view text) : text_(text) {}

  // Red to move in `b`: the next move of the text and the answers to every reply.
  bool Attack(Board& b, ProofNode& node) {
    if (pos_ + 4 > text_.size()) return false;
    node.move = xq::notation::IccsToMove(text_.substr(pos_, 4));
    pos_ += 4;
    if (node.move == 0 || !b.IsLegal(node.move)) return false;
    b.Play(node.move);
    b.LegalMoves(node.replies);
    node.answers.resize(node.replies.size());
    // With no legal reply the loop is skipped and the node is a finished win, the end of the
    // recursion.
    bool ok = true;
    for (size_t i = 0; i < node.replies.size() && ok; ++i) {
      b.Play(node.replies[i]);
      ok = Attack(b, node.answers[i]);
      // Undone even when the answer failed to parse, so that the caller gets its position back on
      // that path too.
      b.Undo();
    }
    b.Undo();
    return ok;
  }
  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

bool ReadCertificate(const std::string& fen, std::string_view certificate, ProofNode& tree) {
  Board b;
  tree = ProofNode{};
  if (!b.SetFen(fen)) return false;
  TreeReader reader(certificate);
  // Text left over after the last answer means the certificate does not fit this position, so it
  // is refused like a truncated one. The tree may then be partly filled.
  return reader.Attack(b, tree) && reader.AtEnd();
}

// The pointers lead into `tree`, which must outlive the result and stay unchanged.
std::vector<const ProofNode*> MainLine(const ProofNode& tree) {
  std::vector<const ProofNode*> line;
  for (const ProofNode* node = &tree; node;) {
    line.push_back(node);
    const ProofNode* next = nullptr;
    int bestDepth = -1, bestSize = -1;
    for (const ProofNode& answer : node->answers) {
      const int depth = TreeDepth(answer), size = TreeSize(answer);
      // Strict comparisons keep the first of equal answers, which is the one to the lowest move
      // code, since replies are in ascending order.
      if (depth > bestDepth || (depth == bestDepth && size > bestSize)) {
        next = &answer;
        bestDepth = depth;
        bestSize = size;
      }
    }
    node = next;
  }
  return line;
}

// For example 7 mate moves, 5 only moves and 16 replies give 7 + 5 + 4 / 2 = 14. A mate in one has
// no replies, and the floor of 1 keeps the logarithm at 0 there.
double DifficultyScore(int mateMoves, int onlyMoves, int blackReplies) {
  return mateMoves + onlyMoves + 0.5 * std::log2(static_cast<double>(std::max(blackReplies, 1)));
}

int StarsFor(int mateMoves, int onlyMoves, int blackReplies) {
  const double score = DifficultyScore(mateMoves, onlyMoves, blackReplies);
  static constexpr double kCuts[] = {10.5, 14, 18, 23};
  int stars = 1;
  // A score equal to a cut passes it: 14 reaches 10.5 and 14, so 1 + 2 = 3 stars.
  for (double cut : kCuts) stars += score >= cut;
  return stars;
}

bool RatePuzzle(const std::string& fen, std::string_view certificate, uint64_t budget,
                MateProver& prover, PuzzleRating& rating) {
  rating = PuzzleRating{};
  ProofNode tree;
  if (!ReadCertificate(fen, certificate, tree)) return false;
  rating.mateMoves = TreeDepth(tree);
  // Every node but the root answers exactly one Black reply.
  rating.blackReplies = TreeSize(tree) - 1;
  const std::vector<const ProofNode*> line = MainLine(tree);
  rating.mainLineMoves = static_cast<int>(line.size());
  Board b;
  b.SetFen(fen);
  for (size_t i = 0; i < line.size(); ++i) {
    const ProofNode& node = *line[i];
    // The depth is what the proof still needs from this node, so a slower win elsewhere does not
    // stop the move from being the only one.
    switch (prover.OtherMoveWins(b, node.move, TreeDepth(node), budget)) {
      case MateProver::Reach::NoMate:
        ++rating.onlyMoves;
        break;
      case MateProver::Reach::OutOfBudget:
        ++rating.onlyMoves;
        ++rating.unsettled;
        break;
      case MateProver::Reach::Mate:
        break;
    }
    if (i + 1 == line.size()) break;
    // On to the reply the main line takes.
    const ProofNode* next = line[i + 1];
    b.Play(node.move);
    // `next` points into node.answers, so its offset there is also the index of the reply it
    // meets.
    b.Play(node.replies[static_cast<size_t>(next - node.answers.data())]);
  }
  rating.stars = StarsFor(rating.mateMoves, rating.onlyMoves, rating.blackReplies);
  return true;
}

std::vector<PuzzleRating> RateAll(const std::vector<RatedPuzzle>& puzzles, uint64_t budget,
                                  unsigned threads) {
  std::vector<PuzzleRating> ratings(puzzles.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  // The counter hands each index to one thread and the vector is never resized, so the results
  // need no lock.
  for (unsigned t = 0; t < std::max(threads, 1u); ++t) {
    pool.emplace_back([&] {
      // A small table: it is cleared for every test, and each test is small.
      auto prover = std::make_unique<MateProver>(18);
      for (size_t k; (k = next++) < puzzles.size();) {
        if (!RatePuzzle(puzzles[k].fen, puzzles[k].certificate, budget, *prover, ratings[k]))
          ratings[k] = PuzzleRating{};
      }
    });
  }
  for (std::thread& t : pool) t.join();
  return ratings;
}

namespace {

// Ranks from 1, with ties sharing the mean of their places: {3, 1, 3} gives {2.5, 1, 2.5}.
std::vector<double> Ranks(const std::vector<double>& v) {
  std::vector<size_t> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> ranks(v.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2 + 1;
    for (size_t k = i; k <= j; ++k) ranks[order[k]] = mean;
    i = j + 1;
  }
  return ranks;
}

}  // namespace

double Spearman(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() != y.size() || x.size() < 2) return 0;
  const std::vector<double> rx = Ranks(x), ry = Ranks(y);
  const double n = static_cast<double>(x.size());
  // Sharing mean ranks leaves their sum unchanged, so this mean holds with ties as well.
  const double mean = (n + 1) / 2;
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < rx.size(); ++i) {
    sxy += (rx[i] - mean) * (ry[i] - mean);
    sxx += (rx[i] - mean) * (rx[i] - mean);
    syy += (ry[i] - mean) * (ry[i] - mean);
  }
  // When all values of one side are equal its spread is 0 and the quotient undefined; 0 is
  // returned instead.
  return sxx == 0 || syy == 0 ? 0 : sxy / std::sqrt(sxx * syy);
}

std::string StarsNote(const std::vector<PuzzleRating>& ratings, uint64_t budget) {
  std::vector<double> rows, stars, mates;
  int count[6] = {};
  int unsettled = 0;
  for (size_t k = 0; k < ratings.size(); ++k) {
    rows.push_back(static_cast<double>(k + 1));
    stars.push_back(ratings[k].stars);
    mates.push_back(ratings[k].mateMoves);
    // Slot 0 takes ratings without stars; the table below starts at 1 and leaves them out.
    ++count[std::clamp(ratings[k].stars, 0, 5)];
    // Counts puzzles, not moves: one with three unsettled moves adds 1.
    unsettled += ratings[k].unsettled > 0;
  }
  std::ostringstream md;
  md << std::fixed << std::setprecision(3);
  md << kStarsHeading << "\n\n"
     << "Every puzzle has one to five stars, computed by xq-content from its proof. Three "
        "figures go in: M, the Red moves of the proven mate (its longest line); U, how many of "
        "Red's moves on the main line are the only winning move; W, how many Black replies the "
        "proof answers, all lines together (how wide Black's defence is). The main line starts "
        "at the first move and follows, at every Black turn, the reply whose answer takes the "
        "most Red moves (then the widest answer, then the lowest move code). A main-line move is "
        "the only winning one when no other Red move there is shown to force mate as fast: the "
        "prover tries every other check, then every quiet move that threatens mate (up to six "
        "moves deep), within "
     << budget
     << " nodes per position; a position that budget does not settle counts as an only move ("
     << unsettled << " puzzles have such a move).\n\n"
     << "Difficulty D = M + U + log2(max(W, 1)) / 2; one star below 10.5, two from 10.5, three "
        "from 14, four from 18, five from 23 (cuts chosen once so that each count of stars "
        "holds roughly a fifth of the puzzles, then fixed).\n\n"
     << "| Stars | Puzzles |\n|---|---|\n";
  for (int s = 1; s <= 5; ++s) md << "| " << s << " | " << count[s] << " |\n";
  md << "\nRank correlation (Spearman, ties at their mean rank) of the stars with the row: "
     << Spearman(stars, rows) << "; of the mate length with the row: " << Spearman(mates, rows)
     << ". The rows stay ordered by the length of the mate; the stars add what the length "
        "alone does not show.\n";
  return md.str();
}

}  // namespace content
