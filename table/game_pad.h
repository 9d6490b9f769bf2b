// GamePad: the board controller of the game table. It sets a game up for the chosen mode, keeps
// the engine and the piece objects on screen in step, runs the turns (taps, the computer's moves
// on a worker thread, hints, undo, restart) and decides when a game is over.
//
// Index
//   TagChess          the selection, the last move and the game-over flag (one, class-wide)
//   GamePad           the scene's board controller (component singleton, GamePad::Ins())
//     Set-up          StartGame, InitChessPadByFEN and its steps        game_pad.cpp
//     Coordinates     getTagByInitXY, getPostionByInitXY, point <-> square
//     Pieces          onMoveItem, onMoveItemEnd, onSeleteItem, onUnSeleteItem, markers
//     Turns           Update, onClickPos, the computer's reply, hints   game_pad_turns.cpp
//     Undo, restart   UndoMove, UndoSecondMove, Restart, UpdateMatch
//     Result          nResultFun                                        game_pad_rules.cpp
//
// Board points. A point (x, y) has x 3..11 and y 3..12; on an unturned board it is the engine
// square x + 16y (Black's back rank y = 3 at the top), on a turned board (the player has Black)
// the square 254 - (x + 16y). Point objects are "ImagePos_x_y"; a piece standing on a point
// carries the point's tag 10000 + 100x + y.
//
// Threads. Everything runs on the main thread except the engine's search, which runs on one
// worker thread at a time (gotoC). The worker touches only the engine and posts its completion,
// with the move it found, to the main thread's dispatch queue. While it runs no engine call is
// made here: taps are refused by m_bIsAiResponseMove(), hints/undo/restart by m_bIsTiping(), and
// SideToMove()/HistoryCount() answer from the values kept when the search began. Destroying the
// controller, or a game that ends while the computer thinks or holds its reply (resigned, out of
// time), stops the search through the engine's stop flag, joins the worker and drops its result.
//
// Input. The board takes a tap only when the event system hands it the press (the board object
// listens for it; the press goes to the top-most object under the finger), so a dialog, a panel
// or a button above the board keeps its taps and the point under it hears nothing, even when a
// quick click closes the dialog within the frame.
//
// Turns. One value, m_turn (TurnState), says where the turn stands; the flags the game reads
// (m_bIsAIPlaying(), m_bIsTiping(), ...) are views of it, and a restart or a dropped reply puts
// it back with one reset.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/types.h"
#include "platform/scene/event_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/services/system.h"
#include "platform/time/dispatch.h"
#include "platform/tween/tween.h"
#include "profile/define_types.h"
#include "table/pool_manager.h"

namespace plat {
class DispatchQueue;
}

// The player's selection, the last move and the end of the game. One record for the whole class.
struct TagChess {
  int nSelPosX = 0;        // point x of the selected piece
  int nSelPosY = 0;        // point y of the selected piece
  int sqSelected = 0;      // engine square of the selected piece; 0: nothing selected
  int mvLast = 0;          // the last move made on the board
  bool bFlipped = false;   // the board is turned (the player has Black)
  bool bGameOver = false;  // the game has ended; every input is refused
};

// Where the turn stands, as the state diagram at the top of game_pad_turns.cpp draws it. A
// default value is the table at rest: the player (or, in a two-player game, either player) to
// move, nothing searched, shown or undone.
struct TurnState {
  enum class Phase {
    PlayerToMove,       // taps, undo, hint, restart
    PlayerMoveShown,    // the player's move lands and is lowered (0.6 s)
    Searching,          // the worker searches: the computer's move or a hint
    ReplyPending,       // its move is held 1.5 s so the player sees it coming
    ComputerMoveShown,  // the searched move lands and is lowered (0.6 s)
    Undoing,            // the 0.4 s between the two steps of an undo
  };
  // What the search (and the move it brings) is for.
  enum class Search {
    None,
    Reply,     // the computer answers the player's move: the player's move is still being played
    Own,       // the computer moves on its own: its opening, the answer to a hint
    Hint,      // a move for the player
    StepHint,  // the step hint's move for the player: found, not played
  };

  Phase phase = Phase::PlayerToMove;
  Search search = Search::None;
  int mvReply = 0;  // the move the search found, until it is played
  // A puzzle: Red moves its mate should still take after the computer's reply (-1: not known,
  // nothing is checked); then whether the reply escapes the mate, once the worker has looked.
  int mateRemaining = -1;
  bool replyEscapes = false;
  int mateAfterReply = -1;        // Red moves of the mate found after the reply, -1 none
  bool computerThinking = false;  // the computer's own move, from its search until it lands
  bool restarting = false;        // the next end of a move animation hands no turn on

  // The computer's move or a hint is on its way: searched, held or shown.
  bool Busy() const {
    return phase == Phase::Searching || phase == Phase::ReplyPending ||
           phase == Phase::ComputerMoveShown;
  }
};

class GamePad : public plat::Singleton_<GamePad>, public ChessBoardView {
 public:
  GamePad();
  ~GamePad() override;

  static constexpr float LATER = 0.3f;         // seconds of an animated move
  static constexpr int constTagBegin = 10000;  // tag of point (x, y): 10000 + 100x + y
  static constexpr float kReplyHold = 1.5f;    // the computer's move is shown this long after
                                               // its search, so the player sees it coming
  static constexpr float kUndoSecondStep = 0.4f;

  // ---- Set-up (game_pad.cpp) ----

  // A new game of the scene: clears the game-over flag, the selection and the per-game
  // statistics, then sets the board up (the AI mode waits for its level menu).
  void StartGame();
  // Sets up a game of mode witchDuiju (a FIGHT_SCENE_MODE value).
  void InitChessPadByFEN(int witchDuiju);
  void InitBoard(bool bIsRed);
  void ClearChess();
  void StartUp();
  void GoToCDrawChess();
  void DrawBoard();
  void onInitItemByPos(int _x, int _y);
  void PlayBGSound();
  void initStartTitleText(int Scene);
  // Plays moves (engine move codes) onto the set-up board, as a game left unfinished is taken up
  // (game_pad_playback.cpp); the pieces and the last-move markers are drawn again. False when a
  // move did not play (the moves before it stand).
  bool PlayBack(const std::vector<int>& moves);
  // Fills the piece-type map; _isNoFilp is true when the player has Red.
  void InitAddChessTypeItem(bool _isNoFilp);
  void addChessTypeItem(int _typeId, const std::string& _typeName, int _typeCount, bool _isRed);

  // ---- Queries and small setters ----

  int getTagByInitXY(int _initx, int _inity) const { return constTagBegin + 100 * _initx + _inity; }
  // Where a piece on point (x, y) is drawn: the point object's local position, (0,0,0) without one.
  plat::Vec3 getPostionByInitXY(int _x, int _y);
  // The first map entry of that typeId, or an all-zero record.
  ChessTypeItem getChessTypeItemByTypeId(int _typeId) const;
  bool SetGameover(bool _IsGameover);
  bool GetGameover() const { return m_ptagChess.bGameOver; }
  void SetIsOffLine(bool bIsOffLine) { m_bIsOffLine = bIsOffLine; }
  // The engine square of a point, turned when the board is.
  int SquareOfPoint(int x, int y) const;
  // The point of an engine square (x, y), turned when the board is.
  void PointOfSquare(int sq, int& x, int& y) const;
  // The code of the piece object that shows engine piece pc (the colours are exchanged on a
  // turned board, so every piece appears in its own colour).
  int DisplayCode(int pc) const;
  // The board point object (x, y), or null.
  plat::GameObject* PointObject(int x, int y);

  // The side to move and the history count for readers on the main thread (the per-move clock,
  // the undo button, the result panels): the engine's values, or while a search runs the values
  // from before it, since the engine's own are transient then.
  int SideToMove() const;
  int HistoryCount() const;
  // A search is running on the worker: from its start until its post is taken in (or the
  // search is dropped).
  bool IsSearching() const { return m_turn.phase == TurnState::Phase::Searching; }
  // The computer is choosing its move: from the start of its search (not a hint's) until its
  // piece lands. The table shows a notice meanwhile.
  bool IsComputerThinking() const { return m_turn.computerThinking; }

  // ---- The turn flags, read from the one turn state ----

  const TurnState& Turn() const { return m_turn; }
  // A move is being carried out: the player's, and the computer's answer to it. Taps and undo
  // are refused.
  bool m_bIsAIPlaying() const {
    return m_turn.phase == TurnState::Phase::PlayerMoveShown ||
           (m_turn.Busy() && m_turn.search == TurnState::Search::Reply);
  }
  // A search is requested, running, or its move is being shown: taps and a second search are
  // refused.
  bool m_bIsAiResponseMove() const { return m_turn.Busy(); }
  // The engine is busy (a search, or a hint): hints, undo and restart are refused.
  bool m_bIsTiping() const { return m_turn.Busy(); }
  // The search under way is a hint.
  bool mIsChangeAI() const { return m_turn.Busy() && m_turn.search == TurnState::Search::Hint; }
  // A restart is in progress: the next end of a move animation does not hand the turn on.
  bool isReastGame() const { return m_turn.restarting; }
  // The 0.4 s between the two steps of an undo: no board move, hint or second undo then.
  bool m_bIsUndoing() const { return m_turn.phase == TurnState::Phase::Undoing; }
  // The selected piece is shaking after a tap it cannot play.
  bool IsRefusalShaking() const { return m_refusalShake.IsActive(); }

  // ---- Piece animation and selection ----

  void onMoveItem(plat::GameObject* _moveItem, plat::GameObject* _eatItem, plat::Vec3 _movePos,
                  int _newTag, float _time, bool _isComputer, bool _MakeImageItem);
  void onMoveItemEnd(plat::GameObject* _item, bool _isShowEndPos, float _time, plat::Vec3 _EndPos);
  void onSeleteItem(plat::GameObject* _item, bool _isSave, float _time, bool _isComputer,
                    int beginnumber);
  void onUnSeleteItem(plat::GameObject* image, bool isComputer, bool isMove);
  void updateBeginSpriteVisible(plat::GameObject* tagObj, bool isVisible, plat::Vec3 pos);
  void updateEndSpriteVisible(plat::GameObject* tagObj, bool isVisible, plat::Vec3 pos);
  void SetIndexImage(int number);

  // ---- Turns (game_pad_turns.cpp) ----

  // The player tapped point (x, y). qipuStep is the same call made by the record replay.
  void onClickPos(int _x, int _y);
  void qipuStep(int nStepX, int nStepY) { onClickPos(nStepX, nStepY); }
  // Asks for a search for the side to move at depth nDepth; refused while one is pending or the
  // game is over.
  void AIResponseMove(int nDepth);
  int GetAILevel() const;
  void gotoC();
  // What the worker hands back to the main thread.
  struct SearchOutcome {
    bool ok = false;
    int mv = 0;               // the move found
    int value = 0;            // its value for the side that searched
    int depth = 0;            // the depth the value comes from (0 none finished)
    bool escapes = false;     // a puzzle's reply that escapes Red's mate
    int mateAfterReply = -1;  // Red moves of the mate seen after the reply, -1 none
    double checkSeconds = 0;  // how long that check took on the worker (steady clock)
    std::string why;          // the failure
  };
  // The worker's body: the search, then one post with the move it found. In a puzzle, with
  // mateRemaining known, the reply is also checked for an escape (puzzle_escape.h).
  void OnThreadAI(int searchId, plat::DispatchQueue::ExpectId post, int mateRemaining);
  void OnAIMoveAck();
  void AIMove();
  void AIonMoveItemEnd();
  void PlayerMoveDone();  // the player's-move-done callback
  void DoTips();
  // The step hint's search on the worker: `found` gets the move (0 none) on the main thread once
  // it is back. Refused, like DoTips, unless CanDoTips.
  bool SearchStepHint(int nDepth, std::function<void(int mv)> found);
  // DoTips would play a hint now: the engine is free, no move is being shown, no undo is half
  // done and the game goes on. (The hint button asks first, so no prop is spent on a refusal.)
  bool CanDoTips() const;

  // Undo
  bool IsAllowUndo() const;
  enumHuiQiReturnCode getIsAllowundo() const;
  void UndoMove(bool bIsMy);
  void SetCFunNum();
  void UndoSecondMove();
  void UndoMakeShow(int mv, int pcCaptured);

  // Restart
  void Restart();
  void ReastFun();
  void RestartMember();

  void UpdateMatch();

  // ---- Result (game_pad_rules.cpp) ----

  // After every move: -1 the game goes on, else an enumResultMode value. _nClolor is the side
  // that has just moved (0 Red, 1 Black).
  int nResultFun(int _nClolor);

  // ---- ChessBoardView (the piece lookups of PoolManager) ----
  const ChessItemMap& PieceTypeMap() const override { return m_mChessItemMap; }
  plat::GameObject* PieceParent() const override { return ChessObj.get(); }

  // ---- Lifecycle ----
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Fields ----

  static inline TagChess m_ptagChess;

  // Scene references; the scene builder sets them, else they are looked up by name at Awake.
  plat::Ref<plat::GameObject> ChessObj;                  // "Chess": the 32 piece objects
  plat::Ref<plat::GameObject> MovePosItem;               // children 0, 1: the images' rest places
  plat::Ref<plat::GameObject> mMoveItemBeginPos_People;  // where the last moved piece came from
  plat::Ref<plat::GameObject> mMoveItemEndPos_People;    // where it landed

  std::thread thread;  // the computer's search
  plat::Ref<plat::GameObject> mSelectItem;
  int nNmbermSelectItem = 0;
  plat::Ref<plat::GameObject> mComputerSelectItem;
  bool mIsItemSelectDis = false;
  bool m_bIsTwoSide = false;
  bool m_bIsAITwoSide = false;  // never set
  bool m_bIsOffLine = true;
  bool mIsCurComputerFirst = false;
  int m_pLastCapturePC = 0;
  int m_nMyColor = 0;
  plat::RandomSource _random;
  // Made at the first set-up: taps are taken from then on. The hit list of a press.
  std::optional<plat::PointerEventData> m_Data;
  std::vector<plat::RaycastResult> results;
  float updatetimes = 0;
  bool firstMatchstep = true;
  std::string _imagestr2, draw_str;
  ChessItemMap m_mChessItemMap;

  // Kept when a search starts, for SideToMove()/HistoryCount() while it runs.
  int m_nSideBeforeSearch = 0;
  int m_nHistoryBeforeSearch = 1;
  int m_nSearchId = 0;  // counts searches; a late post of an abandoned one is ignored

 private:
  void findSceneObjects();
  void cachePoints();
  // The board hands the presses the event system gives it to boardPressed (bound at every
  // set-up), which finds the point pressed.
  void listenToBoard();
  void boardPressed();
  // A search still running is stopped and its worker joined; its post will be ignored.
  void stopWorker();
  // The game has ended: a search still running or a reply still held is dropped.
  void dropReply();
  // AIResponseMove for a search of the given purpose.
  void requestSearch(int nDepth, TurnState::Search search);
  // Puts the turn back at rest: the one reset of the turn state.
  void resetTurn() { m_turn = TurnState{}; }
  void onSearchFinished(int searchId, const SearchOutcome& outcome);
  // The puzzle's mate lengths: Red moves of a forced mate from the position of a history count
  // (Red to move), as known: the proven one at the start, then what each reply's check found.
  // An undo finds its position's entry again.
  std::map<int, int> m_mateBound;
  std::function<void(int)> m_stepHintFound;
  void endGameAfterFailedSearch(const std::string& why);
  void lowerSelections();
  // A second tap on the selected piece puts it down: nothing is selected.
  void putDownSelection();
  // onMoveItemEnd for one move: lowers the player's selection only if it is `selection` and the
  // computer's highlight only if it is `highlight` (the pieces the move carried).
  void finishMove(plat::GameObject* _item, bool _isShowEndPos, float _time, plat::Vec3 _EndPos,
                  plat::GameObject* selection, plat::GameObject* highlight);
  std::string& pointName(std::string& out, int x, int y) const;
  // onMoveItem; a move that is not marked (markMove false: a piece going back or reappearing on
  // an undo) leaves the last-move markers alone.
  void moveItem(plat::GameObject* _moveItem, plat::GameObject* _eatItem, plat::Vec3 _movePos,
                int _newTag, float _time, bool _isComputer, bool _MakeImageItem, bool markMove);
  // A move made on the board, kept for the markers after an undo.
  void recordMove(int mv);
  // After a move: a capture within the no-capture limit restarts the count (past the limit it
  // goes on). Both a move on the table and one played back call it (game_pad_rules.cpp).
  static void countCapture();
  // nResultFun without the move's count and keeping: the rules asked of the board as it stands
  // (a refused move made none).
  int adjudicate(int _nClolor);
  // A tap the selected piece cannot play: the piece shakes on its point and stays selected.
  void refuseTap();
  // A shake still running ends at once, its piece back on its point (before anything moves it).
  void stopRefusalShake();
  // The markers (and mvLast) show the last move of the engine's history, or nothing.
  void markLastMove();

  TurnState m_turn;
  // The point whose press the event system handed over, and the frame it came in; Update takes
  // it in that frame only.
  int m_pressX = 0, m_pressY = 0;
  int m_pressFrame = -1;
  plat::Ref<plat::GameObject> m_points[16][16];
  // The move and lowering sequences still running, dropped when a new board is set up.
  std::vector<plat::Sequence> m_moveSequences;
  plat::Sequence m_refusalShake;
  // The moves of the game on the board, one per entry of the engine's history after the first.
  std::vector<int> m_vecMoves;
  // Where the worker posts its completion, and the owner the post is bound to (taken on the
  // main thread before the worker starts).
  plat::DispatchQueue* m_queue = nullptr;
  plat::LifeRef m_life;
};
