// Whether a position can stand on a Xiangqi board: the one check for every position that comes
// from outside the game (a position text in a game file, on the engine program's command line,
// in the sources of the content tool).
//
// Index
//   PositionFault   what is wrong (kNone when nothing is)
//   PositionCheck   the first fault found: its code and a short text for a log or a reply
//   CheckPosition   of a position text, or of a board of 256 piece codes and a side to move
//
// The faults, in the order they are looked for; the first one found is reported:
//   kMalformed      the text is no position: ten ranks of nine files, the letters K A B/E N/H
//                   R C P (upper case Red, lower case Black) and the digits 1-9, then a blank and
//                   the side "w", "r" or "b" (none: Red); fields after the side ("- - 0 1") are
//                   not read. A board with a code that is no piece, or a piece off the playing
//                   area, is malformed too.
//   kTooManyPieces  a side with more of a kind than its set holds: 1 king, 2 advisors, bishops,
//                   horses, chariots and cannons, 5 pawns
//   kBadPoint       a king or advisor outside its palace, a bishop off its seven points or
//                   across the river, a pawn behind its starting rank or beside its file there
//   kMissingKing    a side without its king
//   kKingsFacing    the two kings on one file with nothing between them
//   kWaitingInCheck the side that is not to move is in check (it would have been taken)
//
// A pure function of its input: no engine object and nothing class-wide is touched, so it may be
// called on any thread, also while a search runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xq {

enum class PositionFault {
  kNone = 0,
  kMalformed,
  kTooManyPieces,
  kBadPoint,
  kMissingKing,
  kKingsFacing,
  kWaitingInCheck,
};

struct PositionCheck {
  PositionFault fault = PositionFault::kNone;
  std::string text;  // "too many pieces of kind 'C'", "piece 'A' cannot stand on a1", ...

  bool ok() const { return fault == PositionFault::kNone; }
};

// A position text: the board field, optionally a blank and the side.
PositionCheck CheckPosition(std::string_view fen);
// A board (square x + 16*y, piece code side tag + type) and the side to move (0 Red, 1 Black).
PositionCheck CheckPosition(const uint8_t squares[256], int side);

}  // namespace xq
