// GamePad::PlayBack: a game left unfinished is played back onto the board at its set-up (see
// table/game_snapshot.h).
#include "engine/facade.h"
#include "platform/base/log.h"
#include "profile/define_data.h"
#include "table/game_pad.h"
#include "table/pool_manager.h"

bool GamePad::PlayBack(const std::vector<int>& moves) {
  auto& dll = xq::DllInterfaceManager::Instance();
  bool whole = true;
  const DefineData* dd = DefineData::Ins();
  for (const int mv : moves) {
    const int side = dll.getsdPlayer();
    // A move that does not play here (a kept value edited by hand) ends the play-back: the game
    // goes on from the last move that did.
    if (mv == 0 || !dll.LegalMove(mv) || !dll.MakeMove(mv)) {
      plat::LogError("GamePad: a kept move does not play; the game goes on from the one before");
      whole = false;
      break;
    }
    recordMove(mv);
    // The no-capture count goes as it went when the move was first made.
    countCapture();
    // The player's moves count for the result panel as when they were first made.
    if (!dd || !dd->m_tagOfflineSetting.m_bIsAI[side]) ++DefineData::Battleround;
  }
  // The pieces drawn again where the moves left them, with the last move's markers.
  if (auto* pool = PoolManager::Ins()) {
    pool->clearChessItemTag();
    pool->clearChessItemHide(ChessObj.get());
    pool->clearChessPosHide();
  }
  m_ptagChess.sqSelected = 0;
  DrawBoard();
  markLastMove();
  return whole;
}
