#include "table/win_or_loss.h"

#include "bridges/channel_sdk_manager.h"
#include "bridges/ios_ad.h"
#include "data/game_archive.h"
#include "data/json_manager.h"
#include "data/localization_manager.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "profile/define_data.h"
#include "table/game_end.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/sound_manager.h"
#include "table/table_ui_common.h"
#include "ui/review_hook.h"

namespace {

using table_ui::kModeAI;
using table_ui::kModeCanJu;
using table_ui::kModeDouble;
using table_ui::kModeMatch;
using table_ui::kModeQiPu;
using table_ui::kModeRank;
using table_ui::L;
using table_ui::Remap;
using table_ui::WinRate;

// Title pictures, by index into sprtesss (plus 5 in traditional Chinese).
constexpr int kWin = 0, kLoss = 1, kBlackWon = 2, kRedWon = 3, kDraw = 4;

SoundManager* Sound() {
  return SoundManager::Ins();
}

bool IsTW() {
  return LocalizationManager::Ins() && LocalizationManager::Ins()->GetIsTW();
}

// The side to move is played by the computer: the player made the last move.
bool ComputerToMove(int side) {
  DefineData* data = DefineData::Ins();
  return data && data->m_tagOfflineSetting.m_bIsAI[side == 0 ? 0 : 1];
}

}  // namespace

namespace {

// The review's title: the game's kind, and against the computer its level.
std::string ReviewTitle(const data::FinishedGame& game) {
  switch (game.mode) {
    case kModeAI:
      return DefineData::AITextstr.empty() ? L("renjiduizhan") : DefineData::AITextstr;
    case kModeDouble:
      return L("shuangrenduizhan");
    case kModeCanJu:
      return game.black;  // the puzzle's name, "残局第3关"
    case kModeRank:
      return L("paiweiduizhan");
    case kModeMatch:
      return L("pipeiduizhan");
    default:
      return "";
  }
}

}  // namespace

void BindReviewButton(plat::GameObject* button) {
  if (!button) return;
  plat::EventTriggerListener::Get(button)->onClick = [](plat::GameObject*) {
    if (auto* s = Sound()) s->PlayBtnSound();
    // The game the panel shows, as it was decided: the engine is not read again (a search the
    // game ended under may still be winding down on it).
    const data::FinishedGame* game = game_end::Finished();
    if (!game) {
      plat::LogWarning("复盘: no finished game to review");
      return;
    }
    ui::OpenReview(ui::ReviewOf(*game, ReviewTitle(*game)));
  };
}

void IOSShowComment() {
  // The iOS countdown's flag: off where there is no iOS rating bridge (the desktop, Android).
  if (!SDKManager::iOSad::ShowCommentPanel) return;
  DefineData::TwotimesComment += 1;
  if (DefineData::TwotimesComment > 1) {
    DefineData::TwotimesComment = 0;
    SDKManager::iOSad::ShowComment();
  }
}

void WinOrLoss::OnCloned(const plat::CloneMap& map) {
  Remap(PadImageObj, map);
  Remap(PadImageTitle, map);
  Remap(BackBtn, map);
  Remap(NextBtn, map);
  Remap(ReviewBtn, map);
  Remap(ReasonText, map);
}

void WinOrLoss::Start() {
  if (auto* c = SDK::ChannelSDKManager::Instance) c->CloseBannerVideoAd();
  // The board picture shrinks inside the panel, and the live board behind it is the same board:
  // seen through a light shade its pieces would stand round the picture's edges. Behind the
  // panel the table goes almost black.
  if (plat::Transform* shade = transform()->Find("Shade"))
    if (auto* image = shade->gameObject()->GetComponent<plat::Image>())
      image->color = plat::Color{0.02f, 0.012f, 0.01f, kShadeAlpha};
  if (!DefineData::PadImage.empty() && PadImageObj) {
    PadImageObj->sprite = DefineData::PadImage;
    plat::DOScale(PadImageObj->transform(), 0.85f, 0.7f);
  }
  if (BackBtn)
    plat::EventTriggerListener::Get(BackBtn)->onClick = [this](plat::GameObject*) { BackBtnFun(); };
  if (NextBtn) {
    plat::GameObject* next = NextBtn.get();
    plat::EventTriggerListener::Get(next)->onClick = [this, next](plat::GameObject*) {
      NextBtnFun(next);
    };
  }
  BindReviewButton(ReviewBtn.get());
}

std::string WinOrLoss::title(int index) const {
  return sprtesss[static_cast<size_t>(index + (IsTW() ? 5 : 0))];
}

void WinOrLoss::showNext(const std::string& name, const std::string& key) {
  if (!NextBtn) return;
  NextBtn->SetActive(true);
  NextBtn->name = name;
  if (NextBtn->childCount() > 0)
    if (auto* t = NextBtn->child(0)->GetComponentInChildren<plat::Text>(true)) t->text = L(key);
}

void WinOrLoss::SetWinLoss(int index) {
  // The index only said which panel to open; what it shows is the game as it was decided.
  const data::FinishedGame& game = game_end::ForResult(index);
  const int mode = game.mode;
  const int redWin = static_cast<int>(enumResultMode::RedWin);
  const int blackWin = static_cast<int>(enumResultMode::BlackWin);
  auto pickTitle = [&] {
    if (game.IsDraw()) spritestemp = title(kDraw);
    if (game.result == redWin) spritestemp = title(kRedWon);
    if (game.result == blackWin) spritestemp = title(kBlackWon);
  };
  if (mode == kModeAI) {
    if (auto* s = Sound()) s->PlayWinSound();
    pickTitle();
    showNext("Again", "Againround");
    // A draw goes to the side that made the last move, as the older panel has always booked it.
    if (game.IsDraw() ? ComputerToMove(game.sideToMove) : game.PlayerWon()) {
      DefineData::GetPlayerBattleAIWin += 1;
      IOSShowComment();
      if (DefineData* data = DefineData::Ins()) data->ShowComment();
    } else {
      DefineData::GetPlayerBattleAILose += 1;
    }
    DefineData::GetPlayerBattleAIWinRate =
        WinRate(DefineData::GetPlayerBattleAIWin, DefineData::GetPlayerbattleAINum);
  } else if (mode == kModeCanJu) {
    // The player always has red.
    if (game.result == blackWin) {
      if (auto* s = Sound()) s->PlayLoseSound();
      showNext("Again", "Againround");
    } else if (game.result == redWin) {
      if (auto* s = Sound()) s->PlayWinSound();
      showNext("Next", "next");
    }
    pickTitle();
    if (game.result == redWin) {
      const int row = DefineData::LEVELNUM - 1;
      if (JsonManager* tables = JsonManager::Ins()) tables->SaveCanJuLevelValue(row, 2);
      if (!GetIsCanjuReward(row)) {
        DefineData::GetGold += 10;
        DefineData::GetPropHuiqi += 1;
        DefineData::GetPropTips += 1;
      }
      DefineData::LEVELNUM += 1;
      DefineData::CanjuTextstr = std::to_string(DefineData::LEVELNUM);
      IOSShowComment();
      DefineData::chanageCommentTimes += 1;
      if (DefineData::chanageCommentTimes % 2 == 0) {
        if (DefineData* data = DefineData::Ins()) data->ShowComment();
        DefineData::chanageCommentTimes = 0;
      }
    }
  } else if (mode == kModeRank || mode == kModeMatch) {
    if (BackBtn && BackBtn->childCount() > 0)
      if (auto* t = BackBtn->child(0)->GetComponentInChildren<plat::Text>(true)) t->text = "离开";
    if (mode == kModeRank) {
      updateView(game.sideToMove);
    } else {
      updatematchView(game.sideToMove);
    }
    if (GamePad* pad = GamePad::Ins()) pad->SetGameover(true);
  } else {
    if (auto* s = Sound()) s->PlayWinSound();
    pickTitle();
    showNext("Again", "Againround");
    IOSShowComment();
    if (DefineData* data = DefineData::Ins()) data->ShowComment();
  }
  // Why it ended, as the game was decided: a mate, a rule's draw and, for a perpetual, who gave
  // check or chased which piece with the moves that came round again.
  if (ReasonText) ReasonText->text = game.reason;
  if (PadImageTitle && !spritestemp.empty()) {
    PadImageTitle->sprite = spritestemp;
    PadImageTitle->SetNativeSize();
  }
}

// A resigned game never comes here: its result is decisive and the other panel shows it.
void WinOrLoss::updateView(int IsWin) {
  float s = DefineData::GetPlayerScore;
  if (s <= 0) s = 0;
  if (ComputerToMove(IsWin)) {
    if (auto* snd = Sound()) snd->PlayWinSound();
    spritestemp = title(kWin);
    DefineData::GetPlayerScore = s;
    DefineData::GetPlayerRankDan = getLeveString(s).danName;
    IOSShowComment();
    DefineData::GetPlayerRankWin += 1;
    DefineData::GetPlayerRankWinRate =
        WinRate(DefineData::GetPlayerRankWin, DefineData::GetPlayerRankNum);
    return;
  }
  spritestemp = title(kLoss);
  if (auto* snd = Sound()) snd->PlayLoseSound();
  DefineData::GetPlayerScore = s;
  DefineData::GetPlayerRankDan = getLeveString(s).danName;
}

void WinOrLoss::updatematchView(int IsWin) {
  if (ComputerToMove(IsWin)) {
    if (auto* snd = Sound()) snd->PlayWinSound();
    spritestemp = title(kWin);
    IOSShowComment();
    return;
  }
  spritestemp = title(kLoss);
  if (auto* snd = Sound()) snd->PlayLoseSound();
}

WinOrLoss::LeveString WinOrLoss::getLeveString(float nMyScore) {
  const DefineData::LeveString dan = DefineData::getLeveString(nMyScore);
  if (&DefineData::DanRowOf(nMyScore) == &DefineData::kDanTable.back()) strGetScore = "30";
  return {dan.points, dan.upperBound, dan.danName};
}

bool WinOrLoss::GetIsCanjuReward(int index) const {
  JsonManager* tables = JsonManager::Ins();
  const JsonManager::ChallengeList* list = tables ? tables->GetTagChangeView() : nullptr;
  if (!list || index < 0 || index >= static_cast<int>(list->size())) return false;
  return (*list)[static_cast<size_t>(index)].m_bIsOK;
}

void WinOrLoss::BackBtnFun() {
  if (auto* s = Sound()) s->PlayBtnSound();
  plat::SceneManager::LoadScene("Scenes/MenuScene");
}

void WinOrLoss::NextBtnFun(plat::GameObject* go) {
  if (auto* s = Sound()) s->PlayBtnSound();
  plat::Destroy(gameObject());
  if (!go) return;
  GamePad* pad = GamePad::Ins();
  if (go->name == "Again" && DefineData::FIGHTINGSCENENUM == kModeAI) {
    if (GamePadUI* ui = GamePadUI::Ins(); ui && ui->AILevelPanel) ui->AILevelPanel->SetActive(true);
    if (pad) pad->SetGameover(false);
  } else if (go->name == "Again" || go->name == "Next") {
    if (pad) pad->Restart();
  }
}
