// DllInterfaceManager: the game table's one door into the engine.
//
// Every operation forwards to the engine object (Chalgorithm::Instance()) and returns its
// answer unchanged. Sections:
//   Set-up ............. InitShareArithmetic, Startup, SetCanJuDataFen / SetQipuDataFen,
//                        CheckPosition (is a position text from outside a position at all?)
//   Encodings .......... m_COORD_XY, RANK_Y, FILE_X, flips, SIDE_TAG, SRC, DST, MOVE
//   Board and side ..... ucpcSquares, CAddPiece, DelPiece, SetPlayer, getsdPlayer
//   Moves .............. LegalMove, MakeMove, UndoMakeMove, the history counters for undo
//   Game over .......... IsMate, Checked, InCheck, Captured, RepStatus, RepValue,
//                        IsViolation, Ruling, ISHasProgChess, IsHistoryFull, SetIrrev
//   Search ............. SetPositionStruct, SearchMain (worker thread), StopSearch, GetResult
//                        and its value and depth, ForcedMate (exact mate search, worker thread)
//
// Threads: SearchMain runs on one worker thread; while it runs nothing else here may be
// called, except StopSearch. It returns within the search's hard limit (kSearchHardLimitMs,
// three seconds) whatever the depth. To abandon a search (the table is torn down): StopSearch(),
// then join the worker (it returns within milliseconds, the position restored); the next set-up
// (InitShareArithmetic) clears the stop request.
#pragma once

#include <string>
#include <string_view>

#include "engine/mate_search.h"
#include "engine/position.h"
#include "engine/position_check.h"
#include "engine/ruling.h"

namespace xq {

class DllInterfaceManager {
 public:
  static DllInterfaceManager& Instance();
  static Chalgorithm& Engine() { return Chalgorithm::Instance(); }

  // Set-up
  void InitShareArithmetic() { Engine().InitShareArithmetic(); }  // new key set and tables
  void Startup() { Engine().Startup(); }                          // opening position
  void SetIrrev() { Engine().SetIrrev(); }  // after a capture: restart the no-capture count
  void SetCanJuDataFen(std::string_view fen) { Engine().FromFEN(fen); }  // puzzle position text
  void SetQipuDataFen(std::string_view fen) { Engine().FromFEN(fen); }   // record position text
  std::string ToFEN() const { return Engine().ToFEN(); }                 // current position as text
  // The first fault of a position text from a file or another program (engine/position_check.h);
  // the engine's reader takes any text, so this is asked first. Touches no engine state.
  static PositionCheck CheckPosition(std::string_view fen) { return xq::CheckPosition(fen); }

  // Encodings
  int m_COORD_XY(int x, int y) const { return COORD_XY(x, y); }    // file, rank -> square
  int RANK_Y(int sq) const { return xq::RANK_Y(sq); }              // square -> rank 3..12
  int FILE_X(int sq) const { return xq::FILE_X(sq); }              // square -> file 3..11
  int SQUARE_FLIP(int sq) const { return xq::SQUARE_FLIP(sq); }    // square turned 180 degrees
  int FILE_FLIP(int x) const { return xq::FILE_FLIP(x); }          // file seen from the other side
  int RANK_FLIP(int y) const { return xq::RANK_FLIP(y); }          // rank seen from the other side
  int SIDE_TAG(int sd) const { return xq::SIDE_TAG(sd); }          // 8 for Red, 16 for Black
  int SRC(int mv) const { return xq::SRC(mv); }                    // source square of a move
  int DST(int mv) const { return xq::DST(mv); }                    // destination square
  int MOVE(int src, int dst) const { return xq::MOVE(src, dst); }  // src + 256 * dst

  // Board and side
  int ucpcSquares(int sq) const { return Engine().getucpcSquares(sq); }  // piece code, 0 empty
  void CAddPiece(int sq, int pc) { Engine().CAddPiece(sq, pc); }         // put a piece on
  void DelPiece(int sq, int pc) { Engine().DelPiece(sq, pc); }           // take it off
  void SetPlayer(int sd) { Engine().setsdPlayer(sd); }        // side to move; the key is unchanged
  int getsdPlayer() const { return Engine().getsdPlayer(); }  // side to move: 0 Red, 1 Black
  int Getsdplayer() const { return Engine().getsdPlayer(); }  // the same

  // Moves
  bool LegalMove(int mv) const { return Engine().LegalMove(mv); }  // movement rules
  bool MakeMove(int mv);  // plays it; false (unchanged) if the mover's king would be attacked
  void UndoMakeMove();    // takes back the last move made with MakeMove
  int Get_nMoveNum() const { return Engine().Get_nMoveNum(); }        // plies since SetIrrev + 1
  int GET_m_nHistory() const { return Engine().GET_m_nHistory(); }    // game moves + 1
  void SET_nMoveNum(int n) { Engine().SET_nMoveNum(n); }              // count down by one
  void SET_m_nHistory(int n) { Engine().SET_m_nHistory(n); }          // count down by one
  int GET_wmv() const { return Engine().GET_wmv(); }                  // move just counted off
  int GET_cpcCaptured() const { return Engine().GET_cpcCaptured(); }  // and its captured code

  // Game over
  bool InCheck() const { return Engine().InCheck(); }    // the last move gave check
  bool Captured() const { return Engine().Captured(); }  // the last move captured
  bool Checked() const { return Engine().Checked(); }    // side to move's king is attacked
  bool IsMate() { return Engine().IsMate(); }            // side to move has no safe move
  bool ISHasProgChess() const { return Engine().ISHasProgChess(); }     // attackers are left
  int RepStatus(int n) const { return Engine().RepStatus(n); }          // repetition bits, 0 none
  int RepValue(int status) const { return Engine().RepValue(status); }  // its value
  bool IsViolation() const { return Engine().IsViolation(); }  // mover checks or chases forever
  // Who checked or chased what, and the moves that repeated (engine/ruling.h); read only.
  PerpetualRuling Ruling() const { return RulingOf(Engine()); }
  // No room for more moves in the whole-game history: end the game as a draw. (MakeMove
  // refuses moves once the history is really full.)
  bool IsHistoryFull() const { return Engine().IsHistoryFull(); }

  // Search
  void SetPositionStruct(int depth) { Engine().SetPositionStruct(depth); }  // depth limit
  bool SearchMain() { return Engine().SearchMain(); }     // on the worker thread; always true
  void StopSearch() { Chalgorithm::RequestStop(); }       // any thread: stop the running search
  int GetResult() const { return Engine().GetResult(); }  // the move found, 0 for none
  int GetResultValue() const { return Engine().GetResultValue(); }  // its value for the mover
  int GetResultDepth() const { return Engine().GetResultDepth(); }  // finished depth, 0 none
  // The exact mate search (engine/mate_search.h) for the side to move, on the worker thread like
  // SearchMain: the shortest forced mate of at most maxMoves within nodeBudget nodes.
  MateReach ForcedMate(int maxMoves, uint64_t nodeBudget, Repetition repetition) {
    return xq::ForcedMate(Engine(), maxMoves, nodeBudget, repetition);
  }
  // The same for the side not to move, whatever the side to move plays.
  MateReach MateAgainstMover(int maxMoves, uint64_t nodeBudget, Repetition repetition) {
    return xq::MateAgainstMover(Engine(), maxMoves, nodeBudget, repetition);
  }
  int Get_nResult() const { return Engine().Get_nResult(); }  // always 0
  // After joining the worker of a stopped search: the next search runs in full.
  void ClearStop() { Chalgorithm::ClearStop(); }
};

}  // namespace xq
