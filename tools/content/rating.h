// A puzzle's difficulty, one to five stars, from what its proof shows.
//
//   ReadCertificate   the proof tree back from a certificate (Black's replies listed again)
//   MainLine          the line of the longest defence through the tree
//   RatePuzzle        mate length, Red's only moves on the main line, the width of the defence
//   StarsFor          the formula (documented with the puzzle table's notes)
//   RateAll           every shipped puzzle, on several threads
//   Spearman          rank correlation, to check that the stars rise with the rows
//   StarsNote         the section of CONTENT.md that gives the formula and the figures
//
// The formula: difficulty = mate moves + only moves + log2(answered Black replies) / 2, and the
// stars are cut at 10.5, 14, 18 and 23: under 10.5 one star, 23 or more five.
//
// "Only moves": a Red move of the main line is the only winning one when no other Red move there
// is shown to force mate as fast (the prover's checks and mate threats, within a node budget per
// position; a position the budget does not settle counts the move as only). Black's defence is
// as wide as the number of Black replies the proof has to answer, all lines together.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/prover.h"

namespace content {

// The proof tree of `certificate` played from `fen` (Red to move): Red's moves as written, and at
// every Black turn every legal reply in ascending move code. False when the text does not fit.
bool ReadCertificate(const std::string& fen, std::string_view certificate, ProofNode& tree);

// The positions of the main line: from the root, Red's move, then the Black reply whose answer
// takes the most Red moves (ties: the widest answer, then the lowest move code), and so on.
std::vector<const ProofNode*> MainLine(const ProofNode& tree);

struct PuzzleRating {
  int mateMoves = 0;      // Red moves of the longest line
  int mainLineMoves = 0;  // Red moves of the main line (equal to mateMoves)
  int onlyMoves = 0;      // of them, the only winning move where it is played
  int unsettled = 0;      // of the only moves, those the node budget did not settle
  int blackReplies = 0;   // Black replies the whole proof answers
  int stars = 0;          // 1..5
};

// Difficulty score and stars (see the file's head).
double DifficultyScore(int mateMoves, int onlyMoves, int blackReplies);
int StarsFor(int mateMoves, int onlyMoves, int blackReplies);

// Rates a proven puzzle; `budget` caps the nodes of each only-move test. Returns false when the
// certificate does not fit the position.
bool RatePuzzle(const std::string& fen, std::string_view certificate, uint64_t budget,
                MateProver& prover, PuzzleRating& rating);

struct RatedPuzzle {
  std::string fen, certificate;
};
// ratings[k] rates puzzles[k]; a certificate that does not fit gets stars 0.
std::vector<PuzzleRating> RateAll(const std::vector<RatedPuzzle>& puzzles, uint64_t budget,
                                  unsigned threads);

// Spearman's rank correlation of two equally long series (tied values share their mean rank);
// 0 when either series is constant.
double Spearman(const std::vector<double>& x, const std::vector<double>& y);

// The "Stars" section of the notes, heading included: the formula, how many puzzles have each
// count of stars, and the rank correlation of the stars with the row.
inline constexpr const char* kStarsHeading = "## Stars (the member \"stars\" of tablefen2.json)";
std::string StarsNote(const std::vector<PuzzleRating>& ratings, uint64_t budget);

}  // namespace content
