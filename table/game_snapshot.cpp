#include "table/game_snapshot.h"

#include <utility>
#include <vector>

#include "data/game_archive.h"
#include "engine/facade.h"
#include "engine/notation.h"
#include "platform/base/log.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "profile/define_data.h"
#include "table/game_end.h"
#include "table/game_pad.h"
#include "table/table_ui_common.h"
#include "ui/scene_makers.h"

namespace game_snapshot {
namespace {

using data::UnfinishedGame;
using data::UnfinishedStore;
using table_ui::kModeAI;
using table_ui::kModeDouble;
using table_ui::kModeRank;

struct State {
  std::optional<UnfinishedGame> resume;  // chosen in the offer, taken up by the next set-up
  bool playingBack = false;              // the kept moves are being played onto the board
};

State& Held() {
  static State state;
  return state;
}

// Games of these modes are kept as they are played (a ranked one only to be booked).
bool IsKept(int mode) {
  return Resumable(mode) || mode == kModeRank;
}

std::vector<int> MovesOf(const std::string& text) {
  std::vector<int> moves;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    if (end > at)
      moves.push_back(xq::notation::TextToMove(std::string_view(text).substr(at, end - at)));
    at = end + 1;
  }
  return moves;
}

void Button(plat::GameObject* go, std::function<void()> action) {
  plat::EventTriggerListener::Get(go)->onClick = [action = std::move(action)](plat::GameObject*) {
    table_ui::ButtonSound();
    action();
  };
}

}  // namespace

bool Resumable(int mode) {
  return mode == kModeAI || mode == kModeDouble;
}

void AfterMove() {
  const int mode = DefineData::FIGHTINGSCENENUM;
  if (!IsKept(mode) || Held().playingBack) return;
  const data::ArchivedGame onBoard = game_end::GameFromEngine(xq::DllInterfaceManager::Engine());
  UnfinishedStore store;
  if (onBoard.moves.empty()) {
    store.Forget(mode);
    return;
  }
  UnfinishedGame game;
  game.mode = mode;
  game.startFen = onBoard.startFen;
  game.moves = onBoard.moves;
  const GamePad* pad = GamePad::Ins();
  game.playerColor = mode == kModeDouble ? 1 : (pad && pad->m_nMyColor == 1 ? 0 : 1);
  if (mode == kModeAI) {
    game.aiDepth = DefineData::GetAILevel();
    game.aiText = DefineData::AITextstr;
  }
  if (mode == kModeRank) {
    game.opponent = DefineData::s_romedUserid;
    game.duration = DefineData::BattleTimes;
  }
  game.savedAt = data::ArchiveTimeNow();
  // The line says what the board shows, the moves and the position, once it is kept.
  if (store.Keep(game))
    plat::Log("上局已存: " + std::to_string(game.MoveCount()) + "步 " + game.moves + " | " +
              xq::DllInterfaceManager::Instance().ToFEN());
}

void GameBegins(int mode) {
  State& s = Held();
  if (s.resume && s.resume->mode == mode) return;  // this set-up takes it up
  s.resume.reset();
  if (!IsKept(mode)) return;
  // A ranked game still kept (the program was started straight at the table) owes its loss first.
  if (mode == kModeRank) BookLeftRankedGame();
  UnfinishedStore().Forget(mode);
}

void GameDecided(int mode) {
  if (IsKept(mode)) UnfinishedStore().Forget(mode);
}

void GameLeft() {
  const int mode = DefineData::FIGHTINGSCENENUM;
  if (Resumable(mode)) UnfinishedStore().Forget(mode);
}

std::optional<UnfinishedGame> Kept(int mode) {
  if (!Resumable(mode)) return std::nullopt;
  return UnfinishedStore().Load(mode);
}

void OfferThenStart(plat::GameObject* parent, int mode, std::function<void()> start) {
  const std::optional<UnfinishedGame> kept = Kept(mode);
  if (!kept || !parent) {
    start();
    return;
  }
  namespace sm = scene_makers;
  if (plat::Transform* open = parent->transform()->Find(kOfferName))
    plat::Destroy(open->gameObject());
  plat::GameObject* root = sm::Node(kOfferName, parent);
  sm::Stretch(root);
  sm::AddShade(root, 0.5f);
  plat::Image* dialog = sm::AddArt("Dialog", root, {0, 40}, {472, 312}, "UI/dialog_bg");
  plat::GameObject* d = dialog->gameObject();
  const std::string who = mode == kModeAI ? "与电脑" : "双人";
  sm::AddText("Textstr", d, {0, 50}, {540, 200},
              "上一局" + who + "对弈尚未下完（已走" + std::to_string(kept->MoveCount()) +
                  "步）\n是否继续？",
              32, sm::kInk);
  plat::GameObject* resume =
      sm::AddTextButton("BtnResume", d, {-140, -120}, {166, 66}, "UI/btn_red", kResumeText);
  plat::GameObject* fresh =
      sm::AddTextButton("BtnNewGame", d, {140, -120}, {166, 66}, "UI/btn_gray", kNewGameText);
  root->transform()->SetAsLastSibling();
  plat::Ref<plat::GameObject> rootRef(root);
  Button(resume, [rootRef, game = *kept, start] {
    ChooseResume(game);
    if (rootRef) plat::Destroy(rootRef.get());
    start();
  });
  Button(fresh, [rootRef, mode, start] {
    UnfinishedStore().Forget(mode);
    plat::Log("上局不再继续: 新开一局");
    if (rootRef) plat::Destroy(rootRef.get());
    start();
  });
}

void ChooseResume(const UnfinishedGame& game) {
  Held().resume = game;
  plat::Log("继续上局: " + std::to_string(game.MoveCount()) + "步");
}

const UnfinishedGame* PendingResume(int mode) {
  const State& s = Held();
  return s.resume && s.resume->mode == mode ? &*s.resume : nullptr;
}

bool TakeUpOnto(GamePad& pad, int mode) {
  State& s = Held();
  if (!s.resume || s.resume->mode != mode) return false;
  const UnfinishedGame game = std::move(*s.resume);
  s.resume.reset();
  // The moves are played from the position the set-up drew (the opening): a game kept from
  // another start is not taken up.
  if (game.startFen != xq::DllInterfaceManager::Instance().ToFEN()) {
    plat::LogError("上局的开局与棋盘不同，不再继续: " + game.startFen);
    UnfinishedStore().Forget(mode);
    return false;
  }
  s.playingBack = true;
  const bool whole = pad.PlayBack(MovesOf(game.moves));
  s.playingBack = false;
  game_end::TakenUp();
  const std::string moves = game_end::GameFromEngine(xq::DllInterfaceManager::Engine()).moves;
  const int count = moves.empty() ? 0 : static_cast<int>(MovesOf(moves).size());
  plat::Log(std::string(whole ? "上局已续上: " : "上局只续上一部分: ") + std::to_string(count) +
            "步 " + moves + " | " + xq::DllInterfaceManager::Instance().ToFEN());
  // What was played back is what is kept now (a move that no longer plays is dropped).
  if (!whole) AfterMove();
  return true;
}

std::string BookLeftRankedGame() {
  UnfinishedStore store;
  const std::optional<UnfinishedGame> left = store.Load(kModeRank);
  if (!left) {
    store.Forget(kModeRank);  // a value that is not a whole game is no game to book
    return {};
  }
  // The loss a resignation books: the dan's points off the score (never below 0), one more
  // ranked loss and the win rate over the games started; no gold and no experience.
  float score = DefineData::GetPlayerScore;
  if (score <= 0) score = 0;
  const DefineData::LeveString dan = DefineData::getLeveString(score);
  float after = score - dan.points;
  if (after <= 0) after = 0;
  DefineData::GetPlayerScore = after;
  DefineData::GetPlayerRankDan = dan.danName;
  DefineData::GetPlayerRankLose += 1;
  DefineData::GetPlayerRankWinRate =
      table_ui::WinRate(DefineData::GetPlayerRankWin, DefineData::GetPlayerRankNum);
  // Booked and forgotten in the one write of the store: a kill now books it once or not at all.
  store.Forget(kModeRank);
  // Then the games table, as a resigned game.
  data::FinishedGame game;
  game.mode = kModeRank;
  game.startFen = left->startFen;
  game.moves = left->moves;
  const int side = left->playerColor == 0 ? 1 : 0;
  game.playerSide = side;
  game.result = side == 0 ? static_cast<int>(enumResultMode::BlackWin)
                          : static_cast<int>(enumResultMode::RedWin);
  game.ending = data::GameEnding::Resigned;
  game.reason = side == 0 ? "红方中途离开，按认输判负" : "黑方中途离开，按认输判负";
  game.duration = left->duration;
  const std::string opponent = left->opponent.empty() ? "对手" : left->opponent;
  game.red = side == 0 ? "玩家" : opponent;
  game.black = side == 0 ? opponent : "玩家";
  data::GameArchive::OfDataFolder().Add(game);
  plat::Log("上局排位赛未下完，按认输记负: 积分 " + std::to_string(static_cast<int>(score)) +
            " -> " + std::to_string(static_cast<int>(after)));
  return kRankedBookedText;
}

void Reset() {
  Held() = State{};
}

}  // namespace game_snapshot
