// Repetition, draw values, null-move permission and the perpetual check and chase tests.
//
// The history walks go back from the last entry of m_mvHistory and stop at an irreversible
// point: an entry with no move (the sentinel or a null move) or a capture.
#include <cstring>

#include "engine/position.h"
#include "engine/ruling.h"

namespace xq {

namespace {

inline bool Reversible(const MoveStruct& entry) {
  return entry.wmv != 0 && entry.ucpcCaptured == 0;
}

}  // namespace

int Chalgorithm::RepStatus(int nRecur) const {
  // Step 1. Start at the opponent's move, both sides taken to have checked all along.
  bool bSelfSide = false, bPerpCheck = true, bOppPerpCheck = true;
  // Step 2. The last entry is the opponent's move, the one before it our own, and so on.
  for (int i = m_nHistory - 1; i >= 0 && Reversible(m_mvHistory[i]); i--) {
    const MoveStruct& entry = m_mvHistory[i];
    if (bSelfSide) {
      bPerpCheck = bPerpCheck && entry.ucbCheck;
      if (entry.dwKey == m_pzobr.dwKey) {
        nRecur--;
        if (nRecur <= 0) return 1 + (bPerpCheck ? 2 : 0) + (bOppPerpCheck ? 4 : 0);
      }
    } else {
      bOppPerpCheck = bOppPerpCheck && entry.ucbCheck;
    }
    bSelfSide = !bSelfSide;
  }
  // Step 3. Back at the last capture, null move or the start: no repetition.
  return 0;
}

int Chalgorithm::RepValue(int nRepStatus) const {
  int vl = 0;
  if (nRepStatus & 2) vl += nDistance - BAN_VALUE;
  if (nRepStatus & 4) vl += BAN_VALUE - nDistance;
  return vl == 0 ? DrawValue() : vl;
}

namespace {

// The side that made move iLast has moved one and the same piece with its moves iLast,
// iLast - 2, ... for nLimit links, none of them nor the replies between them a capture or a null
// move. IsOppMoveSamePiece asks it of the last move; the ruling also of the move before.
bool SamePieceFrom(const Chalgorithm& pos, int iLast, int nLimit) {
  const MoveStruct* history = pos.m_mvHistory;
  // Step 1. The mover's last move must be a plain move.
  int i = iLast;
  if (i < 1 || !Reversible(history[i])) return false;
  // Steps 2 and 3. Each earlier move of the mover must have brought the piece to the square
  // its next move left from.
  int sqFromLater = SRC(history[i].wmv);
  int nLinks = 0;
  while (nLinks < nLimit) {
    if (i < 2) return false;
    const MoveStruct& reply = history[i - 1];
    const MoveStruct& earlier = history[i - 2];
    if (!Reversible(reply) || !Reversible(earlier)) return false;
    if (DST(earlier.wmv) != sqFromLater) return false;
    sqFromLater = SRC(earlier.wmv);
    nLinks++;
    i -= 2;
  }
  return true;
}

// The side that made move iLast gave check with each of its moves of an unbroken run ending
// there, at least nLimit of them; iFirst is the run's first move.
bool CheckedFrom(const Chalgorithm& pos, int iLast, int nLimit, int& iFirst) {
  if (nLimit <= 0) return false;
  int nChecks = 0;
  iFirst = iLast + 1;
  for (int i = iLast; i >= 1; i -= 2) {
    const MoveStruct& entry = pos.m_mvHistory[i];
    if (!Reversible(entry) || !entry.ucbCheck) break;
    nChecks++;
    iFirst = i;
    if (!Reversible(pos.m_mvHistory[i - 1])) break;
  }
  return nChecks >= nLimit;
}

}  // namespace

bool Chalgorithm::IsOppMoveSamePiece(int nLimit) const {
  return SamePieceFrom(*this, m_nHistory - 1, nLimit);
}

// Whether two positions with the same side to move have the same key among the positions
// before entries iFirst..m_nHistory - 1 and the current one. Positions two plies apart have
// the same side to move; a key of the other side differs by the Player key anyway.
bool Chalgorithm::RepeatsSince(int iFirst) const {
  const int iEnd = m_nHistory;  // index iEnd stands for the current position
  auto key = [&](int i) { return i == iEnd ? m_pzobr.dwKey : m_mvHistory[i].dwKey; };
  for (int i = iEnd; i >= iFirst; i--) {
    for (int j = i - 2; j >= iFirst; j -= 2) {
      if (key(j) == key(i)) return true;
    }
  }
  return false;
}

// Perpetual check. The side that has just moved gave check with each of its moves of an
// unbroken run (no capture or null move among them or the replies between them) of at least
// nLimit moves, and within that run a position has come round again. A long series of checks
// that never repeats (the usual way of mating with checks) is no violation.
bool Chalgorithm::IsAlwaysChecked(int nLimit) const {
  int iFirst = m_nHistory;
  return CheckedFrom(*this, m_nHistory - 1, nLimit, iFirst) && RepeatsSince(iFirst);
}

bool Chalgorithm::IsCaptured2(const uint8_t* board, int sq) const {
  const int pc = board[sq];
  // The piece is Black above code 14, otherwise Red (an empty square counts as Red).
  const int sdAttacker = pc > 14 ? 0 : 1;
  const int att = SIDE_TAG(sdAttacker);
  // Step 1. Pawns: from behind (as seen by the attacker) or beside, crossed or not.
  const int sqPawn = sdAttacker == 1 ? sq - 16 : sq + 16;
  if (board[sqPawn] == att + PIECE_PAWN) return true;
  if (board[sq - 1] == att + PIECE_PAWN || board[sq + 1] == att + PIECE_PAWN) return true;
  // Step 2. Horses with a free leg.
  for (int i = 0; i < 4; i++) {
    if (board[sq + CcAdvisorDelta[i]] != 0) continue;
    if (board[sq + CcKnightCheckDelta[i][0]] == att + PIECE_KNIGHT ||
        board[sq + CcKnightCheckDelta[i][1]] == att + PIECE_KNIGHT) {
      return true;
    }
  }
  // Step 3. The king next to it, rooks on open lines, cannons behind one screen.
  for (int i = 0; i < 4; i++) {
    const int delta = CcKingDelta[i];
    if (board[sq + delta] == att + PIECE_KING) return true;
    int sqLine = sq + delta;
    while (IN_BOARD(sqLine) && board[sqLine] == 0) sqLine += delta;
    if (!IN_BOARD(sqLine)) continue;
    if (board[sqLine] == att + PIECE_ROOK) return true;
    sqLine += delta;
    while (IN_BOARD(sqLine) && board[sqLine] == 0) sqLine += delta;
    if (IN_BOARD(sqLine) && board[sqLine] == att + PIECE_CANNON) return true;
  }
  return false;
}

bool Chalgorithm::ISHasProgChess() const {
  for (int sq = 0; sq < 256; sq++) {
    const int pc = ucpcSquares[sq];
    if ((pc >= 11 && pc <= 14) || (pc >= 19 && pc <= 22)) return true;
  }
  return false;
}

bool Chalgorithm::IsViolation() const {
  return IsAlwaysChecked(MAX_CHECKED) || IsAlwaysCaptured(MAX_CAPTURED);
}

// What counts as a chase
//
// After each of its last nLimit + 1 moves the chasing piece (always the same one, see
// IsOppMoveSamePiece) must itself threaten to take one and the same opponent piece, followed
// through the opponent's moves, and within those moves a position must have come round again:
//   - the king is never "chased" (attacking it is check, the other rule);
//   - kings and pawns may attack as often as they like: their threats are no chase;
//   - a pawn that has not yet crossed the river is no target;
//   - an unprotected target always counts; a protected one counts only when it is worth more
//     than the chaser (a horse or cannon hunting a protected chariot), since taking it would
//     still win material, while attacking a protected piece of equal or lower value is an
//     offer to exchange, not a chase;
//   - the threat is the chaser's own move (a piece it uncovers does not chase for it), and
//     taking must not leave the chaser's own king attacked.
// The threats are looked at on a copy of the board that is stepped back one move at a time;
// the protection test is IsCaptured2 plus the advisors and bishops, which IsCaptured2 omits.

namespace {

inline int ChaseValue(int pc) {
  return cucMvvLva[pc];
}

// An advisor or bishop of side sdDefender could move to sq.
bool DefendedByMinor(const Chalgorithm& pos, const uint8_t* board, int sq, int sdDefender) {
  const int tag = SIDE_TAG(sdDefender);
  for (int i = 0; i < 4; i++) {
    const int delta = CcAdvisorDelta[i];
    if (pos.IN_FORT(sq) && board[sq + delta] == tag + PIECE_ADVISOR && pos.IN_FORT(sq + delta)) {
      return true;
    }
    const int sqEye = sq + delta;
    const int sqBishop = sq + 2 * delta;
    if (HOME_HALF(sq, sdDefender) && pos.IN_BOARD(sqEye) && board[sqEye] == 0 && sqBishop >= 0 &&
        sqBishop < 256 && pos.IN_BOARD(sqBishop) && board[sqBishop] == tag + PIECE_BISHOP) {
      return true;
    }
  }
  return false;
}

// The king of side sd stands attacked on the board, the facing kings included.
bool KingInDanger(const Chalgorithm& pos, const uint8_t* board, int sd) {
  const int tagKing = SIDE_TAG(sd) + PIECE_KING;
  for (int sq = 0; sq < 256; sq++) {
    if (board[sq] != tagKing) continue;
    if (pos.IsCaptured2(board, sq)) return true;
    const int delta = sd == 0 ? -16 : 16;
    int sqLine = sq + delta;
    while (pos.IN_BOARD(sqLine) && board[sqLine] == 0) sqLine += delta;
    return pos.IN_BOARD(sqLine) && board[sqLine] == OPP_SIDE_TAG(sd) + PIECE_KING;
  }
  return false;
}

// The piece on sqFrom (an advisor, bishop, horse, chariot or cannon) could move to sqTo by
// its own movement rules.
bool PieceReaches(const Chalgorithm& pos, const uint8_t* board, int sqFrom, int sqTo) {
  const int pc = board[sqFrom];
  const int sd = pc >= 16 ? 1 : 0;
  switch (pc - SIDE_TAG(sd)) {
    case PIECE_ADVISOR:
      return pos.IN_FORT(sqTo) && pos.ADVISOR_SPAN(sqFrom, sqTo);
    case PIECE_BISHOP:
      return SAME_HALF(sqFrom, sqTo) && pos.BISHOP_SPAN(sqFrom, sqTo) &&
             board[BISHOP_PIN(sqFrom, sqTo)] == 0;
    case PIECE_KNIGHT: {
      const int sqPin = pos.KNIGHT_PIN(sqFrom, sqTo);
      return sqPin != sqFrom && board[sqPin] == 0;
    }
    case PIECE_ROOK:
    case PIECE_CANNON: {
      int delta;
      if (SAME_RANK(sqFrom, sqTo)) {
        delta = sqTo < sqFrom ? -1 : 1;
      } else if (SAME_FILE(sqFrom, sqTo)) {
        delta = sqTo < sqFrom ? -16 : 16;
      } else {
        return false;
      }
      int nBetween = 0;
      for (int sq = sqFrom + delta; sq != sqTo; sq += delta) nBetween += board[sq] != 0 ? 1 : 0;
      return nBetween == (pc - SIDE_TAG(sd) == PIECE_ROOK ? 0 : 1);
    }
    default:
      return false;
  }
}

// The piece on sqChaser chases the piece on sqTarget in the sense described above.
bool Threatens(const Chalgorithm& pos, const uint8_t* board, int sqChaser, int sqTarget) {
  const int pcChaser = board[sqChaser], pcTarget = board[sqTarget];
  if (pcChaser == 0 || pcTarget == 0) return false;
  const int sdChaser = pcChaser >= 16 ? 1 : 0;
  const int sdTarget = 1 - sdChaser;
  if ((pcTarget & SIDE_TAG(sdTarget)) == 0) return false;
  const int typeTarget = pcTarget - SIDE_TAG(sdTarget);
  if (typeTarget == PIECE_KING) return false;
  if (typeTarget == PIECE_PAWN && HOME_HALF(sqTarget, sdTarget)) return false;
  if (!PieceReaches(pos, board, sqChaser, sqTarget)) return false;

  // Take it on a copy: legal for the chaser, and can the target's side take back?
  uint8_t copy[256];
  std::memcpy(copy, board, sizeof(copy));
  copy[sqTarget] = static_cast<uint8_t>(pcChaser);
  copy[sqChaser] = 0;
  if (KingInDanger(pos, copy, sdChaser)) return false;
  const bool bProtected =
      pos.IsCaptured2(copy, sqTarget) || DefendedByMinor(pos, copy, sqTarget, sdTarget);
  return !bProtected || ChaseValue(pcTarget) > ChaseValue(pcChaser);
}

// The piece that made move iLast chased one and the same piece with that move and its nLimit
// moves before, on `board` (the board right after move iLast); the first such target found goes
// into `out`. The repetition is asked of the positions since the chaser's first move.
bool ChasedFrom(const Chalgorithm& pos, const uint8_t* boardAfter, int iLast, int nLimit,
                PerpetualConduct* out) {
  if (nLimit <= 0 || !SamePieceFrom(pos, iLast, nLimit)) return false;
  const MoveStruct* history = pos.m_mvHistory;
  const int iFirst = iLast - 2 * nLimit;  // the chaser's first move of the span
  if (!pos.RepeatsSince(iFirst)) return false;
  const int sqChaser = DST(history[iLast].wmv);
  const int pcChaser = boardAfter[sqChaser];
  const int sdChaser = pcChaser >= 16 ? 1 : 0;
  const int typeChaser = pcChaser - SIDE_TAG(sdChaser);
  if (typeChaser == PIECE_KING || typeChaser == PIECE_PAWN) return false;

  // Every opponent piece the chaser threatens now is a candidate; follow each back.
  const int sdTarget = 1 - sdChaser;
  for (int sqCandidate = 0; sqCandidate < 256; sqCandidate++) {
    if ((boardAfter[sqCandidate] & SIDE_TAG(sdTarget)) == 0) continue;
    if (!Threatens(pos, boardAfter, sqChaser, sqCandidate)) continue;

    uint8_t board[256];
    std::memcpy(board, boardAfter, sizeof(board));
    int sqTarget = sqCandidate;
    bool bChased = true;
    // The mover's moves are iLast, iLast - 2, ..., iFirst; none of these entries nor the
    // replies between them captured (SamePieceFrom has checked).
    for (int k = 0; k <= nLimit; k++) {
      const int iMove = iLast - 2 * k;
      const int mv = history[iMove].wmv;
      if (k > 0 && !Threatens(pos, board, DST(mv), sqTarget)) {
        bChased = false;
        break;
      }
      if (k == nLimit) break;
      // Step the board back over the mover's move and the reply before it.
      board[SRC(mv)] = board[DST(mv)];
      board[DST(mv)] = 0;
      const int mvReply = history[iMove - 1].wmv;
      board[SRC(mvReply)] = board[DST(mvReply)];
      board[DST(mvReply)] = 0;
      if (DST(mvReply) == sqTarget) sqTarget = SRC(mvReply);
    }
    if (!bChased) continue;
    if (out) {
      out->kind = PerpetualConduct::Chase;
      out->pcChaser = pcChaser;
      out->sqChaser = sqChaser;
      out->pcTarget = boardAfter[sqCandidate];
      out->sqTarget = sqCandidate;
    }
    return true;
  }
  return false;
}

// The moves of the latest stretch that came round to a position seen before (the nearest earlier
// one with the same side to move), and the board before them. A stretch that opens with a move of
// the side that has just moved is taken first: the ruling reads from the offender's move.
void FindCycle(const Chalgorithm& pos, PerpetualRuling& ruling) {
  const int iEnd = pos.m_nHistory;  // index iEnd stands for the current position
  int iStart = iEnd;
  while (iStart - 1 >= 1 && Reversible(pos.m_mvHistory[iStart - 1])) iStart--;
  auto key = [&](int i) { return i == iEnd ? pos.m_pzobr.dwKey : pos.m_mvHistory[i].dwKey; };
  int iFrom = -1, iTo = -1;
  for (int pass = 0; pass < 2 && iFrom < 0; pass++) {
    for (int i = iEnd - 1 + pass; i >= iStart && iFrom < 0; i -= 2) {
      for (int j = i - 2; j >= iStart && i - j <= PerpetualRuling::kMaxCycle; j -= 2) {
        if (key(j) == key(i)) {
          iFrom = j;
          iTo = i;
          break;
        }
      }
    }
  }
  if (iFrom < 0) return;
  // Step back from the board as it stands to the one before move iFrom; the stretch holds no
  // capture, so every square a move left is empty again.
  std::memcpy(ruling.ucpcBefore, pos.ucpcSquares, sizeof(ruling.ucpcBefore));
  for (int i = iEnd - 1; i >= iFrom; i--) {
    const int mv = pos.m_mvHistory[i].wmv;
    ruling.ucpcBefore[SRC(mv)] = ruling.ucpcBefore[DST(mv)];
    ruling.ucpcBefore[DST(mv)] = 0;
  }
  ruling.nCycle = iTo - iFrom;
  for (int k = 0; k < ruling.nCycle; k++) ruling.mvCycle[k] = pos.m_mvHistory[iFrom + k].wmv;
}

}  // namespace

bool Chalgorithm::IsAlwaysCaptured(int nLimit) const {
  return ChasedFrom(*this, ucpcSquares, m_nHistory - 1, nLimit, nullptr);
}

PerpetualRuling RulingOf(const Chalgorithm& pos) {
  PerpetualRuling ruling;
  const int iLast = pos.m_nHistory - 1;
  ruling.sdMover = 1 - pos.sdPlayer;
  // Step 1. The side that has just moved, as IsViolation asks: check first, then chase.
  int iFirst = iLast + 1;
  if (CheckedFrom(pos, iLast, MAX_CHECKED, iFirst) && pos.RepeatsSince(iFirst)) {
    ruling.mover.kind = PerpetualConduct::Check;
  } else if (!ChasedFrom(pos, pos.ucpcSquares, iLast, MAX_CAPTURED, &ruling.mover)) {
    return ruling;
  }
  // Step 2. The side to move over the same stretch: its moves between the mover's, one fewer.
  int iOppFirst = iLast;
  if (CheckedFrom(pos, iLast - 1, MAX_CHECKED - 1, iOppFirst)) {
    ruling.opponent.kind = PerpetualConduct::Check;
  } else if (iLast >= 1) {
    // Its chase is judged on the board before the mover's last move (a plain move: undone by
    // moving the piece back).
    uint8_t board[256];
    std::memcpy(board, pos.ucpcSquares, sizeof(board));
    const int mv = pos.m_mvHistory[iLast].wmv;
    board[SRC(mv)] = board[DST(mv)];
    board[DST(mv)] = 0;
    if (ChasedFrom(pos, board, iLast - 1, MAX_CAPTURED - 1, &ruling.opponent)) {
      // The target may be the piece the mover has moved since.
      if (ruling.opponent.sqTarget == SRC(mv)) ruling.opponent.sqTarget = DST(mv);
    }
  }
  // Step 3. The moves that came round again.
  FindCycle(pos, ruling);
  return ruling;
}

}  // namespace xq
