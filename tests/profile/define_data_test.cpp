// Definitions: search depths per mode, the matched-game curve, the dan table, the scene start, the
// hand-over values and their reset.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "profile_fixture.h"

namespace {

using xqtest::ProfileTest;
using Mode = FIGHT_SCENE_MODE;

class DepthTest : public ProfileTest {};

TEST_F(DepthTest, AILevelIsStoredAndDebugForcesOne) {
  EXPECT_EQ(DefineData::GetAILevel(), 0) << "nothing stored yet";

  DefineData::SetAILevel(25);
  EXPECT_EQ(plat::PlayerPrefs::GetInt("AILevel", -1), 25);
  EXPECT_EQ(DefineData::GetAILevel(), 25);

  DefineData::DEBUGAI = true;
  EXPECT_EQ(DefineData::GetAILevel(), 1);
  EXPECT_EQ(plat::PlayerPrefs::GetInt("AILevel", -1), 25) << "the switch leaves the store alone";
}

TEST_F(DepthTest, HintDepthFollowsTheMode) {
  DefineData& data = *AddDefineData();
  app_.Frame();
  DefineData::SetAILevel(4);
  struct Case {
    Mode mode;
    int depth;
  };
  for (Case c : {Case{Mode::FIGHT_MODE_DuiYiDouble, 4}, Case{Mode::FIGHT_MODE_DuiYiAI, 5},
                 Case{Mode::FIGHT_MODE_RANK, 5}, Case{Mode::FIGHT_MODE_MATCH, 5},
                 Case{Mode::FIGHT_MODE_QiPu, 5}, Case{Mode::FIGHT_MODE_CanJu, 35}}) {
    DefineData::FIGHTINGSCENENUM = static_cast<int>(c.mode);
    EXPECT_EQ(data.GetDepth(), c.depth) << "mode " << static_cast<int>(c.mode);
  }
  // The menu's home marker is no mode of its own: one deeper than the computer.
  DefineData::FIGHTINGSCENENUM = 999;
  EXPECT_EQ(data.GetDepth(), 5);

  // In a puzzle the hint depth is the stored puzzle hint depth, whatever the AI level.
  plat::PlayerPrefs::SetInt("CanJuTipLevel", 12);
  data.LoadAILevelData();
  DefineData::FIGHTINGSCENENUM = static_cast<int>(Mode::FIGHT_MODE_CanJu);
  plat::ScopedLogCapture log;
  EXPECT_EQ(data.GetTipsDepth(), 12);
  EXPECT_TRUE(log.Contains("提示深度   =12"));
}

TEST_F(DepthTest, FirstTenMatchedGamesFollowTheFixedCurve) {
  const std::map<int, int> curve = {{0, 0}, {1, 2}, {2, 3}, {3, 2}, {4, 3}, {5, 3},
                                    {6, 3}, {7, 3}, {8, 4}, {9, 3}, {10, 4}};
  for (auto [n, depth] : curve) {
    DefineData::MatchNums = n;
    plat::ScopedLogCapture log;
    DefineData::SetMatchAILevel();
    EXPECT_EQ(DefineData::GetAILevel(), depth) << "matchNums " << n;
    EXPECT_TRUE(log.Contains("小于10局设置AI等级 = " + std::to_string(depth)));
  }
}

TEST_F(DepthTest, LaterMatchedGamesDrawMostlyThreeOrFour) {
  plat::Random::InitState(20240601);
  DefineData::MatchNums = 11;
  std::map<int, int> counts;
  const int draws = 20000;
  {
    plat::ScopedLogCapture log;
    for (int i = 0; i < draws; ++i) {
      DefineData::SetMatchAILevel();
      ++counts[DefineData::GetAILevel()];
    }
    EXPECT_TRUE(log.Contains("匹配对局第  11局"));
    EXPECT_TRUE(log.Contains("大于10局随机设置AI等级 = "));
  }
  ASSERT_EQ(counts.size(), 5u) << "depths 2 to 6 and nothing else";
  EXPECT_EQ(counts.begin()->first, 2);
  EXPECT_EQ(counts.rbegin()->first, 6);
  // r in 1..100: 10 % depth 2, 40 % depth 3, 40 % depth 4, 8 % depth 5, 2 % depth 6.
  const std::map<int, double> share = {{2, 0.10}, {3, 0.40}, {4, 0.40}, {5, 0.08}, {6, 0.02}};
  for (auto [depth, expected] : share)
    EXPECT_NEAR(counts[depth] / double(draws), expected, 0.012) << "depth " << depth;
}

class DanTest : public ProfileTest {};

TEST_F(DanTest, ScoreToDanAtEveryBoundary) {
  struct Case {
    float score;
    float points;
    int bound;
    const char* name;
    int AILevelDataStu::*depth;
  };
  using A = AILevelDataStu;
  const Case cases[] = {
      {-35, 10, 20, "业余三级", &A::ai_level_two},
      {0, 10, 20, "业余三级", &A::ai_level_two},
      {19.99f, 10, 20, "业余三级", &A::ai_level_two},
      {20, 10, 50, "业余二级", &A::ai_level_three},
      {49.5f, 10, 50, "业余二级", &A::ai_level_three},
      {50, 20, 150, "业余一级", &A::ai_level_four},
      {150, 20, 400, "三级棋士", &A::ai_level_five},
      {400, 25, 800, "二级棋士", &A::ai_level_six},
      {799.9f, 25, 800, "二级棋士", &A::ai_level_six},
      {800, 25, 1800, "一级棋士", &A::ai_level_seven},
      {1800, 30, 3000, "大师", &A::ai_level_eight},
      {2999.99f, 30, 3000, "大师", &A::ai_level_eight},
      {3000, 30, 9999, "特级大师", &A::ai_level_nine},
      {12000, 30, 9999, "特级大师", &A::ai_level_nine},
  };
  for (const Case& c : cases) {
    DefineData::LeveString dan = DefineData::getLeveString(c.score);
    EXPECT_EQ(dan.points, c.points) << c.score;
    EXPECT_EQ(dan.upperBound, c.bound) << c.score;
    EXPECT_EQ(dan.danName, c.name) << c.score;
    EXPECT_EQ(DefineData::DanRowOf(c.score).opponentDepth, c.depth) << c.score;
  }
}

TEST_F(DanTest, DanNameIsTheKeyWhenNoTextTableIsLoaded) {
  plat::Destroy(plat::GameObject::Find("LocalizationManager"));
  app_.Frame();
  ASSERT_EQ(LocalizationManager::Ins(), nullptr);
  EXPECT_EQ(DefineData::getLeveString(25).danName, "yeyuerji");
}

class SceneStartTest : public ProfileTest {};

TEST_F(SceneStartTest, InstanceLivesWithTheObject) {
  EXPECT_EQ(DefineData::Ins(), nullptr);
  DefineData* data = AddDefineData();
  EXPECT_EQ(DefineData::Ins(), data);
  plat::Destroy(data->gameObject());
  app_.Frame();
  EXPECT_EQ(DefineData::Ins(), nullptr);
}

TEST_F(SceneStartTest, StartResetsRolesReadsDepthsAndDrawsAnOpponent) {
  plat::PlayerPrefs::SetInt("AI2", 18);
  plat::PlayerPrefs::SetInt("ai_level_nine", 9);
  DefineData& data = *AddDefineData();
  data.m_tagOfflineSetting.m_bIsAI = {true, false};
  data.m_tagOfflineSetting.m_bIsFlip = true;
  data.CanjuResultData.ResultGold = 50;
  data.PropData.PropTips = 2;

  app_.Frame();  // the scene starts

  TagOfflineSetting roles = data.GetTagfflineSetting();
  EXPECT_EQ(roles.m_bIsAI, (std::array<bool, 2>{false, true}));
  EXPECT_FALSE(roles.m_bIsFlip);
  EXPECT_EQ(roles.m_emAIlevel, EmAILevel::ai_level_one);
  EXPECT_EQ(static_cast<int>(roles.m_emAiTips), 4);
  EXPECT_EQ(roles.m_emComity, EmOfflineComity::comity_no);

  AILevelDataStu expected;  // the defaults, except what the store holds
  expected.AI2 = 18;
  expected.ai_level_nine = 9;
  const auto& got = data.AILevelData;
  EXPECT_EQ(
      std::tie(got.CanJuAILevel, got.CanJuTipLevel, got.ai_level_two, got.ai_level_three,
               got.ai_level_four, got.ai_level_five, got.ai_level_six, got.ai_level_seven,
               got.ai_level_eight, got.ai_level_nine, got.AI1, got.AI2, got.AI3, got.AI4),
      std::tie(expected.CanJuAILevel, expected.CanJuTipLevel, expected.ai_level_two,
               expected.ai_level_three, expected.ai_level_four, expected.ai_level_five,
               expected.ai_level_six, expected.ai_level_seven, expected.ai_level_eight,
               expected.ai_level_nine, expected.AI1, expected.AI2, expected.AI3, expected.AI4));
  EXPECT_EQ(expected.CanJuTipLevel, 35);
  EXPECT_EQ(expected.AI4, 40);

  EXPECT_EQ(data.CanjuResultData.ResultGold, 0);
  EXPECT_EQ(data.PropData.PropTips, 0);

  // The last reset date is today's, so the daily reset ran.
  EXPECT_FALSE(plat::PlayerPrefs::GetString("LastResetDate", "").empty());
}

TEST_F(SceneStartTest, OpponentNameAndPictureCoverTheirWholeRange) {
  plat::Random::InitState(7);
  // "玩家[" four digits "]"
  const std::string prefix = "玩家[";
  auto number = [&](const std::string& name) {
    bool ok = name.size() == prefix.size() + 5 && name.compare(0, prefix.size(), prefix) == 0 &&
              name.back() == ']' &&
              name.find_first_not_of("0123456789", prefix.size()) == name.size() - 1;
    return ok ? std::stoi(name.substr(prefix.size(), 4)) : -1;
  };
  int lowestName = 99999, highestName = 0, lowestHead = 99, highestHead = 0;
  DefineData& data = *AddDefineData();
  for (int i = 0; i < 30000; ++i) {
    data.Start();
    int n = number(DefineData::s_romedUserid);
    ASSERT_GE(n, 0) << DefineData::s_romedUserid;
    lowestName = std::min(lowestName, n);
    highestName = std::max(highestName, n);
    int head = std::stoi(data.Randheadid);
    lowestHead = std::min(lowestHead, head);
    highestHead = std::max(highestHead, head);
  }
  EXPECT_EQ(lowestName, 1000);
  EXPECT_EQ(highestName, 9998);
  EXPECT_EQ(lowestHead, 1);
  EXPECT_EQ(highestHead, 10);
}

TEST(DefinitionsTest, StoredKeyNamesOfTheEnumerations) {
  const std::pair<PlayerKey, const char*> keys[] = {
      {PlayerKey::FirstInstallationQKVexaGame, "FirstInstallationQKVexaGame"},
      {PlayerKey::WatchAdsGetGoldTime, "WatchAdsGetGoldTime"},
      {PlayerKey::WatchAdsGetGoldTime2, "WatchAdsGetGoldTime2"},
      {PlayerKey::WatchAdsGetHuiqiTime, "WatchAdsGetHuiqiTime"},
      {PlayerKey::WatchAdsGetTipsTime, "WatchAdsGetTipsTime"},
      {PlayerKey::CommentTimes, "CommentTimes"}};
  for (auto [key, text] : keys) EXPECT_EQ(ToString(key), text);
  const char* pads[] = {"PadOne", "PadTwo", "PadThree", "PadFour"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ToString(static_cast<PlayerPad>(i)), pads[i]);
}

// What a scene hands over through the class-wide names is what ResetHandOver puts back: every
// name reaches the one record the reset assigns, and the record starts at the documented values.
TEST(DefinitionsTest, ResetHandOverPutsEveryHandedOverValueBack) {
  DefineData::ChessDb = "other.db";
  DefineData::FIGHTINGSCENENUM = 999;
  DefineData::RANK_BOTTOM = 7;
  DefineData::SPEEDTIME = 0.25f;
  DefineData::QIPUTITLETEXT = "a record";
  DefineData::mColor = 1;
  DefineData::s_romedUserid = "玩家[1234]";
  DefineData::Palyer_lose = true;
  DefineData::HeadImageMaxIndex = 3;
  DefineData::CanjuTextstr = "12";
  DefineData::DEBUGAI = true;
  DefineData::BattleTimes = 75;
  DefineData::PlayerMaxLevel = 1;
  EXPECT_EQ(DefineData::handOver_.FIGHTINGSCENENUM, 999) << "the name is the record's value";

  DefineData::ResetHandOver();
  EXPECT_EQ(DefineData::ChessDb, "chess.db");
  EXPECT_EQ(DefineData::FIGHTINGSCENENUM, 0);
  EXPECT_EQ(DefineData::LEVELNUM, 0);
  EXPECT_EQ(DefineData::RANK_TOP, 3);
  EXPECT_EQ(DefineData::RANK_BOTTOM, 12);
  EXPECT_EQ(DefineData::FILE_LEFT, 3);
  EXPECT_EQ(DefineData::FILE_RIGHT, 11);
  EXPECT_EQ(DefineData::MAX_STEP, 40);
  EXPECT_EQ(DefineData::CONUNTDOWNTIME, 10);
  EXPECT_EQ(DefineData::SPEEDTIME, 1.0f);
  EXPECT_EQ(DefineData::QIPUTITLETEXT, "");
  EXPECT_EQ(DefineData::mColor, 0);
  EXPECT_EQ(DefineData::s_romedUserid, "");
  EXPECT_FALSE(DefineData::Palyer_lose);
  EXPECT_EQ(DefineData::HeadImageMaxIndex, 10);
  EXPECT_EQ(DefineData::CanjuTextstr, "");
  EXPECT_FALSE(DefineData::DEBUGAI);
  EXPECT_EQ(DefineData::BattleTimes, 0);
  EXPECT_EQ(DefineData::PlayerMaxLevel, 30);
}

}  // namespace
