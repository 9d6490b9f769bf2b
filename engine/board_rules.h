// The board's rules that more than one engine file reads: the playing area, which bytes are
// piece codes, how many of each kind a side's set holds, and whether a king is attacked. For
// the engine's own files; nothing outside engine/ includes it.
//
// Index
//   ByteTable, ccInBoard   1 on the playing area, 0 on the margin
//   kPieceAllowance        pieces of each type (king .. pawn) in one side's set
//   IsPieceCode            whether a byte is a piece code (Red 8..14, Black 16..22)
//   KingAttacked           whether a king is attacked, on any board of 256 codes
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/encoding.h"
#include "engine/position.h"  // the direction tables

namespace xq {

template <size_t N>
struct ByteTable {
  int8_t v[N];
};

constexpr ByteTable<256> MakeInBoard() {
  ByteTable<256> t{};
  for (int y = RANK_TOP; y <= RANK_BOTTOM; y++) {
    for (int x = FILE_LEFT; x <= FILE_RIGHT; x++) t.v[COORD_XY(x, y)] = 1;
  }
  return t;
}

inline constexpr ByteTable<256> ccInBoard = MakeInBoard();

// K A B N R C P
inline constexpr int kPieceAllowance[7] = {1, 2, 2, 2, 2, 2, 5};

constexpr bool IsPieceCode(int pc) {
  return (pc >= 8 && pc <= 14) || (pc >= 16 && pc <= 22);
}

// Whether the king of side sd on sqKing is attacked on `board`, `inBoard` marking the playing
// area. The king stands in its palace: a pawn beside it has then crossed the river.
inline bool KingAttacked(const uint8_t* board, const int8_t* inBoard, int sd, int sqKing) {
  const int opp = OPP_SIDE_TAG(sd);
  // Pawns ahead of the king and beside it.
  if (board[SQUARE_FORWARD(sqKing, sd)] == opp + PIECE_PAWN) return true;
  if (board[sqKing - 1] == opp + PIECE_PAWN || board[sqKing + 1] == opp + PIECE_PAWN) return true;
  // Horses whose leg, diagonally next to the king, is free.
  for (int i = 0; i < 4; i++) {
    if (board[sqKing + CcAdvisorDelta[i]] != 0) continue;
    if (board[sqKing + CcKnightCheckDelta[i][0]] == opp + PIECE_KNIGHT ||
        board[sqKing + CcKnightCheckDelta[i][1]] == opp + PIECE_KNIGHT) {
      return true;
    }
  }
  // Lines: a rook or the facing king first, a cannon behind the first piece.
  for (int i = 0; i < 4; i++) {
    const int delta = CcKingDelta[i];
    int sq = sqKing + delta;
    while (inBoard[sq] && board[sq] == 0) sq += delta;
    if (!inBoard[sq]) continue;
    if (board[sq] == opp + PIECE_ROOK || board[sq] == opp + PIECE_KING) return true;
    sq += delta;
    while (inBoard[sq] && board[sq] == 0) sq += delta;
    if (inBoard[sq] && board[sq] == opp + PIECE_CANNON) return true;
  }
  return false;
}

}  // namespace xq
