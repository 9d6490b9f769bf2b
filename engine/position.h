// Chalgorithm: one Xiangqi position with everything kept in step with it, and the rules and
// search that work on it.
//
// Sections of the class:
//   Set-up ........................ key set, geometry tables, start position, position text
//   Pieces and moves .............. putting pieces on and off, making and taking back moves
//   Reading the position .......... evaluation, check flags, counters, histories
//   Move generation and legality .. movegen.cpp
//   Repetition and draw rules ..... rules.cpp
//   Search ........................ search.cpp (tables in search.h)
//
// There is one engine object in the game, reached through Chalgorithm::Instance(); tests and
// tools may make their own. The search tables, the distance from the search root (nDistance),
// the stop flag and the node counter are class-wide: one search runs at a time in the process,
// and while it runs no other engine object may make or take back a move (each one moves
// nDistance). Builds with position checks stop on that misuse, naming both objects.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/encoding.h"

// With XQ_POSITION_CHECKS on, every MakeMove, UndoMakeMove, NullMove and UndoNullMove ends with
// FirstFault, and a fault ends the program with a message that names it, the operation and the
// move; each also stops the program when a search runs on another engine object (or on this one
// from another thread), naming both objects. On by default in debug builds (the sanitizer build
// is one), off when NDEBUG is set.
#ifndef XQ_POSITION_CHECKS
#ifdef NDEBUG
#define XQ_POSITION_CHECKS 0
#else
#define XQ_POSITION_CHECKS 1
#endif
#endif

namespace xq {

// RC4 generator that produces the key set: the key schedule with the 256-byte key 0, 1, ...,
// 255, then RC4's output bytes.
struct RRC4Struct {
  uint8_t s[256];
  int x, y;

  void InitZero();
  uint8_t NextByte();
  uint32_t NextLong();  // four bytes b0 + 256 b1 + 65536 b2 + 16777216 b3
};

// Position key: dwKey picks the hash slot and is kept in the histories, the two locks verify a
// hash entry.
struct ZobristStruct {
  uint32_t dwKey, dwLock0, dwLock1;

  void InitZero() { dwKey = dwLock0 = dwLock1 = 0; }
  void InitRC4(RRC4Struct& rc4);  // draws dwKey, dwLock0, dwLock1 in that order
  void Xor(const ZobristStruct& z) {
    dwKey ^= z.dwKey;
    dwLock0 ^= z.dwLock0;
    dwLock1 ^= z.dwLock1;
  }
  bool operator==(const ZobristStruct&) const = default;
};

// The key set. Table row: type + 7 * side (Red's pieces rows 0..6 = code - 8, Black's 7..13
// = code - 9); column: square.
struct TZobrist {
  ZobristStruct Player;  // XORed in whenever the side to move changes
  ZobristStruct Table[14][256];
};

// One history entry. Entry 0 of each history is a sentinel with wmv = 0 and no capture.
struct MoveStruct {
  uint16_t wmv;          // the move; 0 for a null move or the sentinel
  uint8_t ucpcCaptured;  // code of the captured piece, 0 if none
  uint8_t ucbCheck;      // after the move the side to move was in check
  uint32_t dwKey;        // dwKey of the position before the move
};

// Direction tables.
inline constexpr int8_t CcKingDelta[4] = {-16, -1, 1, 16};
inline constexpr int8_t CcAdvisorDelta[4] = {-17, -15, 15, 17};
inline constexpr int8_t CcKnightDelta[4][2] = {{-33, -31}, {-18, 14}, {-14, 18}, {31, 33}};
inline constexpr int8_t CcKnightCheckDelta[4][2] = {{-33, -18}, {-31, -14}, {14, 31}, {18, 33}};

// MVV/LVA values by piece code.
inline constexpr uint8_t cucMvvLva[24] = {0, 0, 0, 0, 0, 0, 0, 0, 5, 1, 1, 3,
                                          4, 3, 2, 0, 5, 1, 1, 3, 4, 3, 2, 0};

struct TSearch;     // search.h
struct HashItem;    // search.h
struct SortStruct;  // search.h

// What the search reports after each finished iteration (see SetIterationObserver).
struct IterationInfo {
  int depth;          // the iteration's depth
  int value;          // root value for the side to move (with the root's random term)
  int mvBest;         // best root move so far
  uint64_t nodes;     // nodes searched since SearchMain began
  int64_t elapsedMs;  // ticks since SearchMain began
};

// How one search is bounded. The game's searches keep the clock (the computer answers within
// the hard limit) and the root's random spread (the computer varies its play); a review turns
// both off and bounds by nodes instead, so the same position gets the same score on every
// machine and in every run.
struct SearchBounds {
  bool clock = true;      // the soft and hard time limits of search.h
  bool rootNoise = true;  // a little noise between root moves of about the same value
  uint64_t maxNodes = 0;  // past this many nodes the search stops as at the hard limit; 0: none
};

class Chalgorithm {
 public:
  Chalgorithm();
  // The engine object of the game (created on first use).
  static Chalgorithm& Instance();

  // Set-up
  void InitShareArithmetic();  // fresh key set and geometry tables; run before anything else
  void initZobrist();          // a new key set: Init, then InitZobrist
  void Init();                 // copies the geometry tables from their constants
  void InitZobrist();          // fills the key set from a fresh RC4 generator
  void ClearBoard();           // empty board, Red to move, sums, key and nDistance 0
  void Startup();              // the opening position with fresh histories
  void SetIrrev();             // restarts mvsList with a sentinel
  void SetInitHistory();       // restarts m_mvHistory with a sentinel
  void FromFEN(std::string_view fen);  // board field, optionally " b"; never fails
  void SetCanJuDataFen(std::string_view fen) { FromFEN(fen); }  // puzzles
  void SetQipuDataFen(std::string_view fen) { FromFEN(fen); }   // records
  static int FenPiece(int ch);  // type of an upper-case FEN letter, 7 for none
  std::string ToFEN() const;    // board field, a blank and "w" or "b"
  // The same text of any board and side to move (0 Red), without touching an engine.
  static std::string BoardToFEN(const uint8_t squares[256], int side);

  // Pieces on the board (sums and key kept in step)
  void CAddPiece(int sq, int pc);
  void DelPiece(int sq, int pc);
  int MovePiece(int mv);  // returns the captured code, 0 if none
  void UndoMovePiece(int mv, int pcCaptured);
  void ChangeSide();

  // Making and taking back moves
  bool MakeMove(int mv);  // false (nothing changed) if it leaves the mover's king attacked
  void UndoMakeMove();
  void NullMove();
  void UndoNullMove();

  // Reading the position
  int Evaluate() const;
  bool InCheck() const { return m_mvHistory[m_nHistory - 1].ucbCheck != 0; }
  bool Captured() const { return m_mvHistory[m_nHistory - 1].ucpcCaptured != 0; }
  int getucpcSquares(int sq) const { return ucpcSquares[sq & 255]; }
  int getsdPlayer() const { return sdPlayer; }
  void setsdPlayer(int sd) { sdPlayer = sd; }  // the key is not changed
  void Set_sdplayer(int sd) { sdPlayer = sd; }
  int Get_nMoveNum() const { return nMoveNum; }
  int GET_m_nHistory() const { return m_nHistory; }
  void SET_nMoveNum(int) {
    if (nMoveNum > 1) nMoveNum--;
  }
  void SET_m_nHistory(int) {
    if (m_nHistory > 1) m_nHistory--;
  }
  // The entry just above the top of m_mvHistory (the move last taken off by SET_m_nHistory).
  int GET_wmv() const { return m_nHistory < MAX_HISTORY_NUM ? m_mvHistory[m_nHistory].wmv : 0; }
  int GET_cpcCaptured() const {
    return m_nHistory < MAX_HISTORY_NUM ? m_mvHistory[m_nHistory].ucpcCaptured : 0;
  }
  // The whole-game history has no room left for another game move followed by a search of
  // the deepest depth. MakeMove refuses moves only once the history is really full; the game
  // should end as a draw when this turns true.
  bool IsHistoryFull() const { return m_nHistory >= MAX_HISTORY_NUM - LIMIT_DEPTH - 1; }
  // Lowest square holding side sd's king, -1 if it has none; and whether it has exactly one.
  int KingSquare(int sd) const;
  bool HasSingleKing(int sd) const;
  // The first fault of the position, empty if it has none: a code that is no piece, a piece in
  // the margin, occupancy caches, piece-square sums or key unlike those recomputed from the
  // board, a side to move other than 0 or 1, history counters out of their bounds. The key's
  // side term may be either side's: setsdPlayer sets the side and leaves the key (the game's
  // take-back does so).
  std::string FirstFault() const;
  bool IsConsistent() const { return FirstFault().empty(); }

  // Geometry
  bool IN_BOARD(int sq) const { return m_ccInBoard[sq] != 0; }
  bool IN_FORT(int sq) const { return m_ccInFort[sq] != 0; }
  bool KING_SPAN(int a, int b) const { return m_ccLegalSpan[b - a + 256] == 1; }
  bool ADVISOR_SPAN(int a, int b) const { return m_ccLegalSpan[b - a + 256] == 2; }
  bool BISHOP_SPAN(int a, int b) const { return m_ccLegalSpan[b - a + 256] == 3; }
  int KNIGHT_PIN(int a, int b) const { return a + m_ccKnightPin[b - a + 256]; }

  // Move generation and legality (movegen.cpp)
  int GenerateMoves(int* mvs, bool bCapture = false) const;  // mvs has MAX_GEN_MOVES room
  bool LegalMove(int mv) const;  // movement rules only; MakeMove tests the king
  bool Checked() const;          // the king of the side to move is attacked
  bool IsMate();                 // no move leaves the side to move's king unattacked
  int MvvLva(int mv) const;
  int CompareMvvLva(int mvA, int mvB) const { return MvvLva(mvB) - MvvLva(mvA); }
  // Quick legality of a generated move without touching keys or histories; the same answer
  // as MakeMove would give (perft and mate tests).
  bool IsLegalGenerated(int mv);

  // Repetition and draw rules (rules.cpp)
  int RepStatus(int nRecur = 1) const;  // bits: 1 repeated, 2 own moves all checks, 4 opponent's
  int RepValue(int nRepStatus) const;
  int DrawValue() const { return (nDistance & 1) == 0 ? -DRAW_VALUE : DRAW_VALUE; }
  bool NullOkay() const { return (sdPlayer == 0 ? vlWhite : vlBlack) > NULL_MARGIN; }
  bool IsViolation() const;  // the side that just moved checks or chases perpetually
  bool IsAlwaysChecked(int nLimit) const;
  bool IsAlwaysCaptured(int nLimit) const;
  bool IsOppMoveSamePiece(int nLimit) const;
  // Two positions with the same side to move are equal among those before history entries
  // iFirst.. and the current one.
  bool RepeatsSince(int iFirst) const;
  bool IsCaptured2(const uint8_t* board, int sq) const;  // piece on sq of the copy attacked
  bool ISHasProgChess() const;  // a knight, rook, cannon or pawn of either side is left

  // Search (search.cpp)
  void SetPositionStruct(int depth);  // depth limit, kept within 0..LIMIT_DEPTH
  void SetDepth(int depth) { SetPositionStruct(depth); }
  bool SearchMain();  // always true; the move is in GetResult()
  int GetResult() const;
  // The value of GetResult's move for the side to move at the root, and the depth it comes from
  // (the last finished iteration; depth 0 and value 0 when none finished or one move was legal).
  int GetResultValue() const;
  int GetResultDepth() const;
  int Get_nResult() const { return 0; }
  int SearchRoot(int depth);
  int SearchFull(int vlAlpha, int vlBeta, int depth, bool bNoNull);
  int SearchQuiesc(int vlAlpha, int vlBeta);
  int ProbeHash(int vlAlpha, int vlBeta, int depth) const;
  void RecordHash(int nFlag, int vl, int depth, int mv);
  void SetBestMove(int mv, int depth);
  bool IsEnd() const { return nDistance >= m_nDepth; }
  // Principal variation from the hash table after a search (at most nMax moves).
  int GetPV(int* mvs, int nMax);

  // Search control, class-wide. The stop flag is the only thing another thread may touch
  // while a search runs.
  static void RequestStop() { s_bStop.store(true, std::memory_order_relaxed); }
  static void ClearStop() { s_bStop.store(false, std::memory_order_relaxed); }
  static bool StopRequested() { return s_bStop.load(std::memory_order_relaxed); }
  using TickCounter = int64_t (*)();             // milliseconds
  static void SetTickCounter(TickCounter tick);  // nullptr: the steady clock
  static void SetRandomSeed(uint32_t seed);
  // Class-wide, like the search tables: set it only while no search runs.
  static void SetSearchBounds(const SearchBounds& bounds);
  static const SearchBounds& GetSearchBounds();
  using IterationObserver = void (*)(void* context, const IterationInfo& info);
  static void SetIterationObserver(IterationObserver observer, void* context);
  static uint64_t NodeCount() { return s_nNodes; }
  // The engine object whose SearchMain is running, null when none is.
  static const Chalgorithm* Searching() { return s_pSearching.load(std::memory_order_acquire); }

  // Data members. They are public for the facade and for tests; change them only through
  // the operations above, which keep the sums, the key and the caches in step.
  int8_t m_ccInBoard[256];
  int8_t m_ccInFort[256];
  int8_t m_ccLegalSpan[512];
  int8_t m_ccKnightPin[512];
  TZobrist m_pZobrist;
  uint8_t cucpcStartup[256];
  uint8_t cucvlPiecePos[7][256];
  int sdPlayer;
  uint8_t ucpcSquares[256];
  int vlWhite, vlBlack;
  int nMoveNum;  // mvsList is used as a ring: entry nMoveNum mod MAX_MOVES
  MoveStruct mvsList[MAX_MOVES];
  ZobristStruct m_pzobr;
  MoveStruct m_mvHistory[MAX_HISTORY_NUM];
  int m_nHistory;
  int m_nDepth;

  static int nDistance;
  static TSearch m_tagSearch;

 private:
  bool KingSafeAfterRawMove(int mv);
  void SetBits(int sq, int pc);
  static void CountNode();  // counts a search node; now and then CheckHardLimit
  // With XQ_POSITION_CHECKS: stops the program when a search runs on another engine object than
  // pos, or on pos from another thread than the search's, naming both objects.
  static void CheckNoOtherSearch(const Chalgorithm& pos, const char* operation);
  static void CheckHardLimit();  // stops the running search once it is past the hard limit

  // Occupancy caches mirroring ucpcSquares: squares whose code carries each side tag, and the
  // squares holding each side's king. They give the ascending square scan of the move
  // generator and the king lookup of the check test without walking the whole board.
  uint64_t m_bbSide[2][4];
  uint64_t m_bbKing[2][4];

  static std::atomic<bool> s_bStop;
  static std::atomic<const Chalgorithm*> s_pSearching;  // set by SearchMain while it runs
  static uint64_t s_nNodes;
  static int64_t s_tStart;  // the running search's start, by its clock
  static bool s_bHardStop;  // the stop flag was set by the hard limit, not by another thread
};

}  // namespace xq
