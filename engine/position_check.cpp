/*
 * Turns a position text or a raw board into a verdict that names its first fault. The text
 * overload parses ranks and side into a 256-square board and leaves the rules of the game to the
 * board overload, so both entries judge alike. That one makes separate passes over the board, each
 * relying on what the earlier ones have ruled out: valid codes before counting, counts and points
 * before the kings are compared. Everything lives in locals, and each failure returns at once.
 */
#include "engine/position_check.h"

#include "engine/board_rules.h"
#include "engine/encoding.h"
#include "engine/notation.h"
#include "engine/position.h"

namespace xq {
namespace {

// Indexed by the piece type, 0 for the king to 6 for the pawn.
constexpr char kLetters[8] = "KABNRCP";

PositionCheck Fault(PositionFault fault, std::string text) {
  return {fault, std::move(text)};
}

// The piece's letter as a position text writes it: upper case Red, lower case Black.
char Letter(int pc) {
  const char c = kLetters[pc & 7];
  return (pc & 16) ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a piece of `type` and side `sd` may stand on `sq`. Counted from the piece's own side:
// file 0-8 from its left, row 0-9 from its back rank.
bool PointAllowed(int type, int sd, int sq) {
  // Black's coordinates are turned by half a circle, so one set of limits serves both sides.
  const int file = sd == 0 ? FILE_X(sq) - FILE_LEFT : FILE_RIGHT - FILE_X(sq);
  const int row = sd == 0 ? RANK_BOTTOM - RANK_Y(sq) : RANK_Y(sq) - RANK_TOP;
  switch (type) {
    case PIECE_KING:
      return file >= 3 && file <= 5 && row <= 2;
    case PIECE_ADVISOR:
      return (file == 3 || file == 5) ? (row == 0 || row == 2) : (file == 4 && row == 1);
    case PIECE_BISHOP:
      return ((file == 2 || file == 6) && (row == 0 || row == 4)) ||
             ((file == 0 || file == 4 || file == 8) && row == 2);
    case PIECE_PAWN:
      // Before the river only on the five files it starts on, never behind its start.
      return row >= 5 || (row >= 3 && file % 2 == 0);
    default:
      return true;
  }
}

}  // namespace

PositionCheck CheckPosition(const uint8_t squares[256], int side) {
  if (side != 0 && side != 1) return Fault(PositionFault::kMalformed, "the side must be 0 or 1");
  int count[2][7] = {};
  int king[2] = {-1, -1};
  // This pass must finish first: a code whose low three bits are 7 would index past the seven
  // counters below.
  for (int sq = 0; sq < 256; ++sq) {
    const int pc = squares[sq];
    if (pc == 0) continue;
    if (!IsPieceCode(pc) || !ccInBoard.v[sq])
      return Fault(PositionFault::kMalformed,
                   "square " + std::to_string(sq) + " holds code " + std::to_string(pc));
  }
  for (int sq = 0; sq < 256; ++sq) {
    const int pc = squares[sq];
    if (pc == 0) continue;
    const int sd = (pc & 16) ? 1 : 0, type = pc & 7;
    // Counted before comparing, so with five pawns allowed the sixth one fails. As one king is
    // allowed, king[sd] is never overwritten.
    if (++count[sd][type] > kPieceAllowance[type])
      return Fault(PositionFault::kTooManyPieces,
                   std::string("too many pieces of kind '") + Letter(pc) + "'");
    if (type == PIECE_KING) king[sd] = sq;
  }
  // A pass of its own, so that a surplus piece anywhere is reported before a misplaced one.
  for (int sq = 0; sq < 256; ++sq) {
    const int pc = squares[sq];
    if (pc != 0 && !PointAllowed(pc & 7, (pc & 16) ? 1 : 0, sq))
      return Fault(PositionFault::kBadPoint, std::string("piece '") + Letter(pc) +
                                                 "' cannot stand on " + notation::SquareToText(sq));
  }
  // Must come before the tests below, which use both entries as squares; -1 is none.
  if (king[0] < 0) return Fault(PositionFault::kMissingKing, "Red has no king");
  if (king[1] < 0) return Fault(PositionFault::kMissingKing, "Black has no king");
  if (SAME_FILE(king[0], king[1])) {
    // Black's palace is at the top, so steps of +16 lead down the file and are sure to meet Red's
    // king.
    int sq = king[1] + 16;
    while (sq != king[0] && squares[sq] == 0) sq += 16;
    if (sq == king[0]) return Fault(PositionFault::kKingsFacing, "the kings face each other");
  }
  // Both kings stand in their palaces by now, as the attack test asks.
  if (KingAttacked(squares, ccInBoard.v, 1 - side, king[1 - side]))
    return Fault(PositionFault::kWaitingInCheck, side == 0 ? "Black is in check with Red to move"
                                                           : "Red is in check with Black to move");
  return {};
}

PositionCheck CheckPosition(std::string_view fen) {
  uint8_t squares[256] = {};
  int rank = 10, file = 0;  // counted as a player reads them: rank 10 at the top, files a-i
  size_t i = 0;
  for (; i < fen.size() && fen[i] != ' '; ++i) {
    const char c = fen[i];
    if (c == '/') {
      // A slash closes a full rank only; the last rank has no slash and is tested after the loop.
      if (file != 9)
        return Fault(PositionFault::kMalformed,
                     "rank " + std::to_string(rank) + " does not have nine files");
      // The tenth slash would bring rank to 0; stopping here keeps later writes on the board.
      if (--rank < 1) return Fault(PositionFault::kMalformed, "more than ten ranks");
      file = 0;
    } else if (c >= '1' && c <= '9') {
      file += c - '0';
      if (file > 9)
        return Fault(PositionFault::kMalformed,
                     "rank " + std::to_string(rank) + " has more than nine files");
    } else {
      const bool black = c >= 'a' && c <= 'z';
      const int type = Chalgorithm::FenPiece(black ? c - 'a' + 'A' : c);
      if (type == 7) {
        const bool plain = static_cast<unsigned char>(c) >= 0x20 && c < 0x7f;
        return Fault(PositionFault::kMalformed,
                     std::string("unknown piece letter '") + (plain ? c : '?') + "'");
      }
      // Tested before the write, so file is 0 to 8 when the square is computed.
      if (file >= 9)
        return Fault(PositionFault::kMalformed,
                     "rank " + std::to_string(rank) + " has more than nine files");
      // Rank 10 lands on row RANK_BOTTOM - 9, rank 1 on RANK_BOTTOM. A black pawn is stored as 16
      // + 6 = 22.
      squares[COORD_XY(FILE_LEFT + file, RANK_BOTTOM + 1 - rank)] =
          static_cast<uint8_t>((black ? 16 : 8) + type);
      ++file;
    }
  }
  // Also catches an empty text, which leaves rank 10 and file 0.
  if (rank != 1 || file != 9)
    return Fault(PositionFault::kMalformed, "the board needs ten ranks of nine files");
  while (i < fen.size() && fen[i] == ' ') ++i;
  // With no further blank the side field runs to the end of the text.
  const size_t end = fen.find(' ', i);
  const std::string_view sideField = fen.substr(i, end == std::string_view::npos ? end : end - i);
  if (!sideField.empty() && sideField != "w" && sideField != "r" && sideField != "b")
    return Fault(PositionFault::kMalformed, "the side to move must be w or b");
  return CheckPosition(squares, sideField == "b" ? 1 : 0);
}

}  // namespace xq
