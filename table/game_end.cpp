#include "table/game_end.h"

#include <optional>
#include <utility>

#include "engine/facade.h"
#include "engine/notation.h"
#include "platform/base/log.h"
#include "profile/define_data.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/game_snapshot.h"
#include "table/table_ui_common.h"

namespace game_end {
namespace {

using data::FinishedGame;
using data::GameEnding;
using table_ui::kModeAI;
using table_ui::kModeCanJu;
using table_ui::kModeDouble;
using table_ui::kModeMatch;
using table_ui::kModeQiPu;
using table_ui::kModeRank;

constexpr int kRedWon = static_cast<int>(enumResultMode::RedWin);
constexpr int kBlackWon = static_cast<int>(enumResultMode::BlackWin);
constexpr int kDrawn = static_cast<int>(enumResultMode::AllWin);

struct State {
  std::optional<FinishedGame> finished;
  // The mode whose games-started counter this game still owes its one, or 0.
  int uncounted = 0;
  // The game on the board when the computer's search began, until the next move lands.
  std::optional<FinishedGame> beforeSearch;
};

State& Table() {
  static State state;
  return state;
}

void CountTheGame() {
  State& s = Table();
  switch (s.uncounted) {
    case kModeAI:
      DefineData::GetPlayerbattleAINum += 1;
      break;
    case kModeRank:
      DefineData::GetPlayerRankNum += 1;
      break;
    case kModeMatch:
      DefineData::GetPlayerMatchNum += 1;
      break;
    default:
      break;  // two-player games, puzzles and replays are not counted
  }
  s.uncounted = 0;
}

// 0 the player has Red, 1 Black, -1 two players on the device (a puzzle is always played with Red).
int PlayerSide(int mode, const GamePad* pad) {
  if (mode == kModeDouble) return -1;
  if (mode == kModeCanJu || !pad) return 0;
  return pad->m_nMyColor == 1 ? 1 : 0;
}

// Who sat on each side: the player as "玩家" (as every kept game names the player, so that the
// review and its files tell the player's side by it), the opponent as the table presented it.
void NameThePlayers(FinishedGame& game) {
  if (game.playerSide < 0) {
    game.red = "红方玩家";
    game.black = "黑方玩家";
    return;
  }
  const std::string player = "玩家";
  std::string other;
  switch (game.mode) {
    case kModeAI:
      other = DefineData::AITextstr.empty() ? "电脑" : "电脑（" + DefineData::AITextstr + "）";
      break;
    case kModeCanJu:
      other = "残局第" + std::to_string(DefineData::LEVELNUM) + "关";
      break;
    case kModeRank:
    case kModeMatch:
      other = DefineData::s_romedUserid.empty() ? "对手" : DefineData::s_romedUserid;
      break;
    default:
      other = "对手";
      break;
  }
  game.red = game.playerSide == 0 ? player : other;
  game.black = game.playerSide == 0 ? other : player;
}

// The start position and the moves of the game on the board. While the computer's search has
// the engine, the one noted when it began (the engine's own board is the search's then).
void TakeTheMoves(FinishedGame& game) {
  State& s = Table();
  const FinishedGame onBoard =
      s.beforeSearch ? *s.beforeSearch : GameFromEngine(xq::DllInterfaceManager::Engine());
  game.startFen = onBoard.startFen;
  game.moves = onBoard.moves;
}

}  // namespace

// The game on `engine`: the start position found by taking every move of the whole-game
// history back on a copy of the board, and those moves.
FinishedGame GameFromEngine(const xq::Chalgorithm& engine) {
  FinishedGame game;
  uint8_t board[256];
  for (int sq = 0; sq < 256; ++sq) board[sq] = engine.ucpcSquares[sq];
  const int n = engine.m_nHistory;
  for (int i = n - 1; i >= 1; --i) {
    const int mv = engine.m_mvHistory[i].wmv;
    if (mv == 0) continue;
    board[xq::SRC(mv)] = board[xq::DST(mv)];
    board[xq::DST(mv)] = engine.m_mvHistory[i].ucpcCaptured;
  }
  // Written from the board alone: no engine operation is made here, so a search still running
  // on another engine object is not disturbed (the search's distance is class-wide).
  game.startFen = xq::Chalgorithm::BoardToFEN(board, (engine.getsdPlayer() + (n - 1)) & 1);
  for (int i = 1; i < n; ++i) {
    const int mv = engine.m_mvHistory[i].wmv;
    if (mv == 0) continue;
    if (!game.moves.empty()) game.moves += ' ';
    game.moves += xq::notation::MoveToText(mv);
  }
  return game;
}

void Begin(int mode) {
  State& s = Table();
  s.finished.reset();
  s.beforeSearch.reset();
  s.uncounted = mode == kModeAI || mode == kModeRank || mode == kModeMatch ? mode : 0;
  game_snapshot::GameBegins(mode);
}

void MoveMade() {
  State& s = Table();
  s.beforeSearch.reset();
  if (s.uncounted && xq::DllInterfaceManager::Instance().GET_m_nHistory() > 1) CountTheGame();
  // Kept after the count, so the one write of the store holds both.
  game_snapshot::AfterMove();
}

void TakenUp() {
  Table().uncounted = 0;
}

void SearchBegins() {
  Table().beforeSearch = GameFromEngine(xq::DllInterfaceManager::Engine());
}

const FinishedGame& Finish(int result, GameEnding ending, std::string reason) {
  State& s = Table();
  if (s.finished) return *s.finished;
  GamePad* pad = GamePad::Ins();
  const GamePadUI* ui = GamePadUI::Ins();
  FinishedGame game;
  game.playedAt = data::ArchiveTimeNow();
  game.mode = DefineData::FIGHTINGSCENENUM;
  game.result = result;
  game.ending = ending;
  game.reason = std::move(reason);
  game.playerSide = PlayerSide(game.mode, pad);
  game.sideToMove = pad ? pad->SideToMove() : 0;
  NameThePlayers(game);
  TakeTheMoves(game);
  if (game.mode == kModeRank || game.mode == kModeMatch) {
    game.duration = DefineData::BattleTimes;
    if (ui) {
      game.playerClock = static_cast<int>(ui->Player1CoungDowntime);
      game.opponentClock = static_cast<int>(ui->Player2CoungDowntime);
    }
  }
  // A decided game has been played, moved in or not: its result is booked against a count.
  CountTheGame();
  // Kept now, before any effect or panel: a program closed a moment later has it.
  if (game.mode != kModeQiPu) data::GameArchive::OfDataFolder().Add(game);
  game_snapshot::GameDecided(game.mode);
  plat::Log("对局已记下: " + game.reason);
  s.finished = std::move(game);
  return *s.finished;
}

const FinishedGame& FinishResigned() {
  const bool playerRed = PlayerSide(DefineData::FIGHTINGSCENENUM, GamePad::Ins()) != 1;
  return Finish(playerRed ? kBlackWon : kRedWon, GameEnding::Resigned,
                playerRed ? "红方认输，黑方胜" : "黑方认输，红方胜");
}

const FinishedGame& FinishOnTime(bool loserIsRed) {
  return Finish(loserIsRed ? kBlackWon : kRedWon, GameEnding::OutOfTime,
                loserIsRed ? "红方超时，黑方胜" : "黑方超时，红方胜");
}

const FinishedGame* Finished() {
  const State& s = Table();
  return s.finished ? &*s.finished : nullptr;
}

const FinishedGame& ForResult(int aniIndex) {
  if (const FinishedGame* held = Finished()) return *held;
  const bool playerRed = PlayerSide(DefineData::FIGHTINGSCENENUM, GamePad::Ins()) != 1;
  int result = 0;
  // The index is all there is to go by here (a result routed by hand).
  switch (static_cast<enumAniIndex>(aniIndex)) {
    case enumAniIndex::Win:
      result = playerRed ? kRedWon : kBlackWon;
      break;
    case enumAniIndex::Loss:
      result = playerRed ? kBlackWon : kRedWon;
      break;
    case enumAniIndex::RedWin:
      result = kRedWon;
      break;
    case enumAniIndex::BlackWin:
      result = kBlackWon;
      break;
    case enumAniIndex::Allwin:
      result = kDrawn;
      break;
    default:
      break;
  }
  return Finish(result, GameEnding::Unknown,
                result == kRedWon     ? "红方胜"
                : result == kBlackWon ? "黑方胜"
                                      : "和棋");
}

void Reset() {
  Table() = State{};
  game_snapshot::Reset();
}

}  // namespace game_end
