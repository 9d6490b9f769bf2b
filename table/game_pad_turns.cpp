// GamePad: the turns. Taps become selections and moves; the computer's reply is searched on a
// worker thread and shown 1.5 s after the search; hints, undo, restart and the matched game's
// opening move.
//
// The table's states, and what moves it on:
//   player to move     --legal move-->      player's move shown (0.6 s: move, land, lower)
//   player's move shown --callback-->       computer searching (worker thread)
//   computer searching --posted result-->   reply pending (1.5 s)
//   reply pending      --OnAIMoveAck-->     computer's move shown (0.6 s)
//   computer's move shown --callback-->     player to move
//   undo: first ply at once, second step 0.4 s later; no board move, hint or undo in between.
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
  // Step 1. The board takes no taps while the level menu or the resign dialog is open, before
  // the first set-up, in a replay (its buttons make the moves) and once the game is over.
  if (game_pad_view::LevelMenuShowing()) return;
  if (!m_Data) return;
  if (InMode(FIGHT_SCENE_MODE::FIGHT_MODE_QiPu)) return;
  if (game_pad_view::ResignDialogOpen()) return;
  if (GetGameover()) return;

  // Step 2. The first board point among the objects under the finger.
  if (plat::Input::GetMouseButtonDown(0)) {
    if (auto* events = plat::EventSystem::current()) {
      const Vec3 p = plat::Input::mousePosition();
      m_Data->position = {p.x, p.y};
      m_Data->pressPosition = m_Data->position;
      results.clear();
      events->RaycastAll(*m_Data, results);
      // A dialog, a panel or a toast over the board takes the tap (their full-screen shades are
      // hit first): the board point under it must not answer as well.
      if (!results.empty() && !isBoardHit(results.front().gameObject)) {
        UpdateMatch();
        return;
      }
      for (const auto& hit : results) {
        if (!hit.gameObject || hit.gameObject->name.rfind("ImagePos_", 0) != 0) continue;
        for (int x = DefineData::FILE_LEFT; x <= DefineData::FILE_RIGHT; ++x) {
          for (int y = DefineData::RANK_TOP; y <= DefineData::RANK_BOTTOM; ++y) {
            if (hit.gameObject->name == pointName(_imagestr1, x, y) && PointObject(x, y)) {
              onClickPos(x, y);
              return;
            }
          }
        }
      }
    }
  }

  // Step 3. The game's clock and the matched game's opening move.
  UpdateMatch();
}

bool GamePad::isBoardHit(const GameObject* go) const {
  if (!go) return false;
  if (go->name.rfind("ImagePos_", 0) == 0) return true;
  if (!ChessObj) return false;
  // The board is the object holding the pieces with its points and markers ("Pad"), unless the
  // pieces hang straight under a root (then the pieces alone).
  const plat::Transform* board = ChessObj->transform();
  if (board->parent() && board->parent()->parent()) board = board->parent();
  return go->transform()->IsChildOf(board);
}

// ---- A tap on a point ----

void GamePad::onClickPos(int _x, int _y) {
  // Step 1. Nothing while a move is carried out, a search is pending, or an undo is half done
  // (its second step would take a move made now for the computer's reply).
  if (m_bIsAIPlaying || m_bIsAiResponseMove || m_bIsUndoing) return;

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

  // Step 5. A finished game takes no move.
  if (GetGameover()) return;

  // Step 6. The selection to the tapped point must be a move by the piece rules; the piece
  // shakes when it is not and stays selected.
  const int mv = dll.MOVE(tc.sqSelected, sq);
  m_pLastCapturePC = pc;
  if (!dll.LegalMove(mv)) {
    if (sq != tc.sqSelected) refuseTap();  // a second tap on the lifted piece is no attempt
    return;
  }

  // Step 7. The move is made (the engine refuses one that leaves the king attacked).
  if (dll.MakeMove(mv)) {
    tc.mvLast = mv;
    recordMove(mv);
    // A restart is over once the player has moved: the end of a set-up placement still in
    // flight must not swallow this move's hand-over.
    isReastGame = false;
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
    m_bIsAIPlaying = true;
    return;
  }

  // Step 8. The move would leave the mover's own general in check: the piece shakes, and the
  // warning says why.
  refuseTap();
  if (nResultFun(side) < 0) {
    if (auto* sound = SoundManager::Ins()) sound->TipsReadyKillBoss();
    plat::Log("已经被将了嘿~");
    DefineData::TipsMarkText = DefineData::Localized("ReadytoDie");
    game_pad_view::RunAnimation(static_cast<int>(enumAniIndex::TipLife));
  }
}

void GamePad::PlayerMoveDone() {
  mIsChangeAI = false;
  if (m_bIsTwoSide) {
    m_bIsAIPlaying = false;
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
  if (m_bIsAiResponseMove || GetGameover()) return;
  m_bIsAiResponseMove = true;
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
  m_bSearchRunning = true;
  m_bSearchDiscarded = false;
  m_queue = &time->dispatch();
  m_life = lifeRef();
  const int searchId = ++m_nSearchId;
  m_bIsTiping = true;
  // The computer's own move, not a hint for the player: the table shows it thinking.
  m_bComputerThinking = ComputerPlays(m_nSideBeforeSearch);
  // Announced before the worker starts: on the virtual clock (tests, scripted runs) the next
  // frame waits for the worker's post, so the reply lands at the same moment on every machine.
  const plat::DispatchQueue::ExpectId post = m_queue->ExpectPost();
  try {
    thread = std::thread([this, searchId, post] { OnThreadAI(searchId, post); });
  } catch (const std::exception& e) {
    m_queue->CancelExpected(post);
    m_bSearchRunning = false;
    plat::LogError(std::string("AI 线程无法启动: ") + e.what());
    endGameAfterFailedSearch("电脑无法思考");
  }
}

void GamePad::OnThreadAI(int searchId, plat::DispatchQueue::ExpectId post) {
  // Worker thread: the engine only, then one post to the main thread.
  bool ok = false;
  std::string why;
  try {
    Dll().SearchMain();
    ok = true;
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "unknown exception";
  }
  m_queue->PostExpected(post, m_life,
                        [this, searchId, ok, why] { onSearchFinished(searchId, ok, why); });
}

void GamePad::onSearchFinished(int searchId, bool ok, const std::string& why) {
  if (searchId != m_nSearchId) return;   // an abandoned search
  if (thread.joinable()) thread.join();  // it has posted, so it is at its end
  m_bSearchRunning = false;
  if (m_bSearchDiscarded) return;
  if (!ok) {
    plat::LogError("AI 搜索异常: " + why);
    endGameAfterFailedSearch("电脑搜索失败");
    return;
  }
  // The reply is held 1.5 s so the player sees it coming; m_bIsTiping stays set meanwhile.
  Invoke("OnAIMoveAck", kReplyHold);
}

void GamePad::gotoCWebgl() {
  // The same search on the main thread (for builds without threads).
  m_nSideBeforeSearch = Dll().getsdPlayer();
  m_nHistoryBeforeSearch = Dll().GET_m_nHistory();
  Dll().SearchMain();
  Invoke("OnAIMoveAck", kReplyHold);
  m_bIsTiping = true;
}

void GamePad::OnAIMoveAck() {
  // A reply held past the end of the game is never played. (SetGameover cancels it; this also
  // holds when the flag was set without it.)
  if (GetGameover()) return;
  AIMove();
}

void GamePad::AIMove() {
  auto& dll = Dll();
  TagChess& tc = m_ptagChess;
  // Step 1. The move the search found.
  const int mv = dll.GetResult();
  plat::Log("GetResult = " + std::to_string(mv));
  const int side = dll.Getsdplayer();
  // Step 2. A search that found nothing playable ends the game rather than hang the table.
  if (mv == 0 || !dll.LegalMove(mv) || !dll.MakeMove(mv)) {
    endGameAfterFailedSearch("电脑没有可走的棋");
    return;
  }
  tc.mvLast = mv;
  recordMove(mv);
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
  nResultFun(side);
}

void GamePad::AIonMoveItemEnd() {
  m_bIsTiping = false;
  m_bIsAIPlaying = false;
  m_bIsAiResponseMove = false;
  // After a hint the computer answers it.
  if (ComputerPlays(Dll().Getsdplayer())) {
    AIResponseMove(GetAILevel());
    mIsChangeAI = false;
  }
}

void GamePad::endGameAfterFailedSearch(const std::string& why) {
  // The table must not hang: tell the player and end the game as a draw, which opens the result
  // panel and its ways back.
  m_bIsTiping = false;
  m_bIsAIPlaying = false;
  m_bIsAiResponseMove = false;
  mIsChangeAI = false;
  m_bComputerThinking = false;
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
  if (!m_bSearchRunning && !IsInvoking("OnAIMoveAck")) return;
  CancelInvoke("OnAIMoveAck");
  // A search still running goes on to its end (the next set-up stops it should it still run);
  // what it posts is dropped.
  m_bSearchDiscarded = true;
  m_bIsTiping = false;
  m_bIsAIPlaying = false;
  m_bIsAiResponseMove = false;
  mIsChangeAI = false;
  m_bComputerThinking = false;
}

void GamePad::stopWorker() {
  if (!thread.joinable()) return;
  // A search still running is abandoned; it returns within milliseconds with the position
  // restored, and the next set-up clears the stop request.
  if (m_bSearchRunning) Dll().StopSearch();
  thread.join();
}

// ---- Hints ----

bool GamePad::CanDoTips() const {
  return !m_bIsTiping && !m_bIsAIPlaying && !m_bIsUndoing && !GetGameover();
}

void GamePad::DoTips() {
  // Not while the engine is busy, a move is being shown or an undo is half done (a hint then
  // would search for the computer's side, or be taken back by the undo's second step).
  if (!CanDoTips()) return;
  mIsChangeAI = true;
  m_bIsTiping = true;
  DefineData* dd = DefineData::Ins();
  AIResponseMove(dd ? dd->GetTipsDepth() : GetAILevel() + 1);
}

// ---- Undo ----

bool GamePad::IsAllowUndo() const {
  if (m_bIsTiping || m_bIsAIPlaying || m_bIsUndoing) return false;
  const int n = HistoryCount();
  if (InMode(FIGHT_SCENE_MODE::FIGHT_MODE_QiPu)) return n >= 1;
  return n >= 3;
}

enumHuiQiReturnCode GamePad::getIsAllowundo() const {
  if (HistoryCount() > 2) {
    if (m_bIsAIPlaying) return enumHuiQiReturnCode::OnAiMoving;
    if (m_bIsTiping) return enumHuiQiReturnCode::OnThinking;
    return enumHuiQiReturnCode::OnOk;
  }
  return enumHuiQiReturnCode::OnNoStep;
}

void GamePad::UndoMove(bool /*bIsMy*/) {
  if (!IsAllowUndo()) return;
  SetCFunNum();
  m_bIsUndoing = true;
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
  m_bIsUndoing = false;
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
}

// ---- Restart ----

void GamePad::RestartMember() {
  // Never reached while the computer thinks (the menu refuses); should it be, the search is
  // abandoned before the board is set up again.
  if (m_bSearchRunning) {
    stopWorker();
    m_bSearchRunning = false;
    ++m_nSearchId;
  }
  CancelInvoke("OnAIMoveAck");
  m_bIsAiResponseMove = false;
  m_bComputerThinking = false;
  m_bIsAITwoSide = false;
  m_bIsTwoSide = false;
  mIsChangeAI = false;
  m_bIsAIPlaying = false;
  m_bIsTiping = false;
  mIsCurComputerFirst = false;
  m_bIsOffLine = true;
  // A half-done undo must not take a ply off the new game.
  CancelInvoke("UndoSecondMove");
  m_bIsUndoing = false;
  m_ptagChess.bGameOver = false;
  m_ptagChess.sqSelected = 0;
  DefineData::PlayerLastPieces = 0;
  DefineData::ComputerLastPices = 0;
  DefineData::BattleTimes = 0;
  DefineData::Battleround = 0;
}

void GamePad::ReastFun() {
  isReastGame = true;
  RestartMember();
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
