// GamePad: when a game on the table is over. The rules themselves (mate, perpetual check and
// chase, repetition values) are the engine's; here is which answers end the game, in what order
// they are asked, and how each end is announced.
#include <string>

#include "engine/facade.h"
#include "platform/base/log.h"
#include "profile/define_data.h"
#include "table/game_end.h"
#include "table/game_pad.h"
#include "table/game_pad_view.h"
#include "table/repetition_ruling.h"
#include "table/sound_manager.h"

namespace {

xq::DllInterfaceManager& Dll() {
  return xq::DllInterfaceManager::Instance();
}

bool InRecordMode() {
  return DefineData::FIGHTINGSCENENUM == static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_QiPu);
}

}  // namespace

void GamePad::countCapture() {
  auto& dll = Dll();
  if (dll.Captured() && dll.Get_nMoveNum() <= DefineData::MAX_STEP) dll.SetIrrev();
}

int GamePad::nResultFun(int _nClolor) {
  // A game already over is not judged again; else the move is counted and kept before any rule
  // can finish the game.
  if (GetGameover()) return -1;
  game_end::MoveMade();
  return adjudicate(_nClolor);
}

int GamePad::adjudicate(int _nClolor) {
  auto& dll = Dll();

  // Rule 1. A game already over is not judged again.
  if (GetGameover()) return -1;
  draw_str.clear();

  // Rule 2. Mate; having no move at all counts the same.
  if (dll.IsMate()) {
    if (_nClolor != 0 && _nClolor != 1) {
      draw_str.clear();
      return -1;
    }
    const bool redWon = _nClolor == 0;
    const int result = static_cast<int>(redWon ? enumResultMode::RedWin : enumResultMode::BlackWin);
    DefineData::whoWin = static_cast<int>(redWon ? enumAniIndex::RedWin : enumAniIndex::BlackWin);
    const std::string winner = redWon ? "红方" : "黑方";
    const std::string loser = redWon ? "黑方" : "红方";
    // What happened: a mate, or the side to move has no move at all without being in check.
    draw_str += dll.InCheck() ? winner + "将死" + loser : loser + "无子可走（困毙）";
    draw_str += "，" + winner + "胜";
    // Kept before any effect: a program closed during the mate animation has the game.
    if (!InRecordMode()) game_end::Finish(result, data::GameEnding::Mate, draw_str);
    if (auto* sound = SoundManager::Ins()) {
      sound->PlayerKillDieSound();
      sound->KillDieBossMorSound();
    }
    // The result is routed when the mate animation has played (whoWin is its index).
    game_pad_view::RunAnimation(static_cast<int>(enumAniIndex::Kill));
    // A replay goes on after a mate.
    if (!InRecordMode()) SetGameover(true);
    plat::Log("结果:" + draw_str);
    return result;
  }

  // Every draw is announced the same way.
  // `why`, when given, is said beside the reason: the finished game (and so the result panel and
  // the kept game) carries both, the log line stays the reason alone.
  auto draw = [this](const char* reason, const std::string& why = {}) {
    draw_str += reason;
    if (!InRecordMode())
      game_end::Finish(static_cast<int>(enumResultMode::AllWin), data::GameEnding::Draw,
                       why.empty() ? draw_str : draw_str + "：" + why);
    game_pad_view::RunAnimation(static_cast<int>(enumAniIndex::Allwin));
    // The draw's result routing ends the game; said here too, so that the board stops even
    // when no interface is listening. A replay never ends.
    if (!InRecordMode()) SetGameover(true);
    plat::Log("结果:" + draw_str);
    if (!why.empty()) plat::Log("判定:" + why);
    draw_str.clear();
    return static_cast<int>(enumResultMode::AllWin);
  };

  // Rule 3. Perpetual check or chase.
  if (m_bIsOffLine && dll.IsViolation()) {
    const int v = dll.RepValue(dll.RepStatus(3));
    DefineData* dd = DefineData::Ins();
    const int winValue = dd ? dd->WIN_VALUE : 9800;
    // The message goes by the repetition value alone; the ruling says who gave check or chased
    // which piece, and which moves came round again.
    const std::string why = repetition_ruling::Words(dll.Ruling());
    if (v < -winValue) return draw("长将(长捉) 和棋", why);
    if (v > winValue) return draw("对方长将(长捉) 和棋", why);
    return draw("双方不变作和，和棋", why);
  }

  // Rule 4. More than 40 plies without a capture ends the game only right after a person's move
  // against the computer (the computer is to move now). Past the limit a capture no longer
  // restarts the count, but the two draws that no play can undo (no attacking piece left, no room
  // left in the history) are still asked in every mode: else a two-player game of bare kings, or
  // one against the computer after its move, would go on until the engine refuses every move.
  const bool pastLimit = dll.Get_nMoveNum() > DefineData::MAX_STEP;
  if (pastLimit) {
    DefineData* dd = DefineData::Ins();
    const int sd = dll.Getsdplayer();
    if (dd && sd >= 0 && sd <= 1 && dd->m_tagOfflineSetting.m_bIsAI[sd])
      return draw("超过40回合没有吃子，和棋");
  }

  // Rule 5. A capture restarts the count; one that leaves no attacking piece is a draw.
  if (dll.Captured()) {
    countCapture();
    if (!dll.ISHasProgChess()) return draw("没有进攻棋子，和棋");
  }

  // The whole-game history has no room for another move and its search: asked before the game
  // can go on, or the engine would refuse every move of a game that never ends.
  if (dll.IsHistoryFull()) return draw("步数已满，和棋");

  // Rule 6. The game goes on.
  draw_str.clear();
  return -1;
}
