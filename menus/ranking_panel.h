// RankingPanel: the ranked entry of the menu. It shows the player's score and dan, invents an
// opponent of about the same score, runs a short matching countdown and then opens the table at
// the depth of the opponent's dan.
//
//   updateScore      when enabled and when it starts: score, dan bar, the four texts, the
//                    opponent (score within 20 above, up to a multiple of 10; name; dan)
//   BtnFun(go)       "CloseBtn" home; "ExplainBtn" the rules (rankRule); "RankingBtn" starts
//                    matching (shown countdown from 10, the real start 5-10 s later) or cancels
//   FixedUpdate      the shown countdown, one step a second while matching
//   BeginRankingFun  the scheduled start: stores the depth, sets the ranked start flag, loads
//                    the table with a fresh opponent name and picture; nothing once cancelled
//
// rankRule: the rules panel; its close button destroys it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_graphics.h"

class RankingPanel : public plat::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

  void updateScore(int nWinOrLose);
  void BtnFun(plat::GameObject* go);
  void BeginRankingFun();
  // (upper bound, localised dan name) of a score; mDuiYiLevel becomes the dan's opponent depth.
  std::pair<float, std::string> getLeveString(float nMyScore);
  void SetLoading(float value);

  std::string rankRuleTemplate;  // the rules panel's template
  plat::Ref<plat::GameObject> RankPanel;
  plat::Ref<plat::GameObject> HomePanel;
  plat::Ref<plat::Text> PlayerScoreText;
  plat::Ref<plat::Text> SliderText;
  plat::Ref<plat::Text> SliderText2;
  plat::Ref<plat::Text> CondiTionText;
  std::vector<std::string> sprites;  // the matching button: 0 idle, 1 matching
  bool IsOnclick = false;
  bool ReadyRanking = false;
  float Countdown = 0;
  float CountdownBegin = 0;
  float Rankingspeed = 0;
  plat::Ref<plat::Image> m_ScoreSliderFill;
  int mDuiYiLevel = 1;
  int AIlevel = 1;

 private:
  plat::GameObject* button(const char* name) const;
  void setMatchingText(const std::string& text);
  void cancelMatching();  // the button back to idle, the close button shown
  bool bound_ = false;
};

class rankRule : public plat::Component {
 public:
  rankRule() = default;
  rankRule(const rankRule& other) : plat::Component(other), CloseBtn(other.CloseBtn) {}
  void Awake() override;  // a tap in its first frame already closes it
  void OnCloned(const plat::CloneMap& map) override;

  plat::Ref<plat::GameObject> CloseBtn;
};

// "Quit the game?" on the menu: the confirm button ends the program, the others close it.
class MenuQuitTips : public plat::Component {
 public:
  MenuQuitTips() = default;
  MenuQuitTips(const MenuQuitTips& other)
      : plat::Component(other), BtnSure(other.BtnSure), BtnCancel(other.BtnCancel) {}
  void Awake() override;
  void OnCloned(const plat::CloneMap& map) override;

  plat::Ref<plat::GameObject> BtnSure;
  plat::Ref<plat::GameObject> BtnCancel;
};
