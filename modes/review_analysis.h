// The review's judgement of a game: every position scored by the engine from the mover's side,
// every move marked by what it lost against the engine's best move.
//
// Index
//   ReviewGame      a start position and its moves, checked for legality
//   PositionScore   one position's value and best move (ScorePosition, on the worker thread)
//   MoveVerdict     one move's loss and mark (JudgeMove), with the better move and the reply
//   RedAdvantage    a position's value seen from Red, held within the curve's range
//
// The scale is the engine's own: a chariot is worth about 200, a horse or cannon about 90, a pawn
// 10 to 30; beyond BAN_VALUE (9900) a value is a forced mate, MATE_VALUE - n for mate in n plies;
// between WIN_VALUE (9800) and BAN_VALUE it is the search's loss by the perpetual rules, which is
// no mate (the table draws a perpetual) and is held like any other large value.
//
// Marks. A move loses v(before) + v(after) (both positions from their own mover's side), with
// both values held within +-kLossCap (about a chariot and a half), so that going from a won
// +500 to a won +350 costs nothing. The engine's own choice, and a move that keeps or forces a
// mate, are never marked; in a position already lost by force only a move that brings the mate
// kMateShortening plies nearer is (an inaccuracy: the game was lost before it).
//   inaccuracy (缓着) from kInaccuracyLoss, mistake (失误) from kMistakeLoss (a soldier and a
//   clear positional loss, or more), blunder (败着) from kBlunderLoss (a horse or cannon);
// a mate the mover had and let go (漏杀) and a mate the move let in (送杀) are always blunders.
// The thresholds were chosen with xq-judge (tools/judge/) against fairy-stockfish as the judge
// on the games of its tuning set and reported on its other set (README, "How far the review's
// marks can be trusted").
//
// Bound. Every position is searched to kReviewDepth, a doubted move's two positions again to
// kSecondLookDepth, each search bounded by depth and by kReviewNodes, never by the clock and with
// no random spread at the root: the marks of a game are the same on every machine and in every
// run (tests included). A search that reaches the node bound keeps its last finished iteration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/facade.h"

namespace review {

inline constexpr int kReviewDepth = 6;
// About a second of one core in the Release build.
inline constexpr uint64_t kReviewNodes = 8'000'000;
inline constexpr int kLossCap = 300;
inline constexpr int kInaccuracyLoss = 30;
inline constexpr int kMistakeLoss = 60;
inline constexpr int kBlunderLoss = 85;
// In a position lost by force, a move is marked only when the mate comes this many plies sooner.
inline constexpr int kMateShortening = 4;
// Raised whenever the way a move is judged changes without a constant above changing.
inline constexpr int kJudgementRules = 6;
// A move whose first look loses this much, is marked, or touches a mate on either side is
// judged again from both positions searched to kSecondLookDepth (NeedsSecondLook): the first
// look's horizon makes most false marks and hides most real ones.
inline constexpr int kSecondLookLoss = 15;
inline constexpr int kSecondLookDepth = 10;
// Names everything the marks depend on (depth, thresholds, the rules' version): marks kept with a
// game under another key are stale and the game is scored again.
std::string JudgementKey();
// The curve shows values within +-kCurveCap (mates at its edge).
inline constexpr int kCurveCap = 600;

// A game to review: the start position and the moves played from it.
struct ReviewGame {
  std::string startFen;    // board field and side ("... w" or "... b"); empty: the opening
  std::vector<int> moves;  // engine move codes, src + 256 * dst
  std::string title;       // shown over the board

  // A game from its position text and moves as move text ("h3e3 h10g8") or ICCS groups
  // ("h2e2h9g7", the records' step text; with or without blanks). Nothing when a move is
  // malformed or illegal where it stands; `why` then names the move and its number.
  static std::optional<ReviewGame> FromText(std::string_view fen, std::string_view moves,
                                            std::string* why = nullptr);
  static std::optional<ReviewGame> FromIccs(std::string_view fen, std::string_view steps,
                                            std::string* why = nullptr);
  // The moves as move text, one blank between two.
  std::string MovesText() const;
  std::string Fen() const;  // startFen, or the opening's text when it is empty
  int Plies() const { return static_cast<int>(moves.size()); }
};

// Puts position `ply` of the game (after its first `ply` moves) on `engine`, history included
// (the search scores repetitions from it). False when a move cannot be made.
bool SetUpPosition(xq::Chalgorithm& engine, const ReviewGame& game, int ply);
// The side to move in position `ply`: 0 Red, 1 Black.
int SideToMoveAt(const ReviewGame& game, int ply);
// The Chinese names of the game's moves.
std::vector<std::string> ChineseNames(const ReviewGame& game);

struct PositionScore {
  bool scored = false;
  int value = 0;      // for the side to move
  int bestMove = 0;   // 0 when the game is over here
  bool over = false;  // no legal move: the side to move has lost
};

// Scores the position on `engine` to `depth` and leaves it as found. Runs the search: on the
// worker thread, while nothing else uses the engine or the search tables. A position with one
// legal move is scored by the position after it; a position without one is lost.
PositionScore ScorePosition(xq::Chalgorithm& engine, int depth = kReviewDepth);

enum class MoveMark { None, Inaccuracy, Mistake, Blunder };

struct MoveVerdict {
  MoveMark mark = MoveMark::None;
  int loss = 0;              // what the move lost, held within 0..2 * kLossCap
  bool missedMate = false;   // the mover had a forced mate and let it go
  bool allowedMate = false;  // after the move the mover is mated by force
  int betterMove = 0;        // the engine's move, when the move is marked
  int punishingReply = 0;    // the engine's answer to the move played, when marked
};

// The verdict on `played`, made in the position scored `before`, leading to the one scored
// `after`.
MoveVerdict JudgeMove(const PositionScore& before, const PositionScore& after, int played);
// The depth of the second look the review's runner makes (kSecondLookDepth; 0: none). Class-wide;
// set it only while no review runs (tests of the screen make one look, to stay quick under the
// sanitizers; the second look has tests of its own).
int SecondLookDepth();
void SetSecondLookDepth(int depth);
// Whether the first look's verdict on `played` is worth a second, deeper look.
// `lookLoss` is kSecondLookLoss but for the tool that chooses it.
bool NeedsSecondLook(const PositionScore& before, const PositionScore& after, int played,
                     int lookLoss = kSecondLookLoss);
// What the mark is called on the screen ("缓着", "失误", "败着"; "漏杀", "送杀"), empty for none.
std::string MarkName(const MoveVerdict& verdict);

// Red's advantage in a position scored for `sideToMove`, held within +-kCurveCap.
int RedAdvantage(const PositionScore& score, int sideToMove);
bool IsMateValue(int value);

}  // namespace review
