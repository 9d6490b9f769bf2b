// The ranked entry: the player's score and dan, the invented opponent, the matching countdown,
// cancelling, and the start of the ranked game at the opponent's depth.
#include <set>

#include "menu_fixture.h"
#include "menus/ranking_panel.h"
#include "platform/scene/ui_graphics.h"

namespace menu_test {
namespace {

// Shared set-up for the ranked tests. `panel` stays null until OpenRanked has run, so each test
// calls that first, and Button and MatchingText also need the menu scene it opens.
class RankedEntryTest : public MainMenuTest {
 public:
  // The score goes in before the scene opens, because the panel's texts are checked without any
  // further refresh. Mode 5 makes the menu come up with the ranked panel already showing, so no
  // button has to be tapped.
  void OpenRanked(float score) {
    DefineData::GetPlayerScore = score;
    Open(5);
    panel = AtPath("SecondPanel/RankingPanel")->GetComponent<RankingPanel>();
    ASSERT_NE(panel, nullptr);
    app.Frame();
  }
  std::string TextOf(plat::Text* t) { return t ? t->text : "<none>"; }
  GameObject* Button(const char* name) {
    return AtPath(std::string("SecondPanel/RankingPanel/Frame/") + name);
  }
  // Looks the label up on every call, so it gives the text as it stands after the latest tap or
  // wait.
  std::string MatchingText() {
    return Button("RankingBtn")
        ->transform()
        ->Find("Text")
        ->gameObject()
        ->GetComponent<plat::Text>()
        ->text;
  }

  RankingPanel* panel = nullptr;
};

TEST_F(RankedEntryTest, ScoreZeroShowsTheLowestDanAndAnOpponentAtZeroTenOrTwenty) {
  OpenRanked(0);
  EXPECT_EQ(TextOf(panel->PlayerScoreText), "0分");
  EXPECT_EQ(TextOf(panel->SliderText), "0/20");
  EXPECT_EQ(TextOf(panel->SliderText2), "距离下一段位还差20分");
  EXPECT_EQ(TextOf(panel->CondiTionText), "业余三级");
  EXPECT_FLOAT_EQ(panel->m_ScoreSliderFill->fillAmount, 0);
  EXPECT_EQ(DefineData::m_NowSegmentation, 20);
  EXPECT_EQ(DefineData::GetPlayerRankDan.Get(), "业余三级");

  std::set<float> seen;
  // The opponent is drawn at random, so one call proves little. 200 draws make it practically
  // certain that both 10 and 20 turn up.
  for (int i = 0; i < 200; ++i) {
    panel->updateScore(0);
    const float o = DefineData::s_AllSegmentation;
    seen.insert(o);
    ASSERT_TRUE(o == 0 || o == 10 || o == 20) << o;
    // The opponent's dan and depth follow its score: at 20 amateur second grade.
    const bool second = o >= 20;
    EXPECT_EQ(DefineData::s_NowStrLevel, second ? "业余二级" : "业余三级") << o;
    EXPECT_EQ(panel->mDuiYiLevel, second ? DefineData::Ins()->AILevelData.ai_level_three
                                         : DefineData::Ins()->AILevelData.ai_level_two);
  }
  // 0 only for a draw of exactly 0; the other two come out often.
  EXPECT_TRUE(seen.count(10) && seen.count(20));
}

TEST_F(RankedEntryTest, AMiddleScoreShowsItsDanBar) {
  // The bar runs from zero to the next dan's score, not from the start of the current dan: 275 of
  // 400 fills 0.6875 and leaves 125 to go.
  OpenRanked(275);
  EXPECT_EQ(TextOf(panel->PlayerScoreText), "275分");
  EXPECT_EQ(TextOf(panel->SliderText), "275/400");
  EXPECT_EQ(TextOf(panel->SliderText2), "距离下一段位还差125分");
  EXPECT_EQ(TextOf(panel->CondiTionText), "三级棋士");
  EXPECT_FLOAT_EQ(panel->m_ScoreSliderFill->fillAmount, 275.0f / 400);
  // The draw is random, so only its range is checked: 5 to 25 points above the player's 275.
  EXPECT_GE(DefineData::s_AllSegmentation, 280);
  EXPECT_LE(DefineData::s_AllSegmentation, 300);
}

// Score 3000: the grand master's opponent plays at ai_level_nine; the game starts 5 to 10 s after
// the press with the ranked flag, the mode 5 and a fresh opponent.
TEST_F(RankedEntryTest, MatchingStartsTheRankedGameAtTheOpponentsDepth) {
  OpenRanked(3000);
  EXPECT_EQ(TextOf(panel->CondiTionText), "特级大师");
  // Kept from before the press, to compare with the name the game starts with.
  const std::string shownName = DefineData::s_romedUserid;
  Tap(Button("RankingBtn"));
  EXPECT_TRUE(panel->ReadyRanking);
  EXPECT_EQ(MatchingText(), "取消匹配");
  EXPECT_EQ(Button("RankingBtn")->GetComponent<plat::Image>()->sprite, panel->sprites[1]);
  EXPECT_FALSE(Button("CloseBtn")->activeSelf());
  EXPECT_GE(panel->CountdownBegin, 5);
  EXPECT_LE(panel->CountdownBegin, 10);
  const float begin = panel->CountdownBegin;

  // The delay is drawn between 5 and 10 s, yet the label must read 7 after three seconds whatever
  // was drawn, so it does not count down from CountdownBegin.
  Wait(3.01);
  EXPECT_EQ(MatchingText(), "取消匹配(7)") << "the shown countdown loses a second a second";
  // Together with the 3.01 s above this stops about 0.2 s before the drawn delay ends: for 5 s, at
  // 4.81 s. The next wait passes the end and leaves some 0.4 s for the scene change.
  Wait(begin - 3.2);
  EXPECT_EQ(SceneName(), menus::kMenuSceneName);
  Wait(0.6);
  EXPECT_EQ(SceneName(), kGameSceneName);
  EXPECT_EQ(DefineData::GetAILevel(), DefineData::Ins()->AILevelData.ai_level_nine);
  EXPECT_EQ(DefineData::GetAILevel(), 8);
  EXPECT_TRUE(DefineData::Ins()->RankBeginingGame);
  EXPECT_EQ(DefineData::FIGHTINGSCENENUM, 5);
  EXPECT_TRUE(Logged("Player 2 AI深度：8"));
  EXPECT_NE(DefineData::s_romedUserid, shownName) << "a new opponent for the game";
  StopTheSearch();
}

TEST_F(RankedEntryTest, PressingTwiceWithinTheDelayCancels) {
  OpenRanked(0);
  Tap(Button("RankingBtn"));
  // Two seconds is below the shortest delay of 5 s, so the second tap always comes before the
  // start.
  Wait(2);
  Tap(Button("RankingBtn"));
  EXPECT_FALSE(panel->ReadyRanking);
  EXPECT_TRUE(Button("CloseBtn")->activeSelf());
  EXPECT_EQ(MatchingText(), "开始匹配");
  EXPECT_EQ(Button("RankingBtn")->GetComponent<plat::Image>()->sprite, panel->sprites[0]);
  // 12 s after the first tap even the longest delay of 10 s has run out, so a start that was still
  // alive would show.
  Wait(10);
  EXPECT_EQ(SceneName(), menus::kMenuSceneName) << "the pending start finds nothing to do";
  EXPECT_FALSE(DefineData::Ins()->RankBeginingGame);
  EXPECT_EQ(MatchingText(), "开始匹配");
}

// Press, cancel, press again: the game comes on the second press's own schedule, 5 to 10 s after
// it, never on the cancelled press's.
TEST_F(RankedEntryTest, ACancelledPressLeavesNoStartBehind) {
  OpenRanked(0);
  Tap(Button("RankingBtn"));
  const float first = panel->CountdownBegin;
  Wait(first - 1.5);
  Tap(Button("RankingBtn"));
  EXPECT_FALSE(panel->ReadyRanking);
  Wait(0.3);
  Tap(Button("RankingBtn"));
  ASSERT_TRUE(panel->ReadyRanking);
  const float second = panel->CountdownBegin;
  Wait(4.9);
  EXPECT_EQ(SceneName(), menus::kMenuSceneName) << "the game may not come before 5 s";
  EXPECT_TRUE(panel->ReadyRanking);
  EXPECT_FALSE(DefineData::Ins()->RankBeginingGame);
  Wait(second - 4.9 - 0.1);
  EXPECT_FALSE(DefineData::Ins()->RankBeginingGame);
  Wait(0.2);
  EXPECT_TRUE(DefineData::Ins()->RankBeginingGame) << "the second press's own start";
  Wait(0.5);
  EXPECT_EQ(SceneName(), kGameSceneName);
  StopTheSearch();
}

// The back key while matching: home, and the matching is over, so no game starts from there.
TEST_F(RankedEntryTest, BackKeyWhileMatchingEndsTheMatching) {
  OpenRanked(0);
  Tap(Button("RankingBtn"));
  Wait(1);
  Key(plat::Key::Escape);
  EXPECT_TRUE(Shown("HomePanel"));
  Wait(11);
  EXPECT_EQ(SceneName(), menus::kMenuSceneName);
  EXPECT_FALSE(DefineData::Ins()->RankBeginingGame);
  // The menu and its panel live on, so opening the entry again must show the idle state and not
  // the cancelled matching.
  menu->MenuBtnFun(Find("RankingBtn"));
  EXPECT_EQ(MatchingText(), "开始匹配");
  EXPECT_TRUE(Button("CloseBtn")->activeSelf());
}

TEST_F(RankedEntryTest, CloseGoesHomeAndTheRulesOpenAndClose) {
  OpenRanked(0);
  Tap(Button("ExplainBtn"));
  rankRule* rules = AtPath("SecondPanel/RankingPanel")->GetComponentInChildren<rankRule>();
  ASSERT_NE(rules, nullptr);
  app.Frame();
  Tap(rules->CloseBtn.get());
  // Closing takes effect within this wait. The panel is then looked up afresh, and `rules` is not
  // used again.
  Wait(0.1);
  EXPECT_EQ(AtPath("SecondPanel/RankingPanel")->GetComponentInChildren<rankRule>(), nullptr);

  Tap(Button("CloseBtn"));
  EXPECT_FALSE(Shown("SecondPanel/RankingPanel"));
  EXPECT_TRUE(Shown("HomePanel"));
  EXPECT_TRUE(Shown("TopMenuObj"));
}

}  // namespace
}  // namespace menu_test
