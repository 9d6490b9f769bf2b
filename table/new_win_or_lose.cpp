#include "table/new_win_or_lose.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bridges/channel_sdk_manager.h"
#include "data/game_archive.h"
#include "data/json_manager.h"
#include "data/localization_manager.h"
#include "data/timer_tools.h"
#include "platform/base/log.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "profile/define_data.h"
#include "table/game_end.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/sound_manager.h"
#include "table/table_ui_common.h"
#include "table/win_or_loss.h"

namespace {

using table_ui::kModeMatch;
using table_ui::kModeRank;
using table_ui::L;
using table_ui::Remap;
using table_ui::SetText;
using table_ui::WinRate;

const std::string kTwelveSpaces(12, ' ');

// a + b without GCC 12's false overlap warning for a short literal put in front of a temporary.
std::string Join(std::string_view a, const std::string& b) {
  std::string out(a);
  out += b;
  return out;
}

}  // namespace

std::string ScoreText(float score) {
  if (std::floor(score) == score && std::fabs(score) < 1e9f)
    return std::to_string(static_cast<long long>(score));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(score));
  return buf;
}

void NewWinOrlose::OnCloned(const plat::CloneMap& map) {
  for (auto& r : AniObjArray) Remap(r, map);
  for (auto& r : winOrloseText) Remap(r, map);
  Remap(winOrLoseSprite, map);
  Remap(CloseBtnImage, map);
  Remap(ReviewBtn, map);
  Remap(WinOrLoseAni, map);
  Remap(BattleTimesText, map);
  Remap(PlayerRoundText, map);
  Remap(PlayerLastPieceText, map);
  Remap(ComputerLastPicesText, map);
  Remap(GongxiText, map);
  Remap(PlayerCoinNumtext, map);
  Remap(SHelli4, map);
  Remap(OnClickText, map);
  Remap(m_ExpBgSliderImg, map);
  Remap(m_ExpSliderFillImg, map);
  Remap(m_ExpText1, map);
  Remap(m_ExpText2, map);
  Remap(m_ExpText3, map);
  Remap(m_DanBgSliderImg, map);
  Remap(m_DanSliderFillImg, map);
  Remap(palyerScoreten, map);
  Remap(m_SliderText, map);
  Remap(playerlevel, map);
  Remap(PlayerDanObj, map);
}

void NewWinOrlose::Awake() {
  BindMethod("ShowNumPanel", [this] { ShowNumPanel(); });
  BindMethod("ClosePanel", [this] { ClosePanel(); });
  BindMethod("show1", [this] { show1(); });
  BindMethod("show2", [this] { show2(); });
  BindMethod("show3", [this] { show3(); });
  BindMethod("show4", [this] { show4(); });
  BindMethod("show5", [this] { show5(); });
  BindMethod("show6", [this] { show6(); });
}

void NewWinOrlose::Start() {
  DefineData* dd = DefineData::Ins();
  GamePad* pad = GamePad::Ins();
  const int mode = DefineData::FIGHTINGSCENENUM;

  // Step 1. The clocks stop; no banner over the panel.
  if (dd) {
    dd->RankBeginingGame = false;
    dd->MatchBeginingGame = false;
  }
  if (auto* c = SDK::ChannelSDKManager::Instance) c->CloseBannerVideoAd();
  // The panel's texts and its "tap anywhere" line stand over the table's own panels and menu on
  // a tall screen: the table behind goes dark enough not to be read through them.
  if (plat::Transform* shade = transform()->Find("Shade"))
    if (auto* image = shade->gameObject()->GetComponent<plat::Image>())
      image->color = plat::Color{0.02f, 0.012f, 0.01f, kShadeAlpha};

  // Step 2. Pieces left on the board.
  const int red = static_cast<int>(plat::GameObject::FindGameObjectsWithTag("red").size());
  const int black = static_cast<int>(plat::GameObject::FindGameObjectsWithTag("black").size());
  if (pad && pad->m_nMyColor == 1) {
    DefineData::ComputerLastPices += red;
    DefineData::PlayerLastPieces += black;
  } else {
    DefineData::PlayerLastPieces += red;
    DefineData::ComputerLastPices += black;
  }

  // Step 3. The result, as the game was decided (kept in the games table then).
  const GamePadUI* table = GamePadUI::Ins();
  const data::FinishedGame& game = game_end::ForResult(table ? table->IsWinLoss : 0);
  const bool win = game.PlayerWon();
  // A game given up pays nothing: conceded, or left to run out on the clock (else stalling would
  // pay where resigning does not).
  const bool resigned = game.ending == data::GameEnding::Resigned;
  if (!win && (resigned || game.ending == data::GameEnding::OutOfTime)) {
    if (auto* s = SoundManager::Ins()) s->PlayLoseSound();
    if (resigned) plat::Log("你输了~~~~~~~~~~~~~~");
    showResult(false);
    SetText(PlayerCoinNumtext, "0");
    AddTemExp = 0;
  } else {
    showResult(win);
    const int gold =
        win ? 200 + 10 * DefineData::ComputerLastPices : 100 + 5 * DefineData::PlayerLastPieces;
    SetText(PlayerCoinNumtext, std::to_string(gold));
    DefineData::GetGold += gold;
    AddTemExp = win ? AddwinExp : AddloseExp;
    DefineData::GetPlayerExp += AddTemExp;
  }

  // Step 4. The level, the dan and the statistics the result books.
  ToDatacount(win);

  // Step 5. Experience.
  const int exp = DefineData::GetPlayerExp;
  JsonManager* tables = JsonManager::Ins();
  const int level = tables ? tables->Getlevel(exp) : static_cast<int>(DefineData::GetPlayerLevel);
  SetText(m_ExpText1, std::to_string(level) + L("ji"));
  SetText(m_ExpText2, Join("+", std::to_string(AddTemExp)));
  float fill = 0;
  if (tables) {
    const float span = tables->GetlevelExp(level);
    fill = span > 0 ? (static_cast<float>(exp) - tables->GetlevelNextExp(level - 1)) / span : 1;
  }
  fill = std::clamp(fill, 0.0f, 1.0f);
  SetLoading(fill);
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.2f%%", static_cast<double>(fill * 100));
  SetText(m_ExpText3, percent);

  // Step 6. The reveal.
  Invoke("ShowNumPanel", 1.3f);
  Invoke("show5", 1.3f);
  Invoke("show6", 1.3f);
  Invoke("ClosePanel", 1.5f);
  Invoke("show1", 1.5f);
  Invoke("show2", 1.7f);
  Invoke("show3", 1.9f);
  Invoke("show4", 2.1f);

  // Step 7. A matched game counts towards the next one's strength.
  if (mode == kModeMatch) {
    DefineData::MatchNums += 1;
    plat::Log("匹配局数数增加为" + std::to_string(static_cast<int>(DefineData::MatchNums)) + "局");
  }
}

void NewWinOrlose::showResult(bool win) {
  const int i = win ? 0 : 1;
  for (int k = 0; k < 2; ++k)
    if (AniObjArray[k]) AniObjArray[k]->SetActive(k == i);
  WinOrLoseAni = AniObjArray[i];
  if (winOrLoseSprite) winOrLoseSprite->sprite = winOrLoseCionImage[i];
  if (SHelli4) {
    if (auto* bg = SHelli4->GetComponent<plat::Image>()) bg->sprite = winOrLoseImage[i];
    for (const char* line : {"Image (1)", "Image (2)", "Image (3)"}) {
      if (plat::Transform* t = SHelli4->transform()->Find(line))
        if (auto* img = t->gameObject()->GetComponent<plat::Image>())
          img->sprite = winOrLoseLines[i];
    }
  }
  GongxiText = winOrloseText[win ? 0 : 2];
  PlayerCoinNumtext = winOrloseText[win ? 1 : 3];
  for (int k = 0; k < 4; ++k)
    if (winOrloseText[k]) winOrloseText[k]->gameObject()->SetActive(false);
}

void NewWinOrlose::ToDatacount(bool iswinlose) {
  const int mode = DefineData::FIGHTINGSCENENUM;
  // Step 1. The level, and the level rewards it has made claimable.
  if (JsonManager* tables = JsonManager::Ins()) {
    const int level = tables->Getlevel(DefineData::GetPlayerExp);
    DefineData::GetPlayerLevel = level;
    for (int n = 1; n <= level - 1; ++n)
      if (tables->GetLevelValue(n) == 0) tables->SaveLevelValue(n, 1);
  }
  if (iswinlose) {
    // Step 2. A win: the rating prompt, and the won game booked.
    IOSShowComment();
    if (DefineData* data = DefineData::Ins()) data->ShowComment();
    if (mode == kModeRank) {
      ToWinDan();
      if (PlayerDanObj) PlayerDanObj->SetActive(true);
      DefineData::GetPlayerRankWin += 1;
    } else if (mode == kModeMatch) {
      DefineData::GetPlayerMatchWin += 1;
    }
  } else {
    // Step 3. A loss booked.
    if (mode == kModeRank) {
      if (PlayerDanObj) PlayerDanObj->SetActive(true);
      ToLoseDan();
      DefineData::GetPlayerRankLose += 1;
    } else if (mode == kModeMatch) {
      DefineData::GetPlayerMatchLose += 1;
    }
  }
  if (mode == kModeRank)
    DefineData::GetPlayerRankWinRate =
        WinRate(DefineData::GetPlayerRankWin, DefineData::GetPlayerRankNum);
  if (mode == kModeMatch)
    DefineData::GetPlayerMatchWinRate =
        WinRate(DefineData::GetPlayerMatchWin, DefineData::GetPlayerMatchNum);
}

void NewWinOrlose::ToWinDan() {
  const float s = DefineData::GetPlayerScore;
  const DefineData::LeveString dan = DefineData::getLeveString(s);
  bookDan(dan, "+", {1, 0.92156863f, 0.015686275f, 0}, s + dan.points);
}

void NewWinOrlose::ToLoseDan() {
  float s = DefineData::GetPlayerScore;
  if (s <= 0) s = 0;
  if (auto* snd = SoundManager::Ins()) snd->PlayLoseSound();
  const DefineData::LeveString dan = DefineData::getLeveString(s);
  float after = s - dan.points;
  if (after <= 0) after = 0;
  bookDan(dan, "-", {1, 0, 0, 0}, after);
}

void NewWinOrlose::bookDan(const DefineData::LeveString& dan, std::string_view sign,
                           plat::Color colour, float after) {
  // The change is shown in its colour but transparent: the reveal fades it in.
  SetText(playerlevel, dan.danName);
  if (palyerScoreten) {
    palyerScoreten->text = Join(sign, ScoreText(dan.points));
    palyerScoreten->color = colour;
  }
  SetText(m_SliderText, ScoreText(after) + "/" + std::to_string(dan.upperBound));
  PalyerSetLoading(after / static_cast<float>(dan.upperBound));
  DefineData::GetPlayerScore = after;
  DefineData::GetPlayerRankDan = dan.danName;
}

void NewWinOrlose::SetLoading(float value) {
  if (m_ExpSliderFillImg) m_ExpSliderFillImg->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void NewWinOrlose::PalyerSetLoading(float vaule) {
  if (m_DanSliderFillImg) m_DanSliderFillImg->fillAmount = std::clamp(vaule, 0.0f, 1.0f);
}

// ---- the reveal ----

void NewWinOrlose::fadeIn(plat::Graphic* g) {
  if (!g) return;
  g->gameObject()->SetActive(true);
  g->color.a = 0;
  plat::DOFade(g, 1, 0.5f);
}

void NewWinOrlose::ShowNumPanel() {
  if (SHelli4) SHelli4->SetActive(true);
}

void NewWinOrlose::show5() {
  fadeIn(GongxiText);
}

void NewWinOrlose::show6() {
  fadeIn(PlayerCoinNumtext);
  if (winOrLoseSprite) fadeIn(winOrLoseSprite);
}

void NewWinOrlose::ClosePanel() {
  if (CloseBtnImage) {
    CloseBtnImage->SetActive(true);
    plat::EventTriggerListener::Get(CloseBtnImage)->onClick = [this](plat::GameObject* go) {
      CloseBtnFun(go);
    };
  }
  if (OnClickText) fadeIn(OnClickText);
  if (ReviewBtn) {
    ReviewBtn->SetActive(true);
    BindReviewButton(ReviewBtn.get());
  }
}

void NewWinOrlose::showLine(plat::Text* line, const std::string& label, const std::string& value) {
  if (!line) return;
  plat::Transform* column = line->transform()->Find(kValueColumn);
  plat::Text* cell = column ? column->gameObject()->GetComponent<plat::Text>() : nullptr;
  if (cell) {
    line->text = label;
    cell->text = value;
    fadeIn(cell);
  } else {
    line->text = label + kTwelveSpaces + value;  // a line without its column
  }
  fadeIn(line);
}

void NewWinOrlose::show1() {
  showLine(BattleTimesText, L("duijushichang"),
           TimerTools::TimerIntToString(DefineData::BattleTimes, true));
  fadeIn(m_ExpBgSliderImg);
  fadeIn(m_ExpSliderFillImg);
  fadeIn(m_ExpText1);
  fadeIn(m_ExpText2);
  fadeIn(m_ExpText3);
  fadeIn(m_DanBgSliderImg);
  if (PlayerDanObj && PlayerDanObj->activeSelf()) {
    fadeIn(m_DanSliderFillImg);
    fadeIn(palyerScoreten);
    fadeIn(m_SliderText);
    fadeIn(playerlevel);
  }
}

void NewWinOrlose::show2() {
  showLine(PlayerRoundText, L("duiyihuihe"), std::to_string(DefineData::Battleround));
}

void NewWinOrlose::show3() {
  showLine(PlayerLastPieceText, L("shengyuqizi"), std::to_string(DefineData::PlayerLastPieces));
}

void NewWinOrlose::show4() {
  showLine(ComputerLastPicesText, L("duishoushengyu"),
           std::to_string(DefineData::ComputerLastPices));
}

void NewWinOrlose::CloseBtnFun(plat::GameObject*) {
  if (auto* s = SoundManager::Ins()) s->PlayBtnSound();
  if (GamePadUI* ui = GamePadUI::Ins()) ui->BackMenu();
}
