#include "engine/position_check.h"

#include "engine/encoding.h"
#include "engine/notation.h"
#include "engine/position.h"

namespace xq {
namespace {

constexpr int kAllowance[7] = {1, 2, 2, 2, 2, 2, 5};  // K A B N R C P
constexpr char kLetters[8] = "KABNRCP";

PositionCheck Fault(PositionFault fault, std::string text) {
  return {fault, std::move(text)};
}

bool OnBoard(int sq) {
  const int x = FILE_X(sq), y = RANK_Y(sq);
  return x >= FILE_LEFT && x <= FILE_RIGHT && y >= RANK_TOP && y <= RANK_BOTTOM;
}

// The piece's letter as a position text writes it: upper case Red, lower case Black.
char Letter(int pc) {
  const char c = kLetters[pc & 7];
  return (pc & 16) ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a piece of `type` and side `sd` may stand on `sq`. Counted from the piece's own side:
// file 0-8 from its left, row 0-9 from its back rank.
bool PointAllowed(int type, int sd, int sq) {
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

// Whether the piece on `target` is attacked by side `by`, by the movement rules alone.
bool Attacked(const uint8_t squares[256], int target, int by) {
  const int tag = SIDE_TAG(by);
  // A pawn of `by` attacks from the square it steps forward from, and from beside once across.
  if (squares[SQUARE_FORWARD(target, 1 - by)] == tag + PIECE_PAWN) return true;
  if (squares[target - 1] == tag + PIECE_PAWN && AWAY_HALF(target - 1, by)) return true;
  if (squares[target + 1] == tag + PIECE_PAWN && AWAY_HALF(target + 1, by)) return true;
  for (int k = 0; k < 4; ++k) {
    if (squares[target + CcAdvisorDelta[k]] != 0) continue;  // the horse's leg is blocked
    for (int j = 0; j < 2; ++j)
      if (squares[target + CcKnightCheckDelta[k][j]] == tag + PIECE_KNIGHT) return true;
  }
  for (const int delta : CcKingDelta) {
    int sq = target + delta;
    while (OnBoard(sq) && squares[sq] == 0) sq += delta;
    if (!OnBoard(sq)) continue;
    const int first = squares[sq];
    // A king "attacks" along an open file: the two may never face each other.
    if (first == tag + PIECE_ROOK || first == tag + PIECE_KING) return true;
    for (sq += delta; OnBoard(sq) && squares[sq] == 0; sq += delta) {
    }
    if (OnBoard(sq) && squares[sq] == tag + PIECE_CANNON) return true;
  }
  return false;
}

}  // namespace

PositionCheck CheckPosition(const uint8_t squares[256], int side) {
  if (side != 0 && side != 1) return Fault(PositionFault::kMalformed, "the side must be 0 or 1");
  int count[2][7] = {};
  int king[2] = {-1, -1};
  for (int sq = 0; sq < 256; ++sq) {
    const int pc = squares[sq];
    if (pc == 0) continue;
    if ((pc & 7) == 7 || (pc & ~7) == 0 || (pc & ~7) > 16 || !OnBoard(sq))
      return Fault(PositionFault::kMalformed,
                   "square " + std::to_string(sq) + " holds code " + std::to_string(pc));
  }
  for (int sq = 0; sq < 256; ++sq) {
    const int pc = squares[sq];
    if (pc == 0) continue;
    const int sd = (pc & 16) ? 1 : 0, type = pc & 7;
    if (++count[sd][type] > kAllowance[type])
      return Fault(PositionFault::kTooManyPieces,
                   std::string("too many pieces of kind '") + Letter(pc) + "'");
    if (type == PIECE_KING) king[sd] = sq;
  }
  for (int sq = 0; sq < 256; ++sq) {
    const int pc = squares[sq];
    if (pc != 0 && !PointAllowed(pc & 7, (pc & 16) ? 1 : 0, sq))
      return Fault(PositionFault::kBadPoint, std::string("piece '") + Letter(pc) +
                                                 "' cannot stand on " + notation::SquareToText(sq));
  }
  if (king[0] < 0) return Fault(PositionFault::kMissingKing, "Red has no king");
  if (king[1] < 0) return Fault(PositionFault::kMissingKing, "Black has no king");
  if (SAME_FILE(king[0], king[1])) {
    int sq = king[1] + 16;
    while (sq != king[0] && squares[sq] == 0) sq += 16;
    if (sq == king[0]) return Fault(PositionFault::kKingsFacing, "the kings face each other");
  }
  if (Attacked(squares, king[1 - side], side))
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
      if (file != 9)
        return Fault(PositionFault::kMalformed,
                     "rank " + std::to_string(rank) + " does not have nine files");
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
      if (file >= 9)
        return Fault(PositionFault::kMalformed,
                     "rank " + std::to_string(rank) + " has more than nine files");
      squares[COORD_XY(FILE_LEFT + file, RANK_BOTTOM + 1 - rank)] =
          static_cast<uint8_t>((black ? 16 : 8) + type);
      ++file;
    }
  }
  if (rank != 1 || file != 9)
    return Fault(PositionFault::kMalformed, "the board needs ten ranks of nine files");
  while (i < fen.size() && fen[i] == ' ') ++i;
  const size_t end = fen.find(' ', i);
  const std::string_view sideField = fen.substr(i, end == std::string_view::npos ? end : end - i);
  if (!sideField.empty() && sideField != "w" && sideField != "r" && sideField != "b")
    return Fault(PositionFault::kMalformed, "the side to move must be w or b");
  return CheckPosition(squares, sideField == "b" ? 1 : 0);
}

}  // namespace xq
