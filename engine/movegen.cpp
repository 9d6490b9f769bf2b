// Move generation, the single-move test, the check test and MVV/LVA.
#include <bit>

#include "engine/board_rules.h"
#include "engine/position.h"

namespace xq {

// Pieces are visited in ascending square order through the side's occupancy words, which give
// the same order as scanning squares 0..255.
int Chalgorithm::GenerateMoves(int* mvs, bool bCapture) const {
  const int sd = sdPlayer;
  const int own = SIDE_TAG(sd), opp = OPP_SIDE_TAG(sd);
  // Target test: in capture-only mode an opponent piece; otherwise anything but an own piece.
  auto acceptable = [&](int pcDst) { return bCapture ? (pcDst & opp) != 0 : (pcDst & own) == 0; };
  int n = 0;
  for (int w = 0; w < 4; w++) {
    uint64_t bits = m_bbSide[sd][w];
    while (bits != 0) {
      const int sqSrc = (w << 6) + std::countr_zero(bits);
      bits &= bits - 1;
      const int type = ucpcSquares[sqSrc] - own;
      switch (type) {
        case PIECE_KING:
          for (int i = 0; i < 4; i++) {
            const int sqDst = sqSrc + CcKingDelta[i];
            if (IN_FORT(sqDst) && acceptable(ucpcSquares[sqDst])) mvs[n++] = MOVE(sqSrc, sqDst);
          }
          break;
        case PIECE_ADVISOR:
          for (int i = 0; i < 4; i++) {
            const int sqDst = sqSrc + CcAdvisorDelta[i];
            if (IN_FORT(sqDst) && acceptable(ucpcSquares[sqDst])) mvs[n++] = MOVE(sqSrc, sqDst);
          }
          break;
        case PIECE_BISHOP:
          for (int i = 0; i < 4; i++) {
            const int sqEye = sqSrc + CcAdvisorDelta[i];
            if (!(IN_BOARD(sqEye) && HOME_HALF(sqEye, sd) && ucpcSquares[sqEye] == 0)) continue;
            const int sqDst = sqEye + CcAdvisorDelta[i];
            // From the seven bishop points the destination is always on the board; the test
            // keeps a misplaced bishop (a hand-made position) from stepping into the margin.
            if (IN_BOARD(sqDst) && acceptable(ucpcSquares[sqDst])) mvs[n++] = MOVE(sqSrc, sqDst);
          }
          break;
        case PIECE_KNIGHT:
          for (int i = 0; i < 4; i++) {
            if (ucpcSquares[sqSrc + CcKingDelta[i]] != 0) continue;  // the leg is blocked
            for (int j = 0; j < 2; j++) {
              const int sqDst = sqSrc + CcKnightDelta[i][j];
              if (IN_BOARD(sqDst) && acceptable(ucpcSquares[sqDst])) {
                mvs[n++] = MOVE(sqSrc, sqDst);
              }
            }
          }
          break;
        case PIECE_ROOK:
          for (int i = 0; i < 4; i++) {
            const int delta = CcKingDelta[i];
            int sqDst = sqSrc + delta;
            while (IN_BOARD(sqDst)) {
              const int pcDst = ucpcSquares[sqDst];
              if (pcDst == 0) {
                if (!bCapture) mvs[n++] = MOVE(sqSrc, sqDst);
              } else {
                if (pcDst & opp) mvs[n++] = MOVE(sqSrc, sqDst);
                break;
              }
              sqDst += delta;
            }
          }
          break;
        case PIECE_CANNON:
          for (int i = 0; i < 4; i++) {
            const int delta = CcKingDelta[i];
            int sqDst = sqSrc + delta;
            while (IN_BOARD(sqDst) && ucpcSquares[sqDst] == 0) {
              if (!bCapture) mvs[n++] = MOVE(sqSrc, sqDst);
              sqDst += delta;
            }
            if (!IN_BOARD(sqDst)) continue;  // no screen on this line
            sqDst += delta;
            while (IN_BOARD(sqDst) && ucpcSquares[sqDst] == 0) sqDst += delta;
            if (IN_BOARD(sqDst) && (ucpcSquares[sqDst] & opp)) mvs[n++] = MOVE(sqSrc, sqDst);
          }
          break;
        case PIECE_PAWN: {
          int sqDst = SQUARE_FORWARD(sqSrc, sd);
          if (IN_BOARD(sqDst) && acceptable(ucpcSquares[sqDst])) mvs[n++] = MOVE(sqSrc, sqDst);
          if (AWAY_HALF(sqSrc, sd)) {
            for (int delta = -1; delta <= 1; delta += 2) {
              sqDst = sqSrc + delta;
              if (IN_BOARD(sqDst) && acceptable(ucpcSquares[sqDst])) {
                mvs[n++] = MOVE(sqSrc, sqDst);
              }
            }
          }
          break;
        }
        default:
          break;  // a code with both tags or no type: not a piece of the mover
      }
    }
  }
  return n;
}

bool Chalgorithm::LegalMove(int mv) const {
  const int sqSrc = SRC(mv), sqDst = DST(mv);
  // Squares off the board are no move (the callers keep to the board; this keeps a stray
  // value from reading past the tables).
  if (!IN_BOARD(sqSrc) || !IN_BOARD(sqDst)) return false;
  // Step 1. An own piece on the source, none on the destination.
  const int sd = sdPlayer;
  const int own = SIDE_TAG(sd);
  const int pcSrc = ucpcSquares[sqSrc];
  if ((pcSrc & own) == 0) return false;
  const int pcDst = ucpcSquares[sqDst];
  if ((pcDst & own) != 0) return false;
  switch (pcSrc - own) {
    case PIECE_KING:  // Step 2. King: one step inside the palace.
      return IN_FORT(sqDst) && KING_SPAN(sqSrc, sqDst);
    case PIECE_ADVISOR:  // Step 3. Advisor: one diagonal step inside the palace.
      return IN_FORT(sqDst) && ADVISOR_SPAN(sqSrc, sqDst);
    case PIECE_BISHOP:  // Step 4. Elephant: two diagonal steps on its half, eye free.
      return SAME_HALF(sqSrc, sqDst) && BISHOP_SPAN(sqSrc, sqDst) &&
             ucpcSquares[BISHOP_PIN(sqSrc, sqDst)] == 0;
    case PIECE_KNIGHT: {  // Step 5. Horse: its leg free.
      const int sqPin = KNIGHT_PIN(sqSrc, sqDst);
      return sqPin != sqSrc && ucpcSquares[sqPin] == 0;
    }
    case PIECE_PAWN:  // Step 6. Pawn: forward, sideways once across the river.
      if (AWAY_HALF(sqDst, sd) && (sqDst == sqSrc - 1 || sqDst == sqSrc + 1)) return true;
      return sqDst == SQUARE_FORWARD(sqSrc, sd);
    case PIECE_ROOK:
    case PIECE_CANNON: {  // Step 7. Chariot, cannon: a free line; a cannon takes over a screen.
      int delta;
      if (SAME_RANK(sqSrc, sqDst)) {
        delta = sqDst < sqSrc ? -1 : 1;
      } else if (SAME_FILE(sqSrc, sqDst)) {
        delta = sqDst < sqSrc ? -16 : 16;
      } else {
        return false;
      }
      int sqPin = sqSrc + delta;
      while (sqPin != sqDst && ucpcSquares[sqPin] == 0) sqPin += delta;
      if (sqPin == sqDst) return pcDst == 0 || pcSrc - own == PIECE_ROOK;
      if (pcDst == 0 || pcSrc - own != PIECE_CANNON) return false;
      sqPin += delta;
      while (sqPin != sqDst && ucpcSquares[sqPin] == 0) sqPin += delta;
      return sqPin == sqDst;
    }
    default:
      return false;
  }
}

bool Chalgorithm::Checked() const {
  const int sqKing = KingSquare(sdPlayer);
  if (sqKing < 0) return false;
  return KingAttacked(ucpcSquares, m_ccInBoard, sdPlayer, sqKing);
}

// The board alone is changed (no sums, keys or histories), which is all the check test reads.
bool Chalgorithm::KingSafeAfterRawMove(int mv) {
  const int sd = sdPlayer;
  const int sqSrc = SRC(mv), sqDst = DST(mv);
  const int pc = ucpcSquares[sqSrc];
  const int pcCaptured = ucpcSquares[sqDst];
  int sqKing;
  if (pc == SIDE_TAG(sd) + PIECE_KING) {
    // With a second king of the same side (only a hand-made board can have one) the lowest
    // square decides, as in Checked; take the slow way then.
    if (!HasSingleKing(sd)) {
      const int captured = MovePiece(mv);
      const bool safe = !Checked();
      UndoMovePiece(mv, captured);
      return safe;
    }
    sqKing = sqDst;
  } else {
    sqKing = KingSquare(sd);
    if (sqKing < 0) return true;
  }
  ucpcSquares[sqDst] = static_cast<uint8_t>(pc);
  ucpcSquares[sqSrc] = 0;
  const bool safe = !KingAttacked(ucpcSquares, m_ccInBoard, sd, sqKing);
  ucpcSquares[sqSrc] = static_cast<uint8_t>(pc);
  ucpcSquares[sqDst] = static_cast<uint8_t>(pcCaptured);
  return safe;
}

bool Chalgorithm::IsLegalGenerated(int mv) {
  return KingSafeAfterRawMove(mv);
}

bool Chalgorithm::IsMate() {
  int mvs[MAX_GEN_MOVES];
  const int n = GenerateMoves(mvs);
  for (int i = 0; i < n; i++) {
    if (KingSafeAfterRawMove(mvs[i])) return false;
  }
  return true;
}

int Chalgorithm::MvvLva(int mv) const {
  return (cucMvvLva[ucpcSquares[DST(mv)]] << 3) - cucMvvLva[ucpcSquares[SRC(mv)]];
}

}  // namespace xq
