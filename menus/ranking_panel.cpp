/*
 * Shows the player's ranked standing, makes up an opponent and, after a short matching wait,
 * starts a ranked game against the AI. Results travel through DefineData rather than arguments:
 * updateScore stores the player's dan and the opponent's score and dan, and BeginRankingFun adds
 * the depth, the start flag, a name and a picture. ReadyRanking holds the matching together: a tap
 * sets it, the countdown and the scheduled start do nothing without it, and cancelling or starting
 * clears it. The two dialogs at the end wire their own buttons and close by destroying their own
 * object.
 */
#include "menus/ranking_panel.h"

#include <cmath>

#include "menus/game_menu_manager.h"
#include "platform/base/log.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "platform/time/clock.h"
#include "profile/define_data.h"
#include "table/table_ui_common.h"

using table_ui::ButtonSound;

namespace {

constexpr const char* kCancelText = "取消匹配";

// "0" for 0, "12.5" for 12.5: the score as the player reads it.
std::string ScoreText(float score) {
  if (std::floor(score) == score) return std::to_string(static_cast<long long>(score));
  // std::to_string writes six decimals, so 12.5 arrives as "12.500000" and loses its trailing
  // zeros.
  std::string s = std::to_string(score);
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

// Replaces the first "{0}" only; a text without the placeholder gets the value appended, so the
// number is still shown.
std::string Format1(std::string format, const std::string& value) {
  const auto at = format.find("{0}");
  if (at == std::string::npos) return format + value;
  return format.replace(at, 3, value);
}

std::string RandomOpponentName() {
  return "玩家[" + std::to_string(plat::Random::Range(1000, 9999)) + "]";
}

}  // namespace

// ---- RankingPanel ----

plat::GameObject* RankingPanel::button(const char* name) const {
  // Searches by name at any depth below RankPanel; null when the panel or the button is absent, so
  // callers check the result.
  plat::Transform* t = RankPanel ? RankPanel->transform()->FindRecursive(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void RankingPanel::Awake() {
  if (!RankPanel) RankPanel = gameObject();
}

void RankingPanel::OnEnable() {
  updateScore(0);
}

void RankingPanel::Start() {
  if (!bound_) {
    for (const char* name : {"CloseBtn", "ExplainBtn", "RankingBtn"}) {
      if (plat::GameObject* b = button(name))
        plat::EventTriggerListener::Get(b)->onClick = [this](plat::GameObject* go) { BtnFun(go); };
    }
    bound_ = true;
  }
  updateScore(0);
}

// Besides returning the pair, this overwrites mDuiYiLevel, so the last call decides the depth of
// the next game.
std::pair<float, std::string> RankingPanel::getLeveString(float nMyScore) {
  const DefineData::DanRow& row = DefineData::DanRowOf(nMyScore);
  const DefineData* data = DefineData::Ins();
  const AILevelDataStu levels = data ? data->AILevelData : DefineData::DefaultAILevelData();
  // The dan row holds a pointer to a member, which picks the depth field out of the level data.
  mDuiYiLevel = levels.*(row.opponentDepth);
  return {static_cast<float>(row.upperBound), table_ui::L(row.danKey)};
}

void RankingPanel::SetLoading(float value) {
  if (m_ScoreSliderFill) m_ScoreSliderFill->fillAmount = value;
}

// The argument is ignored; the score is read from DefineData. The player's dan is looked up first
// and the opponent's second, which leaves mDuiYiLevel at the opponent's depth for BeginRankingFun.
void RankingPanel::updateScore(int) {
  float s = DefineData::GetPlayerScore;
  if (s <= 0) s = 0;
  const auto [bound, danName] = getLeveString(s);
  DefineData::m_NowSegmentation = static_cast<int>(bound);
  DefineData::GetPlayerRankDan = danName;

  // The opponent: up to 20 points above the player, shown at a multiple of ten.
  const float x = plat::Random::Range(s, s + 20);
  // Rounds up to the next ten: with s = 95, a draw of 101.3 gives 10.13, then 11, then 110. A draw
  // of exactly 0 stays 0.
  const float o = std::ceil(x / 10) * 10;
  DefineData::s_AllSegmentation = o;
  const auto [opponentBound, opponentDan] = getLeveString(o);
  DefineData::s_NowStrLevel = opponentDan;
  DefineData::s_NowSegmentation = static_cast<int>(opponentBound);
  DefineData::s_romedUserid = RandomOpponentName();

  if (CondiTionText) CondiTionText->text = danName;
  if (PlayerScoreText) PlayerScoreText->text = ScoreText(s) + "分";
  if (SliderText) SliderText->text = ScoreText(s) + "/" + ScoreText(bound);
  if (SliderText2)
    SliderText2->text = Format1(table_ui::L("julixiayiduanwei"), ScoreText(bound - s));
  // The bar is the share of the dan's upper bound, so 50 of 200 would fill 0.25; a bound of 0
  // empties it instead of dividing by zero.
  SetLoading(bound > 0 ? s / bound : 0);
}

void RankingPanel::setMatchingText(const std::string& text) {
  plat::GameObject* b = button("RankingBtn");
  plat::Transform* label = b ? b->transform()->Find("Text") : nullptr;
  if (label)
    if (auto* t = label->gameObject()->GetComponent<plat::Text>()) t->text = text;
}

void RankingPanel::BtnFun(plat::GameObject* go) {
  ButtonSound();
  const std::string name = go ? go->name : "";
  if (name == "CloseBtn") {
    if (RankPanel) RankPanel->SetActive(false);
    if (HomePanel) HomePanel->SetActive(true);
  } else if (name == "ExplainBtn") {
    plat::Templates::Instantiate(rankRuleTemplate, transform());
  } else if (name == "RankingBtn") {
    // Flipped before the test, so below it true means this tap starts matching and false means it
    // cancels.
    IsOnclick = !IsOnclick;
    plat::Image* picture = go->GetComponent<plat::Image>();
    plat::GameObject* close = button("CloseBtn");
    if (IsOnclick) {
      if (picture && sprites.size() > 1) picture->sprite = sprites[1];
      setMatchingText(kCancelText);
      ReadyRanking = true;
      Countdown = static_cast<float>(DefineData::CONUNTDOWNTIME);
      // Cleared so the first countdown step comes a full second after the press.
      Rankingspeed = 0;
      // Drawn independently of the shown countdown, so the game can start before the display
      // reaches zero.
      CountdownBegin = plat::Random::Range(5.0f, 10.0f);
      plat::Log("匹配显示倒计时时间为：" + ScoreText(Countdown));
      plat::Log("实际预计匹配开始用时为：" + std::to_string(CountdownBegin));
      // One start for one press: a start left from an earlier press must not come early.
      CancelInvoke("BeginRankingFun");
      Invoke("BeginRankingFun", CountdownBegin, [this] { BeginRankingFun(); });
      if (close) close->SetActive(false);
    } else {
      cancelMatching();
    }
  }
}

// Shared by the second tap and OnDisable. IsOnclick is reset here because OnDisable arrives
// without a tap having flipped it.
void RankingPanel::cancelMatching() {
  IsOnclick = false;
  plat::GameObject* b = button("RankingBtn");
  plat::Image* picture = b ? b->GetComponent<plat::Image>() : nullptr;
  if (picture && !sprites.empty()) picture->sprite = sprites[0];
  setMatchingText(table_ui::L("kaishipipei"));
  plat::Log(kCancelText);
  if (plat::GameObject* close = button("CloseBtn")) close->SetActive(true);
  ReadyRanking = false;
  Countdown = 0;
  // The start this matching scheduled goes with it; a new press schedules its own.
  CancelInvoke("BeginRankingFun");
}

void RankingPanel::OnDisable() {
  // Hidden while matching (the back key): the matching ends with it, so no game starts later
  // from another panel.
  if (ReadyRanking) cancelMatching();
}

void RankingPanel::FixedUpdate() {
  if (!ReadyRanking) return;
  Rankingspeed += plat::Time::fixedDeltaTime();
  // Fixed steps of 0.02 s add up to a hair under 1; a second is a second all the same.
  if (Rankingspeed < 1.0f - 1e-4f) return;
  // Held at 0, so the label never shows a negative number if the start is still pending.
  Countdown = std::max(0.0f, Countdown - DefineData::SPEEDTIME);
  setMatchingText(std::string(kCancelText) + "(" + std::to_string(static_cast<int>(Countdown)) +
                  ")");
  plat::Log("倒计时：" + ScoreText(Countdown));
  Rankingspeed = 0;
}

void RankingPanel::BeginRankingFun() {
  if (!ReadyRanking) return;
  // The depth passed on is at least 1, whatever the dan row gave.
  AIlevel = mDuiYiLevel > 1 ? mDuiYiLevel : 1;
  plat::Log("Player 2 AI深度：" + std::to_string(AIlevel));
  DefineData::SetAILevel(AIlevel);
  // Must come before the panel is hidden: if hiding it disables this component, OnDisable would
  // otherwise see matching in progress and cancel it.
  ReadyRanking = false;
  DefineData* data = DefineData::Ins();
  if (data) data->RankBeginingGame = true;
  if (RankPanel) RankPanel->SetActive(false);
  if (GameMenuManager* menu = GameMenuManager::Ins()) menu->LoadGameScene();
  if (data)
    data->Randheadid = std::to_string(plat::Random::Range(1, DefineData::HeadImageMaxIndex + 1));
  // Replaces the name updateScore drew; the opponent's score and dan stay as they were.
  DefineData::s_romedUserid = RandomOpponentName();
}

// ---- rankRule ----

void rankRule::OnCloned(const plat::CloneMap& map) {
  // The copy constructor takes over the source's reference; the map turns it into the clone's own
  // button.
  table_ui::Remap(CloseBtn, map);
}

void rankRule::Awake() {
  if (!CloseBtn) return;
  plat::GameObject* self = gameObject();
  plat::EventTriggerListener::Get(CloseBtn.get())->onClick = [self](plat::GameObject*) {
    ButtonSound();
    plat::Destroy(self);
  };
}

// ---- MenuQuitTips ----

void MenuQuitTips::OnCloned(const plat::CloneMap& map) {
  table_ui::Remap(BtnSure, map);
  table_ui::Remap(BtnCancel, map);
}

void MenuQuitTips::Awake() {
  plat::GameObject* self = gameObject();
  if (BtnSure)
    plat::EventTriggerListener::Get(BtnSure.get())->onClick = [](plat::GameObject*) {
      ButtonSound();
      plat::Log("MENU: the player quits");
      plat::RequestQuit();
    };
  auto close = [self](plat::GameObject*) {
    ButtonSound();
    plat::Destroy(self);
  };
  if (BtnCancel) plat::EventTriggerListener::Get(BtnCancel.get())->onClick = close;
  // This button has no field and is found by name; it shares the cancel handler, and a dialog
  // without it still works.
  if (plat::Transform* x = transform()->FindRecursive("BtnColse"))
    plat::EventTriggerListener::Get(x->gameObject())->onClick = close;
}
