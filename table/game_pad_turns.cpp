// GamePad: the turns. Taps become selections and moves; the computer's reply is searched on a
// worker thread and shown 1.5 s after the search; hints, undo, restart and the matched game's
// opening move.
//
// The table's states (TurnState::Phase), and what moves it on:
//   player to move     --legal move-->      player's move shown (0.6 s: move, land, lower)
//   player's move shown --callback-->       computer searching (worker thread)
//   computer searching --posted result-->   reply pending (1.5 s)
//   reply pending      --OnAIMoveAck-->     computer's move shown (0.6 s)
//   computer's move shown --callback-->     player to move
//   undo: first ply at once, second step 0.4 s later; no board move, hint or undo in between.
// A hint runs through searching, pending and shown for the player's side, then hands the move
// to the computer; the step hint only searches, and its move goes back to the interface with the
// player to move; the computer's opening starts at searching. In a puzzle the worker also checks
// the computer's reply for an escape from the mate (puzzle_escape.h) before it posts. A restart,
// a game that ends while the computer thinks and a failed search put the turn back at rest
// (resetTurn).
#include <algorithm>
#include <chrono>
#include <exception>

#include "data/timer_tools.h"
#include "engine/facade.h"
#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/event_system.h"
#include "platform/time/clock.h"
#include "platform/time/time_system.h"
#include "profile/define_data.h"
#include "table/game_end.h"
#include "table/game_pad.h"
#include "table/game_pad_view.h"
#include "table/game_snapshot.h"
#include "table/puzzle_escape.h"
#include "table/sound_manager.h"

using plat::GameObject;
using plat::Vec3;

namespace {

xq::DllInterfaceManager& Dll() {
  return xq::DllInterfaceManager::Instance();
}

bool InMode(FIGHT_SCENE_MODE mode) {
  return DefineData::FIGHTINGSCENENUM == static_cast<int>(mode);
}

// Is side sd (0 Red, 1 Black) played by the computer?
bool ComputerPlays(int sd) {
  DefineData* dd = DefineData::Ins();
  return dd && sd >= 0 && sd <= 1 && dd->m_tagOfflineSetting.m_bIsAI[sd];
}

std::pair<GameObject*, int> PieceOnTag(GameObject* chess, int tag) {
  auto* pool = PoolManager::Ins();
  return pool ? pool->getSpriteByTag(chess, tag) : std::pair<GameObject*, int>{nullptr, 0};
}

}  // namespace

// ---- Tap detection ----

void GamePad::Update() {
  // A press the event system handed to the board counts in its own frame only.
  const bool pressed = m_pressFrame == plat::Time::frameCount();
  m_pressFrame = -1;

  // Step 1. The board takes no taps while the level menu or the resign dialog is open, before
  // the first set-up, in a replay (its buttons make the moves) and once the game is over.
  if (game_pad_view::LevelMenuShowing()) return;
  if (!m_Data) return;
  if (InMode(FIGHT_SCENE_MODE::FIGHT_MODE_QiPu)) return;
  if (game_pad_view::ResignDialogOpen()) return;
  if (GetGameover()) return;

  // Step 2. A press on a board point. The event system gives it to the top-most object under
  // the finger only: a dialog, a panel or a button over the board keeps its taps to itself.
  if (pressed && PointObject(m_pressX, m_pressY)) {
    onClickPos(m_pressX, m_pressY);
    return;
  }

  // Step 3. The game's clock and the matched game's opening move.
  UpdateMatch();
}

// ---- A tap on a point ----

void GamePad::onClickPos(int _x, int _y) {
  // Step 1. Nothing while a move is carried out, a search is pending, or an undo is half done
  // (its second step would take a move made now for the computer's reply).
  if (m_turn.phase != TurnState::Phase::PlayerToMove) return;

  // Step 2. What stands on the tapped point.
  auto& dll = Dll();
  TagChess& tc = m_ptagChess;
  const int side = dll.Getsdplayer();
  const int own = dll.SIDE_TAG(side);
  const int sq = SquareOfPoint(_x, _y);
  const int pc = dll.ucpcSquares(sq);
  const Vec3 pos = getPostionByInitXY(_x, _y);
  const int tag = getTagByInitXY(_x, _y);
  auto [obj, index] = PieceOnTag(ChessObj.get(), tag);

  // Step 3. No selection yet: only a piece of the side to move can start one.
  if (tc.sqSelected == 0 && (pc == 0 || pc < own)) return;

  // Step 4. A piece of the side to move becomes the selection.
  if (tc.sqSelected == 0 || (pc >= own && pc != 0 && sq != tc.sqSelected)) {
    if (pc <= own + 7) {
      tc.nSelPosX = _x;
      tc.nSelPosY = _y;
      tc.sqSelected = sq;
      if (GameObject* previous = mSelectItem.get()) {
        mSelectItem = nullptr;
        onUnSeleteItem(previous, false, false);
      }
      if (GameObject* highlighted = mComputerSelectItem.get()) {
        mComputerSelectItem = nullptr;
        onUnSeleteItem(highlighted, true, false);
      }
      onSeleteItem(obj, true, 0.2f, false, index);
      SetIndexImage(index);
      mIsItemSelectDis = true;
      return;
    }
    if (tc.sqSelected == 0) return;
  }

  // Step 5. A second tap on the selected piece puts it down.
  if (sq == tc.sqSelected) {
    putDownSelection();
    return;
  }

  // Step 6. A finished game takes no move.
  if (GetGameover()) return;

  // Step 7. The selection to the tapped point must be a move by the piece rules; the piece
  // shakes when it is not and stays selected.
  const int mv = dll.MOVE(tc.sqSelected, sq);
  m_pLastCapturePC = pc;
  if (!dll.LegalMove(mv)) {
    refuseTap();
    return;
  }

  // Step 8. The move is made (the engine refuses one that leaves the king attacked).
  if (dll.MakeMove(mv)) {
    tc.mvLast = mv;
    recordMove(mv);
    game_pad_view::HideEscape();
    // A restart is over once the player has moved: the end of a set-up placement still in
    // flight must not swallow this move's hand-over.
    m_turn.restarting = false;
    // The selected piece moves; should its object have been let go of, the one standing on the
    // selected point does (a move without a piece on screen would never hand the turn on).
    if (!mSelectItem)
      mSelectItem = PieceOnTag(ChessObj.get(), getTagByInitXY(tc.nSelPosX, tc.nSelPosY)).first;
    onMoveItem(mSelectItem.get(), obj, pos, tag, LATER, false, false);
    tc.sqSelected = 0;
    const int r = nResultFun(side);
    if (r < 0 && dll.InCheck()) {
      if (auto* sound = SoundManager::Ins()) sound->PlayKillBossSound();
      game_pad_view::RunAnimation(static_cast<int>(enumAniIndex::RadyKill));
      plat::Log("玩家将了嘿1~");
    }
    if (dll.IsMate()) {
      plat::Log("死棋~");
      return;
    }
    m_turn.phase = TurnState::Phase::PlayerMoveShown;
    return;
  }

  // Step 9. The move would leave the mover's own general in check: the piece shakes, and the
  // warning says why.
  refuseTap();
  if (adjudicate(side) < 0) {
    if (auto* sound = SoundManager::Ins()) sound->TipsReadyKillBoss();
    plat::Log("已经被将了嘿~");
    DefineData::TipsMarkText = DefineData::Localized("ReadytoDie");
    game_pad_view::RunAnimation(static_cast<int>(enumAniIndex::TipLife));
  }
}

void GamePad::putDownSelection() {
  m_ptagChess.sqSelected = 0;
  stopRefusalShake();
  if (GameObject* piece = mSelectItem.get()) {
    mSelectItem = nullptr;
    onUnSeleteItem(piece, false, false);
  }
}

void GamePad::PlayerMoveDone() {
  // Only the end of the player's own move hands the turn on (a restart may have come between).
  if (m_turn.phase != TurnState::Phase::PlayerMoveShown) return;
  if (m_bIsTwoSide) {
    m_turn.phase = TurnState::Phase::PlayerToMove;
    return;
  }
  AIResponseMove(GetAILevel());
}

// ---- The computer's reply ----

int GamePad::GetAILevel() const {
  const int depth = DefineData::GetAILevel();
  plat::Log("AI深度   =" + std::to_string(depth));
  return depth;
}

void GamePad::AIResponseMove(int nDepth) {
  // The answer to the player's move while it is still being played, or the computer's own move
  // (its opening, its answer to a hint).
  requestSearch(nDepth, m_turn.phase == TurnState::Phase::PlayerMoveShown ? TurnState::Search::Reply
                                                                          : TurnState::Search::Own);
}

void GamePad::requestSearch(int nDepth, TurnState::Search search) {
  if (m_turn.Busy() || GetGameover()) return;
  m_turn.phase = TurnState::Phase::Searching;
  m_turn.search = search;
  m_turn.mvReply = 0;
  m_turn.replyEscapes = false;
  m_turn.mateAfterReply = -1;
  // A puzzle's computer reply is checked for an escape when the mate's length before the
  // player's move is known: the reply should leave one Red move less.
  m_turn.mateRemaining = -1;
  if (InMode(FIGHT_SCENE_MODE::FIGHT_MODE_CanJu) && search != TurnState::Search::Hint &&
      search != TurnState::Search::StepHint && Dll().getsdPlayer() == 1) {
    const auto it = m_mateBound.find(Dll().GET_m_nHistory() - 1);
    if (it != m_mateBound.end()) m_turn.mateRemaining = it->second - 1;
  }
  Dll().SetPositionStruct(nDepth);
  gotoC();
}

void GamePad::gotoC() {
  auto* time = plat::TimeSystem::Current();
  if (!time) {
    plat::LogError("GamePad.gotoC: no clock, the computer cannot answer");
    endGameAfterFailedSearch("电脑无法思考");
    return;
  }
  stopWorker();  // the last worker has finished; let its thread go
  // From here until the result is back the engine belongs to the worker; readers on the main
  // thread get the values of the position the search started from.
  m_nSideBeforeSearch = Dll().getsdPlayer();
  m_nHistoryBeforeSearch = Dll().GET_m_nHistory();
  game_end::SearchBegins();  // a game decided while it runs is the one on the board now
  m_turn.phase = TurnState::Phase::Searching;
  m_queue = &time->dispatch();
  m_life = lifeRef();
  const int searchId = ++m_nSearchId;
  // The computer's own move, not a hint for the player: the table shows it thinking.
  m_turn.computerThinking = ComputerPlays(m_nSideBeforeSearch);
  // Announced before the worker starts: on the virtual clock (tests, scripted runs) the next
  // frame waits for the worker's post, so the reply lands at the same moment on every machine.
  const plat::DispatchQueue::ExpectId post = m_queue->ExpectPost();
  try {
    thread = std::thread([this, searchId, post, remaining = m_turn.mateRemaining] {
      OnThreadAI(searchId, post, remaining);
    });
  } catch (const std::exception& e) {
    m_queue->CancelExpected(post);
    plat::LogError(std::string("AI 线程无法启动: ") + e.what());
    endGameAfterFailedSearch("电脑无法思考");
  }
}

void GamePad::OnThreadAI(int searchId, plat::DispatchQueue::ExpectId post, int mateRemaining) {
  // Worker thread: the engine only, then one post to the main thread with the move found (read
  // here, before anything else can search: the result is class-wide in the engine).
  SearchOutcome out;
  try {
    auto& dll = Dll();
    dll.SearchMain();
    out.mv = dll.GetResult();
    out.value = dll.GetResultValue();
    out.depth = dll.GetResultDepth();
    // A puzzle's reply: does Red still force mate after it? The check is bounded by nodes (a
    // few tenths of a second at most) and comes out of the reply's hold (onSearchFinished).
    if (mateRemaining >= 0) {
      const auto start = std::chrono::steady_clock::now();
      const puzzle_escape::Finding found = puzzle_escape::Decide(
          puzzle_escape::Examine(out.mv, mateRemaining, out.value, out.depth));
      out.checkSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      out.escapes = found.verdict == puzzle_escape::Verdict::Escapes;
      out.mateAfterReply = found.verdict == puzzle_escape::Verdict::Holds    ? found.mateMoves
                           : found.verdict == puzzle_escape::Verdict::Unsure ? mateRemaining
                                                                             : -1;
    }
    out.ok = true;
  } catch (const std::exception& e) {
    out.why = e.what();
  } catch (...) {
    out.why = "unknown exception";
  }
  m_queue->PostExpected(post, m_life, [this, searchId, out] { onSearchFinished(searchId, out); });
}

void GamePad::onSearchFinished(int searchId, const SearchOutcome& outcome) {
  if (searchId != m_nSearchId) return;   // an abandoned search
  if (thread.joinable()) thread.join();  // it has posted, so it is at its end
  if (!IsSearching()) return;
  if (!outcome.ok) {
    plat::LogError("AI 搜索异常: " + outcome.why);
    endGameAfterFailedSearch("电脑搜索失败");
    return;
  }
  if (m_turn.search == TurnState::Search::StepHint) {
    // The step hint only wanted the move: the player is to move again, and nothing is played.
    m_turn.phase = TurnState::Phase::PlayerToMove;
    m_turn.search = TurnState::Search::None;
    std::function<void(int)> found = std::move(m_stepHintFound);
    m_stepHintFound = nullptr;
    if (found) found(outcome.mv);
    return;
  }
  // The reply is held 1.5 s after its search so the player sees it coming; the engine stays
  // busy meanwhile. A puzzle's escape check ran within that time, so on the real clock the
  // reply lands when it would without it (the virtual clock took no time for it).
  m_turn.phase = TurnState::Phase::ReplyPending;
  m_turn.mvReply = outcome.mv;
  m_turn.replyEscapes = outcome.escapes;
  m_turn.mateAfterReply = outcome.mateAfterReply;
  auto* time = plat::TimeSystem::Current();
  const bool realClock = time && time->clock().source() == plat::ClockSource::Real;
  const double held = realClock ? std::max(0.0, kReplyHold - outcome.checkSeconds) : kReplyHold;
  Invoke("OnAIMoveAck", static_cast<float>(held));
}

void GamePad::OnAIMoveAck() {
  // A reply held past the end of the game is never played. (SetGameover cancels it; this also
  // holds when the flag was set without it.)
  if (GetGameover() || m_turn.phase != TurnState::Phase::ReplyPending) return;
  AIMove();
}

void GamePad::AIMove() {
  auto& dll = Dll();
  TagChess& tc = m_ptagChess;
  // Step 1. The move the search found, as its worker handed it over.
  const int mv = m_turn.mvReply;
  m_turn.mvReply = 0;
  m_turn.phase = TurnState::Phase::ComputerMoveShown;
  plat::Log("GetResult = " + std::to_string(mv));
  const int side = dll.Getsdplayer();
  game_pad_view::HideEscape();
  // The name of the move is read from the board before it.
  uint8_t before[256];
  for (int sq = 0; sq < 256; ++sq) before[sq] = static_cast<uint8_t>(dll.ucpcSquares(sq));
  // Step 2. A search that found nothing playable ends the game rather than hang the table.
  if (mv == 0 || !dll.LegalMove(mv) || !dll.MakeMove(mv)) {
    endGameAfterFailedSearch("电脑没有可走的棋");
    return;
  }
  tc.mvLast = mv;
  recordMove(mv);
  // A puzzle's reply: the mate's length from here, as far as it is known.
  if (m_turn.mateRemaining >= 0) {
    m_mateBound.erase(dll.GET_m_nHistory());
    if (m_turn.mateAfterReply >= 0) m_mateBound[dll.GET_m_nHistory()] = m_turn.mateAfterReply;
  }
  // Step 3. The moving piece is drawn above the others.
  int sx, sy;
  PointOfSquare(dll.SRC(mv), sx, sy);
  auto [obj, index] = PieceOnTag(ChessObj.get(), getTagByInitXY(sx, sy));
  SetIndexImage(index);
  // Step 4. Whatever the player or the last move had lifted goes down.
  if (GameObject* selected = mSelectItem.get()) {
    mSelectItem = nullptr;
    onUnSeleteItem(selected, false, false);
  }
  tc.sqSelected = 0;
  if (GameObject* highlighted = mComputerSelectItem.get()) onUnSeleteItem(highlighted, true, false);
  // Step 5. The computer's piece is lifted.
  onSeleteItem(obj, true, 0.2f, true, 0);
  // Step 6. The point it lands on, and the piece it takes there.
  int dx, dy;
  PointOfSquare(dll.DST(mv), dx, dy);
  const int tag = getTagByInitXY(dx, dy);
  GameObject* captured = PieceOnTag(ChessObj.get(), tag).first;
  const Vec3 pos = getPostionByInitXY(dx, dy);
  if (obj && captured) plat::Log(obj->name + " 吃 " + captured->name);
  // Step 7. The piece moves.
  onMoveItem(obj, captured, pos, tag, LATER, true, true);
  // Step 8. A check is announced (a mate is announced by the adjudication).
  if (dll.InCheck() && !dll.IsMate()) {
    if (auto* sound = SoundManager::Ins()) sound->PlayKillBossSound();
    game_pad_view::RunAnimation(static_cast<int>(enumAniIndex::RadyKill));
    plat::Log("AI 将了嘿~");
  }
  // Step 9. The adjudication.
  const bool escapes = m_turn.mateRemaining >= 0 && m_turn.replyEscapes;
  nResultFun(side);
  // Step 10. A puzzle's reply that escapes the mate is shown as it lands, with its name; a reply
  // that ends the game is told by the result instead.
  if (escapes && !GetGameover()) {
    const std::string text = puzzle_escape::EscapeText(before, mv, side);
    plat::Log("残局提示: " + text);
    game_pad_view::ShowEscape(mv, text);
  }
}

void GamePad::AIonMoveItemEnd() {
  // The searched move (or, in a replay, the replayed one) has been shown: the player is to
  // move, unless the computer answers a hint.
  if (m_turn.phase == TurnState::Phase::ComputerMoveShown ||
      m_turn.phase == TurnState::Phase::PlayerMoveShown) {
    m_turn.phase = TurnState::Phase::PlayerToMove;
    m_turn.search = TurnState::Search::None;
  }
  // After a hint the computer answers it.
  if (ComputerPlays(Dll().Getsdplayer())) AIResponseMove(GetAILevel());
}

void GamePad::endGameAfterFailedSearch(const std::string& why) {
  // The table must not hang: tell the player and end the game as a draw, which opens the result
  // panel and its ways back.
  resetTurn();
  DefineData::TipsMarkText = DefineData::Localized("AIThinkFailed");
  game_pad_view::RunAnimation(static_cast<int>(enumAniIndex::TipLife));
  plat::LogError("结果:" + why + "，和棋");
  if (!InMode(FIGHT_SCENE_MODE::FIGHT_MODE_QiPu)) {
    game_end::Finish(static_cast<int>(enumResultMode::AllWin), data::GameEnding::Draw,
                     why + "，和棋");
    game_pad_view::RunAnimation(static_cast<int>(enumAniIndex::Allwin));
    SetGameover(true);
  }
}

void GamePad::dropReply() {
  if (m_turn.phase != TurnState::Phase::Searching && m_turn.phase != TurnState::Phase::ReplyPending)
    return;
  CancelInvoke("OnAIMoveAck");
  // A search still running is stopped and its worker joined now, so the finished game can be
  // read from the engine at once; what it posts is ignored.
  stopWorker();
  ++m_nSearchId;
  resetTurn();
}

void GamePad::stopWorker() {
  if (!thread.joinable()) return;
  // A search still running is abandoned; it returns within milliseconds with the position
  // restored. The stop was meant for it alone: the next search (a new game's, the review's)
  // runs in full.
  const bool running = IsSearching();
  if (running) Dll().StopSearch();
  thread.join();
  if (running) Dll().ClearStop();
}

// ---- Hints ----

bool GamePad::CanDoTips() const {
  return m_turn.phase == TurnState::Phase::PlayerToMove && !GetGameover();
}

void GamePad::DoTips() {
  // Not while the engine is busy, a move is being shown or an undo is half done (a hint then
  // would search for the computer's side, or be taken back by the undo's second step).
  if (!CanDoTips()) return;
  DefineData* dd = DefineData::Ins();
  requestSearch(dd ? dd->GetTipsDepth() : GetAILevel() + 1, TurnState::Search::Hint);
}

bool GamePad::SearchStepHint(int nDepth, std::function<void(int mv)> found) {
  if (!CanDoTips()) return false;
  m_stepHintFound = std::move(found);
  requestSearch(nDepth, TurnState::Search::StepHint);
  if (IsSearching()) return true;
  m_stepHintFound = nullptr;
  return false;
}

// ---- Undo ----

bool GamePad::IsAllowUndo() const {
  if (m_turn.phase != TurnState::Phase::PlayerToMove) return false;
  const int n = HistoryCount();
  if (InMode(FIGHT_SCENE_MODE::FIGHT_MODE_QiPu)) return n >= 1;
  return n >= 3;
}

enumHuiQiReturnCode GamePad::getIsAllowundo() const {
  if (HistoryCount() > 2) {
    if (m_bIsAIPlaying()) return enumHuiQiReturnCode::OnAiMoving;
    if (m_bIsTiping()) return enumHuiQiReturnCode::OnThinking;
    return enumHuiQiReturnCode::OnOk;
  }
  return enumHuiQiReturnCode::OnNoStep;
}

void GamePad::UndoMove(bool /*bIsMy*/) {
  if (!IsAllowUndo()) return;
  game_pad_view::HideEscape();
  SetCFunNum();
  m_turn.phase = TurnState::Phase::Undoing;
  Invoke("UndoSecondMove", kUndoSecondStep);
}

void GamePad::SetCFunNum() {
  auto& dll = Dll();
  dll.SET_m_nHistory(0);
  dll.SET_nMoveNum(0);
  UndoMakeShow(dll.GET_wmv(), dll.GET_cpcCaptured());
  m_ptagChess.sqSelected = 0;
  // The markers show the move that led to the position now on the board (none at the start),
  // not the one taken back.
  markLastMove();
}

void GamePad::UndoMakeShow(int mv, int pcCaptured) {
  auto& dll = Dll();
  // Step 1. The two points of the move.
  const int sqSrc = dll.SRC(mv), sqDst = dll.DST(mv);
  int sx, sy, dx, dy;
  PointOfSquare(sqSrc, sx, sy);
  PointOfSquare(sqDst, dx, dy);
  // Step 2. The engine's board.
  const int pc = dll.ucpcSquares(sqDst);
  dll.DelPiece(sqDst, pc);
  dll.CAddPiece(sqSrc, pc);
  if (pcCaptured != 0) dll.CAddPiece(sqDst, pcCaptured);
  // Step 3. Whatever is lifted goes down.
  lowerSelections();
  // Step 4. The piece goes back.
  GameObject* piece = PieceOnTag(ChessObj.get(), getTagByInitXY(dx, dy)).first;
  moveItem(piece, nullptr, getPostionByInitXY(sx, sy), getTagByInitXY(sx, sy), LATER, true, false,
           false);
  // Step 5. The piece it had taken is back at once.
  if (pcCaptured != 0) {
    auto* pool = PoolManager::Ins();
    GameObject* restored = pool ? pool->getInitSpriteByTypeId(DisplayCode(pcCaptured)) : nullptr;
    moveItem(restored, nullptr, getPostionByInitXY(dx, dy), getTagByInitXY(dx, dy), 0, false, false,
             false);
  }
}

void GamePad::lowerSelections() {
  // No hand-over callbacks: the turn stays where the undo puts it.
  if (GameObject* selected = mSelectItem.get()) {
    mSelectItem = nullptr;
    onUnSeleteItem(selected, false, false);
  }
  if (GameObject* highlighted = mComputerSelectItem.get()) {
    mComputerSelectItem = nullptr;
    onUnSeleteItem(highlighted, false, false);
  }
}

void GamePad::UndoSecondMove() {
  if (m_turn.phase == TurnState::Phase::Undoing) m_turn.phase = TurnState::Phase::PlayerToMove;
  if (!m_bIsOffLine) return;
  auto& dll = Dll();
  const int side = dll.Getsdplayer();
  if (m_bIsTwoSide) {
    // One ply in all; the other player is to move again.
    dll.SetPlayer((side + 1) % 2);
  } else if (mIsCurComputerFirst) {
    if (side != 1)
      dll.SetPlayer(1);
    else
      SetCFunNum();
  } else {
    if (side != 0)
      dll.SetPlayer(0);
    else
      SetCFunNum();
  }
  // The game as the undo left it is the one to take up.
  game_snapshot::AfterMove();
}

// ---- Restart ----

void GamePad::RestartMember() {
  // Never reached while the computer thinks (the menu refuses); should it be, the search is
  // abandoned and its reply dropped before the board is set up again. A half-done undo must
  // not take a ply off the new game.
  stopWorker();
  ++m_nSearchId;
  CancelInvoke("OnAIMoveAck");
  CancelInvoke("UndoSecondMove");
  resetTurn();
  m_stepHintFound = nullptr;
  game_pad_view::HideEscape();
  m_bIsAITwoSide = false;
  m_bIsTwoSide = false;
  mIsCurComputerFirst = false;
  m_bIsOffLine = true;
  m_ptagChess.bGameOver = false;
  m_ptagChess.sqSelected = 0;
  DefineData::PlayerLastPieces = 0;
  DefineData::ComputerLastPices = 0;
  DefineData::BattleTimes = 0;
  DefineData::Battleround = 0;
}

void GamePad::ReastFun() {
  RestartMember();
  m_turn.restarting = true;
  game_pad_view::UpdatePorpNum();
}

void GamePad::Restart() {
  ReastFun();
  InitChessPadByFEN(DefineData::FIGHTINGSCENENUM);
}

// ---- Ranked and matched games ----

void GamePad::UpdateMatch() {
  DefineData* dd = DefineData::Ins();
  const bool rankOn = dd && dd->RankBeginingGame;
  const bool matchOn = dd && dd->MatchBeginingGame;
  // Step 1. The game's duration in whole seconds.
  updatetimes += plat::Time::deltaTime();
  if (!GetGameover() && (rankOn || matchOn) && updatetimes >= 1.0f) {
    ++DefineData::BattleTimes;
    plat::Log("BattleTimes:" + TimerTools::TimerIntToString(DefineData::BattleTimes, false));
    updatetimes = 0;
  }
  // Step 2. The computer with Red opens a matched game once the presentation is over.
  if (matchOn && firstMatchstep && ComputerPlays(0)) {
    firstMatchstep = false;
    AIResponseMove(GetAILevel());
  }
}
