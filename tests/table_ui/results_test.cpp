// Results: the finished game kept the moment it is decided, the mate animation and the panels
// that follow it, the booking of ranked and matched games (score, dan, gold, experience,
// statistics), the older panel's booking of games against the computer and of solved puzzles,
// the ranked clocks and resignation, and when a game counts as played.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "data/game_archive.h"
#include "data/json_manager.h"
#include "platform/services/system.h"
#include "table/game_end.h"
#include "table/game_match_panel.h"
#include "table/new_win_or_lose.h"
#include "table/win_or_loss.h"
#include "table_ui_fixture.h"

namespace {

using plat::GameObject;
using ui_test::TableUiTest;
using Mode = FIGHT_SCENE_MODE;

constexpr int kRank = static_cast<int>(Mode::FIGHT_MODE_RANK);
constexpr int kMatch = static_cast<int>(Mode::FIGHT_MODE_MATCH);

std::string TextOn(GameObject* go) {
  if (!go) return "<none>";
  auto* t = go->GetComponentInChildren<plat::Text>(true);
  return t ? t->text : "<no text>";
}

class ResultTest : public TableUiTest {
 public:
  // A puzzle of one move: Red's rook b8-b10 mates (the other rook holds rank 9).
  void OpenMateInOne() {
    DefineData::LEVELNUM = 1;
    Open(static_cast<int>(Mode::FIGHT_MODE_CanJu), [] {
      auto list = std::make_unique<JsonManager::ChallengeList>();
      TagChallengeView puzzle;
      puzzle.id = 1;
      puzzle.m_Fen = "4k4/R8/1R7/9/9/9/9/9/9/3K5 w";
      list->push_back(puzzle);
      JsonManager::Ins()->m_tagChaView = std::move(list);
    });
    Wait(0.1);
  }

  GameObject* Panel(const char* name) { return Find(name); }

  // The table's game decided now, the player winning or not, as the adjudication decides a mate,
  // and routed to its panel as the mate animation routes it.
  void DecideByMate(bool playerWins) {
    const bool redWins = playerWins == (pad->m_nMyColor == 0);
    game_end::Finish(redWins ? 1 : 3, data::GameEnding::Mate, "测试");
    if (RankedOrMatched()) {
      ui->RunAnimation(static_cast<int>(playerWins ? enumAniIndex::Win : enumAniIndex::Loss));
    } else {
      ui->RunAnimation(static_cast<int>(redWins ? enumAniIndex::RedWin : enumAniIndex::BlackWin));
    }
  }
  static bool RankedOrMatched() {
    return DefineData::FIGHTINGSCENENUM == kRank || DefineData::FIGHTINGSCENENUM == kMatch;
  }

  // A matched game whose search for an opponent ends at `randtimes` on the countdown (50 to 60):
  // the layer's random source is seeded until the matchmaking panel draws that time.
  GameMatchPanel* OpenMatchFoundAt(int randtimes) {
    for (uint64_t seed = 1; seed < 400; ++seed) {
      plat::Random::InitState(seed);
      Open(kMatch);
      GameObject* go = Find("GameMatchPanel");
      if (!go) break;
      GameMatchPanel* panel = go->GetComponent<GameMatchPanel>();
      if (panel->Randtimes == static_cast<float>(randtimes)) return panel;
    }
    ADD_FAILURE() << "no seed gave a search ending at " << randtimes;
    return nullptr;
  }
};

TEST_F(ResultTest, MateShowsTheMateAnimationThenTheResultThenThePanelHalfASecondLater) {
  OpenMateInOne();
  ASSERT_TRUE(WaitIdle());
  DefineData::GetGold = 100;
  TapMove("b8", "b10");
  ASSERT_TRUE(pad->GetGameover()) << "mate ends the game at once";
  EXPECT_EQ(DefineData::whoWin, static_cast<int>(enumAniIndex::RedWin));
  // The finished game is in the games table at once, before any effect or panel.
  const auto kept = KeptGames();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].mode, static_cast<int>(Mode::FIGHT_MODE_CanJu));
  EXPECT_EQ(kept[0].result, 1);
  EXPECT_EQ(kept[0].ending, data::GameEnding::Mate);
  EXPECT_EQ(kept[0].reason, "红方将死黑方，红方胜");
  EXPECT_EQ(kept[0].startFen, "4k4/R8/1R7/9/9/9/9/9/9/3K5 w");
  EXPECT_EQ(kept[0].moves, "b8b10");
  EXPECT_EQ(kept[0].red, "玩家");
  EXPECT_EQ(kept[0].black, "残局第1关");
  EXPECT_EQ(kept[0].playerSide, 0);
  EXPECT_EQ(kept[0].playerClock, -1) << "a puzzle has no clocks";
  ASSERT_NE(game_end::Finished(), nullptr);
  EXPECT_EQ(game_end::Finished()->id, kept[0].id) << "the panels are handed the kept game";
  ASSERT_NE(Find("juesha(Clone)"), nullptr) << "the mate animation plays";
  EXPECT_EQ(Panel("WinOrLoss(Clone)"), nullptr);

  // The mate clip plays to its end; only then is the result routed.
  double t = 0;
  while (Find("juesha(Clone)") && t < 5) {
    EXPECT_EQ(ui->IsWinLoss, 0) << "no result before the mate animation has ended";
    app.Frame();
    t += 1.0 / 60;
  }
  ASSERT_EQ(Find("juesha(Clone)"), nullptr);
  EXPECT_GT(t, 1.4) << "the clip lasts its full length";
  EXPECT_EQ(ui->IsWinLoss, static_cast<int>(enumAniIndex::RedWin));
  EXPECT_TRUE(Logged("销毁动画"));

  Wait(0.45);
  EXPECT_EQ(Panel("WinOrLoss(Clone)"), nullptr) << "the panel waits 0.5 s";
  Wait(0.2);
  GameObject* panel = Panel("WinOrLoss(Clone)");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(DefineData::PadImage.empty()) << "the board picture is taken for the panel";
  auto picture = plat::LoadPicture(DefineData::PadImage);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 520) << "the board's rectangle on a 540-wide screen";
  EXPECT_EQ(picture->height, 576);

  // 0.1 s later the panel shows the puzzle as solved and pays its first-time reward.
  Wait(0.15);
  WinOrLoss* result = panel->GetComponent<WinOrLoss>();
  EXPECT_EQ(result->PadImageTitle->sprite, "Result/redwin");
  EXPECT_TRUE(result->NextBtn->activeSelf());
  EXPECT_EQ(result->NextBtn->name, "Next");
  EXPECT_EQ(TextOn(result->NextBtn.get()), "下一关");
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), 110);
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), 1);
  EXPECT_EQ(static_cast<int>(DefineData::GetPropTips), 1);
  EXPECT_EQ(plat::PlayerPrefs::GetInt("CanJuLevelValue0", 0), 2);
  EXPECT_EQ(DefineData::LEVELNUM, 2);
  EXPECT_EQ(DefineData::CanjuTextstr, "2");
  EXPECT_EQ(KeptGames().size(), 1u) << "kept once, when it was decided";
}

TEST_F(ResultTest, ASolvedPuzzleSolvedBeforePaysNothingButOffersNext) {
  OpenMateInOne();
  (*JsonManager::Ins()->m_tagChaView)[0].m_bIsOK = true;
  ASSERT_TRUE(WaitIdle());
  DefineData::GetGold = 100;
  TapMove("b8", "b10");
  Wait(3.0);
  GameObject* panel = Panel("WinOrLoss(Clone)");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetComponent<WinOrLoss>()->NextBtn->name, "Next");
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), 100);
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), 0);
}

// ---- ranked and matched results ----

// How a ranked game ends in the cases below.
enum class End { Won, Lost, Resigned, OutOfTime };

struct RankCase {
  const char* what;
  float scoreBefore;
  End end;
  int piecesLeftOfTheOtherSide;  // computer's on a win, player's otherwise
  int goldGained;
  const char* change;
  const char* scoreText;
  float scoreAfter;
  const char* danStored;
  int expGained;
};

class RankResultTest : public ResultTest, public testing::WithParamInterface<RankCase> {};

TEST_P(RankResultTest, BooksScoreDanGoldAndExperience) {
  const RankCase& c = GetParam();
  DefineData::GetPlayerScore = c.scoreBefore;
  DefineData::GetGold = 1000;
  DefineData::GetPlayerExp = 0;
  Open(kRank);
  ASSERT_TRUE(WaitIdle());  // the computer's opening when it has red
  DefineData* data = DefineData::Ins();

  // Leave the wanted number of pieces: the player's side is the one the player moves.
  const bool playerRed = pad->m_nMyColor == 0;
  const bool won = c.end == End::Won;
  const char* colour = (won == playerRed) ? "black" : "red";
  auto pieces = GameObject::FindGameObjectsWithTag(colour);
  ASSERT_EQ(pieces.size(), 16u);
  for (int i = c.piecesLeftOfTheOtherSide; i < 16; ++i)
    pieces[static_cast<size_t>(i)]->SetActive(false);

  switch (c.end) {
    case End::Won:
    case End::Lost:
      DecideByMate(won);
      break;
    case End::Resigned:
      Tap("renshu");
      ASSERT_TRUE(ui->Tips_UI);
      Tap("BtnSure");
      EXPECT_FALSE(ui->Tips_UI);
      break;
    case End::OutOfTime:
      data->RankBeginingGame = true;  // the player's clock runs down
      ASSERT_TRUE(WaitUntil([this] { return pad->GetGameover(); }));
      break;
  }
  EXPECT_TRUE(pad->GetGameover());
  Wait(0.45);
  EXPECT_EQ(Find("NewWinOrLose"), nullptr);
  Wait(0.1);
  GameObject* go = Find("NewWinOrLose");
  ASSERT_NE(go, nullptr);
  NewWinOrlose* panel = go->GetComponent<NewWinOrlose>();

  EXPECT_EQ(static_cast<int>(DefineData::GetGold), 1000 + c.goldGained);
  EXPECT_EQ(panel->PlayerCoinNumtext->text, std::to_string(c.goldGained));
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerExp), c.expGained);
  EXPECT_EQ(panel->palyerScoreten->text, c.change);
  EXPECT_EQ(panel->m_SliderText->text, c.scoreText);
  EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerScore), c.scoreAfter);
  EXPECT_EQ(DefineData::GetPlayerRankDan.Get(), c.danStored);
  EXPECT_TRUE(panel->PlayerDanObj->activeSelf());
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankNum), 1) << "decided, so played";
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankWin), won ? 1 : 0);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankLose), won ? 0 : 1);
  EXPECT_FALSE(data->RankBeginingGame);
  const auto kept = KeptGames();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].PlayerWon(), won);
}

INSTANTIATE_TEST_SUITE_P(
    Ranked, RankResultTest,
    testing::Values(
        RankCase{"LossAtZeroStaysZero", 0, End::Lost, 12, 160, "-10", "0/20", 0, "业余三级", 80},
        RankCase{"WinCrossingTheBoundKeepsTheOldDan", 15, End::Won, 7, 270, "+10", "25/20", 25,
                 "业余三级", 200},
        RankCase{"WinAtTheSecondDan", 25, End::Won, 16, 360, "+10", "35/50", 35, "业余二级", 200},
        RankCase{"WinAtTheTopOfMaster", 2990, End::Won, 16, 360, "+30", "3020/3000", 3020, "大师",
                 200},
        RankCase{"ResignationPaysNothingAndCosts", 25, End::Resigned, 16, 0, "-10", "15/50", 15,
                 "业余二级", 0},
        // Letting the clock run out must not pay where resigning does not.
        RankCase{"LossOnTimePaysNothingAndCosts", 25, End::OutOfTime, 12, 0, "-10", "15/50", 15,
                 "业余二级", 0}),
    [](const testing::TestParamInfo<RankCase>& info) { return std::string(info.param.what); });

// A matched game lost on time books what a resigned one books: a loss, no gold, no experience.
TEST_F(ResultTest, MatchedGameLostOnTimePaysNothing) {
  DefineData::GetGold = 1000;
  DefineData::GetPlayerExp = 0;
  Open(kMatch);
  ASSERT_TRUE(WaitUntil([] { return DefineData::Ins()->MatchBeginingGame; }));
  ASSERT_TRUE(WaitUntil([this] { return pad->GetGameover(); }, 120));
  Wait(0.6);
  GameObject* go = Find("NewWinOrLose");
  ASSERT_NE(go, nullptr);
  NewWinOrlose* panel = go->GetComponent<NewWinOrlose>();
  EXPECT_EQ(panel->PlayerCoinNumtext->text, "0");
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), 1000);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerExp), 0);
  EXPECT_EQ(panel->m_ExpText2->text, "+0");
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerMatchLose), 1);
  const auto kept = KeptGames();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].ending, data::GameEnding::OutOfTime);
  EXPECT_TRUE(kept[0].PlayerLost());
}

TEST_F(ResultTest, RankedPanelRevealsItsLinesOnSchedule) {
  Open(kRank);
  ASSERT_TRUE(WaitIdle());
  DefineData::BattleTimes = 75;
  ui->RunAnimation(static_cast<int>(enumAniIndex::Loss));
  Wait(0.55);
  NewWinOrlose* panel = Find("NewWinOrLose")->GetComponent<NewWinOrlose>();
  Wait(1.2);  // 1.2 s after the panel started
  EXPECT_FALSE(panel->SHelli4->activeSelf());
  Wait(0.15);
  EXPECT_TRUE(panel->SHelli4->activeSelf());
  EXPECT_TRUE(panel->GongxiText->gameObject()->activeSelf());
  EXPECT_FALSE(panel->CloseBtnImage->activeSelf());
  Wait(0.2);
  EXPECT_TRUE(panel->CloseBtnImage->activeSelf());
  EXPECT_EQ(panel->BattleTimesText->text, "对局时长");
  EXPECT_EQ(TextOn(panel->BattleTimesText->transform()->Find("Value")->gameObject()), "00:01:15");
  EXPECT_FALSE(panel->ComputerLastPicesText->gameObject()->activeSelf());
  Wait(0.6);
  EXPECT_EQ(panel->ComputerLastPicesText->text, "对手剩余棋子");
  EXPECT_EQ(TextOn(panel->ComputerLastPicesText->transform()->Find("Value")->gameObject()), "16");
  EXPECT_EQ(panel->m_ExpText2->text, "+80");
}

// On a phone's screen and a tall one: the four values stand in one column, right of the longest
// label, and the 复盘 button and the invitation to tap are apart, both under the numbers panel.
TEST_F(ResultTest, RankedPanelLinesUpItsValuesAndKeepsItsButtonsApart) {
  for (plat::Vec2 size : {plat::Vec2{540, 960}, plat::Vec2{540, 1170}}) {
    SCOPED_TRACE(size.y);
    app.SetScreenSize(size);
    Open(kRank);
    ASSERT_TRUE(WaitIdle());
    DecideByMate(false);
    Wait(3);
    NewWinOrlose* panel = Find("NewWinOrLose")->GetComponent<NewWinOrlose>();
    const plat::Rect longest = panel->ComputerLastPicesText->transform()->ScreenRect();
    float labelEnd = 0;
    for (plat::Text* line :
         {panel->BattleTimesText.get(), panel->PlayerRoundText.get(),
          panel->PlayerLastPieceText.get(), panel->ComputerLastPicesText.get()}) {
      const plat::Rect value = line->transform()->Find("Value")->ScreenRect();
      EXPECT_EQ(value.x, longest.x + 160) << line->text;
      labelEnd = std::max(labelEnd, line->transform()->ScreenRect().x + line->PreferredSize().x);
    }
    EXPECT_LT(labelEnd, longest.x + 160) << "the longest label ends before the values";
    const plat::Rect review = panel->ReviewBtn->transform()->ScreenRect();
    const plat::Rect invite = panel->OnClickText->transform()->ScreenRect();
    const plat::Rect numbers = panel->SHelli4->transform()->ScreenRect();
    EXPECT_GE(review.y, numbers.y + numbers.h) << "复盘 under the numbers";
    EXPECT_GE(invite.y, review.y + review.h) << "the invitation under 复盘, clear of it";
    EXPECT_LE(invite.y + invite.h, size.y) << "and on the screen";
  }
}

TEST_F(ResultTest, MatchedGameCountsItsNumberAndWins) {
  DefineData::MatchNums = 4;
  Open(kMatch);
  ASSERT_TRUE(WaitUntil([] { return DefineData::Ins()->MatchBeginingGame; }));
  ASSERT_TRUE(WaitIdle());
  DefineData* data = DefineData::Ins();
  const int side = pad->SideToMove();
  data->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(side)] = true;
  ui->RunAnimation(static_cast<int>(enumAniIndex::Win));
  Wait(0.6);
  ASSERT_NE(Find("NewWinOrLose"), nullptr);
  EXPECT_EQ(static_cast<int>(DefineData::MatchNums), 5);
  EXPECT_TRUE(Logged("匹配局数数增加为5局"));
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerMatchWin), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerMatchWinRate), 100);
  EXPECT_FALSE(Find("PlayerDanObj")) << "the dan block belongs to ranked games";
}

TEST_F(ResultTest, MatchedGameBeginsOnceTheOpponentIsFound) {
  DefineData::GetPlayerName = std::string("棋友1688");
  GameMatchPanel* panel = OpenMatchFoundAt(55);
  ASSERT_NE(panel, nullptr) << "the table opens the matchmaking panel";
  DefineData* data = DefineData::Ins();
  EXPECT_FALSE(panel->IsStart) << "still searching";
  EXPECT_EQ(panel->PlayerNameText->text, "棋友1688");
  EXPECT_EQ(panel->ComputerNameText->text, "...");
  EXPECT_EQ(panel->ComputerHeadImage->sprite, "Head/computerHead");
  EXPECT_EQ(panel->StartTimes->text, "00:59");
  EXPECT_FALSE(data->MatchBeginingGame) << "no game while the search runs";

  // The search ends at Randtimes on the countdown; the opponent shows and the doors open.
  const double found = 60 - panel->Randtimes;
  Wait(found - 0.1);
  EXPECT_FALSE(panel->IsStart);
  EXPECT_TRUE(panel->Cannel->activeSelf());
  Wait(0.2);
  EXPECT_TRUE(panel->IsStart);
  EXPECT_TRUE(Logged("匹配成功用时 " + std::to_string(static_cast<int>(panel->Randtimes))));
  EXPECT_EQ(panel->ComputerNameText->text, DefineData::s_romedUserid);
  EXPECT_EQ(panel->ComputerHeadImage->sprite, data->GetSomeOneHeadImage());
  EXPECT_FALSE(panel->Cannel->activeSelf());
  EXPECT_FALSE(panel->StartTimes->gameObject()->activeSelf());
  EXPECT_FALSE(data->MatchBeginingGame) << "the game begins when the doors are open";
  ASSERT_TRUE(WaitUntil([&] { return data->MatchBeginingGame; }));
  EXPECT_EQ(Find("GameMatchPanel"), nullptr) << "and the matchmaking panel has gone";

  if (data->m_tagOfflineSetting.m_bIsAI[0]) {
    ASSERT_TRUE(WaitUntil([this] { return pad->HistoryCount() == 2 && Idle(); }))
        << "the computer has red and opens";
  }
  ASSERT_TRUE(WaitIdle());
  GameObject* mine = ui->HeadPanelPlayerObj1->transform()->Find("text_1")->gameObject();
  const int before = std::stoi(TextOn(mine));
  Wait(2.05);
  const int after = std::stoi(TextOn(mine));
  // Whole seconds tick on; the second in progress at the hand-over may end early.
  EXPECT_GE(before - after, 2) << "the player's clock runs";
  EXPECT_LE(before - after, 3);
}

TEST_F(ResultTest, MatchedOpponentFoundInTheFirstFrameStillOpensTheDoors) {
  // A search that ends at 60 on the countdown finds the opponent in the panel's first frame,
  // before the animation has had its own start.
  GameMatchPanel* panel = OpenMatchFoundAt(60);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsStart) << "found in the first frame";
  DefineData* data = DefineData::Ins();
  ASSERT_TRUE(WaitUntil([&] { return data->MatchBeginingGame; }, 5))
      << "the doors open and the game begins";
  EXPECT_EQ(Find("GameMatchPanel"), nullptr);
  ASSERT_TRUE(WaitIdle());
}

TEST_F(ResultTest, CancellingTheMatchmakingLeadsBackWithoutAGame) {
  static bool menuLoaded;  // the registration outlives the test
  menuLoaded = false;
  plat::SceneManager::Register("Scenes/MenuScene", [](plat::Scene&) { menuLoaded = true; });
  const int matchNums = DefineData::MatchNums;
  GameMatchPanel* panel = OpenMatchFoundAt(52);
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->IsStart);
  Tap(panel->Cannel.get());
  Wait(0.7);
  EXPECT_TRUE(menuLoaded) << "the table fades out to the menu";
  EXPECT_FALSE(DefineData::Ins() && DefineData::Ins()->MatchBeginingGame);
  EXPECT_EQ(static_cast<int>(DefineData::MatchNums), matchNums) << "no matched game was played";
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerMatchNum), 0) << "nor counted";
  EXPECT_TRUE(KeptGames().empty());
}

TEST_F(ResultTest, RankedDrawUsesTheOlderPanelAndKeepsTheScore) {
  // A draw reached by the player's own move counts as a win without points; one reached by the
  // computer's move shows a loss and counts nothing.
  struct DrawCase {
    bool playerMovedLast;
    const char* title;
    int wins;
  };
  for (const DrawCase& c : {DrawCase{true, "Result/win", 1}, DrawCase{false, "Result/lose", 0}}) {
    SCOPED_TRACE(c.title);
    DefineData::GetPlayerScore = 40;
    DefineData::GetPlayerRankWin = 0;
    DefineData::GetPlayerRankLose = 0;
    DefineData::GetPlayerRankDan = std::string("?");
    Open(kRank);
    ASSERT_TRUE(WaitIdle());
    DefineData* data = DefineData::Ins();
    const int side = pad->SideToMove();
    data->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(side)] = c.playerMovedLast;
    data->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(1 - side)] = !c.playerMovedLast;
    ui->RunAnimation(static_cast<int>(enumAniIndex::Allwin));
    Wait(0.7);
    EXPECT_EQ(Find("NewWinOrLose"), nullptr);
    GameObject* go = Find("WinOrLoss(Clone)");
    ASSERT_NE(go, nullptr);
    WinOrLoss* panel = go->GetComponent<WinOrLoss>();
    EXPECT_EQ(panel->PadImageTitle->sprite, c.title);
    EXPECT_FALSE(panel->NextBtn->activeSelf());
    EXPECT_EQ(TextOn(panel->BackBtn.get()), "离开");
    EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerScore), 40);
    EXPECT_EQ(DefineData::GetPlayerRankDan.Get(), "业余二级") << "the dan of the kept score";
    EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankWin), c.wins);
    EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankLose), 0);
  }
}

// ---- the ranked clock and resignation ----

TEST_F(ResultTest, RankedClockGivesSixtySecondsAMoveAndLosesAtZero) {
  Open(kRank);
  ASSERT_TRUE(WaitIdle());  // when the computer has red it has made its opening move
  DefineData::Ins()->RankBeginingGame = true;
  GameObject* mine = ui->HeadPanelPlayerObj1->transform()->Find("text_1")->gameObject();
  GameObject* theirs = ui->HeadPanelPlayerObj2->transform()->Find("text_1")->gameObject();
  Wait(10.05);
  EXPECT_EQ(TextOn(mine), "50秒");
  EXPECT_EQ(TextOn(theirs), "60秒") << "the opponent's clock rests on the player's turn";
  Wait(49);
  EXPECT_FALSE(pad->GetGameover());
  Wait(1.0);
  EXPECT_TRUE(pad->GetGameover());
  EXPECT_EQ(ui->Player1CoungDowntime, 0);
  EXPECT_TRUE(Logged(pad->m_nMyColor == 0 ? "超时 红输" : "超时 黑输"));
  EXPECT_FALSE(DefineData::Ins()->RankBeginingGame);
  // Kept at the moment the clock ran out, with the clocks as they stood.
  auto kept = KeptGames();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].ending, data::GameEnding::OutOfTime);
  EXPECT_TRUE(kept[0].PlayerLost());
  EXPECT_EQ(kept[0].playerClock, 0);
  EXPECT_EQ(kept[0].opponentClock, 60);
  EXPECT_EQ(kept[0].mode, kRank);
  // The made-up opponent, as the table presented it.
  const bool playerRed = pad->m_nMyColor == 0;
  EXPECT_EQ(playerRed ? kept[0].red : kept[0].black, "玩家");
  EXPECT_EQ(playerRed ? kept[0].black : kept[0].red,
            DefineData::s_romedUserid.empty() ? "对手" : DefineData::s_romedUserid);
  Wait(0.6);
  ASSERT_NE(Find("NewWinOrLose"), nullptr);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankLose), 1);
}

TEST_F(ResultTest, RankedOpponentOutOfTimeLosesTheGame) {
  Open(kRank);
  ASSERT_TRUE(WaitIdle());
  DefineData* data = DefineData::Ins();
  // The side to move is marked as the computer's and nobody moves: the opponent's clock runs.
  const int side = pad->SideToMove();
  data->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(side)] = true;
  data->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(1 - side)] = false;
  data->RankBeginingGame = true;
  GameObject* mine = ui->HeadPanelPlayerObj1->transform()->Find("text_1")->gameObject();
  GameObject* theirs = ui->HeadPanelPlayerObj2->transform()->Find("text_1")->gameObject();
  Wait(59.05);
  EXPECT_EQ(TextOn(theirs), "1秒");
  EXPECT_EQ(TextOn(mine), "60秒");
  EXPECT_FALSE(pad->GetGameover());
  Wait(1.0);
  EXPECT_TRUE(pad->GetGameover());
  EXPECT_TRUE(Logged(pad->m_nMyColor == 0 ? "超时 黑输" : "超时 红输"));
  Wait(0.6);
  ASSERT_NE(Find("NewWinOrLose"), nullptr);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankWin), 1);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankLose), 0);
}

TEST_F(ResultTest, ClosingTheResignDialogGoesOn) {
  Open(kRank);
  ASSERT_TRUE(WaitIdle());
  Tap("renshu");
  EXPECT_TRUE(ui->Tips_UI);
  EXPECT_TRUE(Logged("认输"));
  EXPECT_EQ(TextOn(Find("Textstr")), "你确定要认输吗？");
  Tap("BtnCancel");
  Wait(0.1);
  EXPECT_FALSE(ui->Tips_UI);
  EXPECT_EQ(Find("Tips(Clone)"), nullptr);
  EXPECT_FALSE(pad->GetGameover());
  EXPECT_EQ(game_end::Finished(), nullptr) << "nothing decided";
  EXPECT_TRUE(KeptGames().empty());
}

// The clock runs out while the resign question is open: the game is lost on time, and a yes given
// then decides nothing more (no second result, no second game kept).
TEST_F(ResultTest, AYesToResignAfterTheClockRanOutDecidesNothingMore) {
  Open(kRank);
  ASSERT_TRUE(WaitIdle());
  DefineData::Ins()->RankBeginingGame = true;
  Tap("renshu");
  ASSERT_TRUE(WaitUntil([this] { return pad->GetGameover(); }));
  Tap("BtnSure");
  EXPECT_EQ(Find("Tips(Clone)"), nullptr) << "the question closes";
  EXPECT_FALSE(ui->Tips_UI);
  Wait(1);
  int panels = 0;
  for (int i = 0; i < ui->PublicPanelObj->childCount(); ++i)
    if (ui->PublicPanelObj->child(i)->GetComponent<NewWinOrlose>()) ++panels;
  EXPECT_EQ(panels, 1);
  const auto kept = KeptGames();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].ending, data::GameEnding::OutOfTime);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankLose), 1);
}

// The computer's search, held by the test after its first depth until the test lets it go on.
std::atomic<bool> g_searchMayGoOn{true};
void HoldTheSearch(void*, const xq::IterationInfo&) {
  while (!g_searchMayGoOn.load() && !xq::Chalgorithm::StopRequested())  // as a search would stop
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A resignation while the computer thinks, or while its reply is held for the player to see,
// ends the game: what the computer found is never played, sounded or announced.
TEST_F(ResultTest, ResigningWhileTheComputerThinksDropsItsReply) {
  struct LetItGoOnAtTheEnd {
    ~LetItGoOnAtTheEnd() { g_searchMayGoOn = true; }
  } letGo;  // a failed check must not leave the worker held for the fixture to join
  int losses = 0;
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "the reply is held" : "the computer is still searching");
    plat::PlayerPrefs::SetInt("AILevel", 2);
    Open(kRank);
    ASSERT_TRUE(WaitIdle());  // the computer's opening when it has red
    DefineData::Ins()->RankBeginingGame = true;
    g_searchMayGoOn = held;
    xq::Chalgorithm::SetIterationObserver(&HoldTheSearch, nullptr);
    app.time().dispatch().expectWaitLimit = 0;  // the frames go on while it searches
    if (pad->m_nMyColor == 0)
      TapMove("h3", "e3");
    else
      TapMove("h8", "e8");
    const int history = ui_test::Dll().GET_m_nHistory();
    const std::string position = ui_test::Dll().ToFEN();
    Wait(0.7);
    ASSERT_TRUE(pad->m_bIsTiping()) << "the computer was asked";
    if (held) {
      ASSERT_TRUE(WaitUntil([this] { return !pad->IsSearching(); }));
      Wait(0.5);
      ASSERT_EQ(ui_test::Dll().GET_m_nHistory(), history) << "the reply is still held";
    } else {
      ASSERT_TRUE(pad->IsSearching());
    }
    log.Clear();
    Tap("renshu");
    Tap("BtnSure");
    ASSERT_TRUE(pad->GetGameover());
    // Kept at once, whatever the search is doing: the game on the board, without the reply.
    EXPECT_FALSE(pad->IsSearching()) << "the dropped search is stopped and cleared at once";
    const auto kept = KeptGames();
    ASSERT_EQ(static_cast<int>(kept.size()), losses + 1);
    EXPECT_EQ(kept[0].ending, data::GameEnding::Resigned);
    EXPECT_TRUE(kept[0].PlayerLost());
    EXPECT_EQ(kept[0].reason, pad->m_nMyColor == 0 ? "红方认输，黑方胜" : "黑方认输，红方胜");
    const std::string mine = pad->m_nMyColor == 0 ? "h3e3" : "h8e8";
    EXPECT_EQ(kept[0].moves.size() - kept[0].moves.rfind(mine), mine.size())
        << "the player's move is the last one kept: " << kept[0].moves;
    EXPECT_EQ(kept[0].playerClock, 60) << "the player moved in time";
    g_searchMayGoOn = true;
    ASSERT_TRUE(WaitUntil([this] { return !pad->IsSearching(); }));
    Wait(2);
    EXPECT_EQ(ui_test::Dll().GET_m_nHistory(), history) << "no move after the resignation";
    EXPECT_EQ(ui_test::Dll().ToFEN(), position);
    EXPECT_FALSE(Logged("GetResult =")) << "the reply was played";
    EXPECT_FALSE(Logged("AI 将了嘿~"));
    EXPECT_TRUE(Idle()) << "no flag left set for the dropped reply";
    EXPECT_NE(Find("NewWinOrLose"), nullptr);
    EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankLose), ++losses);
    xq::Chalgorithm::SetIterationObserver(nullptr, nullptr);
  }
}

// ---- games against the computer: the older panel's booking ----

// A game counts once its first move is made, whatever set it up (the level menu's start after
// "Again", a restart): one won and two restarted before a move is a win rate of 100 %, and the
// computer's opening move counts the game it opens.
TEST_F(ResultTest, AGameCountsOnceItsFirstMoveIsMade) {
  auto games = [] { return static_cast<int>(DefineData::GetPlayerbattleAINum); };
  Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiAI));
  Tap("OnClickStart");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(games(), 0) << "no move yet";
  TapMove("h3", "e3");
  EXPECT_EQ(games(), 1) << "the player's first move";
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(games(), 1) << "counted once";
  DecideByMate(true);
  Wait(0.7);
  GameObject* go = Find("WinOrLoss(Clone)");
  ASSERT_NE(go, nullptr);

  // "Again" and a new game, restarted twice before anything is moved.
  Tap(go->GetComponent<WinOrLoss>()->NextBtn.get());
  Tap("OnClickStart");
  ASSERT_TRUE(WaitIdle());
  for (int i = 0; i < 2; ++i) {
    Tap("restart");
    Tap("BtnSure");
    ASSERT_TRUE(WaitIdle());
  }
  EXPECT_EQ(games(), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerBattleAIWinRate), 100);

  // With Black the computer opens, and its move counts the game.
  DefineData::mColor = 0;
  pad->Restart();
  ASSERT_TRUE(WaitUntil([this] { return pad->HistoryCount() == 2 && Idle(); }));
  EXPECT_EQ(games(), 2);
}

// A ranked game given up before any move is still counted: the booked results never outnumber
// the games.
TEST_F(ResultTest, AGameDecidedBeforeAnyMoveIsCounted) {
  Open(kRank);
  ASSERT_TRUE(WaitIdle());
  const int before = DefineData::GetPlayerRankNum;
  if (pad->HistoryCount() == 1) {
    EXPECT_EQ(before, 0) << "the player has red and has not moved";
  }
  Tap("renshu");
  Tap("BtnSure");
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankNum), 1);
  Wait(0.6);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankLose), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerRankWinRate), 0);
}

TEST_F(ResultTest, MatingTheComputerBooksTheWinAndOffersAnotherGame) {
  Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiAI));
  Tap("OnClickStart");
  ASSERT_TRUE(WaitIdle());
  // The game has come down to two rooks against the bare general.
  pad->ClearChess();
  ui_test::Dll().SetCanJuDataFen("4k4/R8/1R7/9/9/9/9/9/9/3K5 w");
  pad->GoToCDrawChess();
  Wait(0.5);
  TapMove("b8", "b10");
  ASSERT_TRUE(pad->GetGameover());
  EXPECT_FALSE(pad->m_bIsAiResponseMove()) << "the computer does not answer a mate";
  ASSERT_TRUE(WaitUntil([this] { return Find("WinOrLoss(Clone)") != nullptr; }, 10));
  Wait(0.2);
  WinOrLoss* panel = Find("WinOrLoss(Clone)")->GetComponent<WinOrLoss>();
  EXPECT_EQ(panel->PadImageTitle->sprite, "Result/redwin");
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerBattleAIWin), 1);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerbattleAINum), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerBattleAIWinRate), 100);
  EXPECT_EQ(DefineData::Battleround, 1) << "the player's mating move is counted";

  Tap(panel->NextBtn.get());
  ASSERT_TRUE(ui->AILevelPanel->activeSelf());
  Tap("OnClickStart");
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(pad->GetGameover());
  EXPECT_EQ(pad->HistoryCount(), 1) << "a new game from the opening";
  EXPECT_EQ(ui_test::Dll().ucpcSquares(ui_test::Sq("b3")), 13);
}

TEST_F(ResultTest, AIGameBooksTheFinishedGamesResult) {
  for (bool playerWon : {true, false}) {
    SCOPED_TRACE(playerWon ? "won" : "lost");
    DefineData::GetPlayerbattleAINum = 0;
    DefineData::GetPlayerBattleAIWin = 0;
    DefineData::GetPlayerBattleAILose = 0;
    Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiAI));
    Tap("OnClickStart");
    ASSERT_TRUE(WaitIdle());
    // Red (the player) has won or lost, whoever is to move.
    game_end::Finish(playerWon ? 1 : 3, data::GameEnding::Mate, "测试");
    ui->RunAnimation(static_cast<int>(playerWon ? enumAniIndex::RedWin : enumAniIndex::BlackWin));
    Wait(0.7);
    GameObject* go = Find("WinOrLoss(Clone)");
    ASSERT_NE(go, nullptr);
    WinOrLoss* panel = go->GetComponent<WinOrLoss>();
    EXPECT_EQ(panel->PadImageTitle->sprite, playerWon ? "Result/redwin" : "Result/blackwin");
    EXPECT_EQ(panel->NextBtn->name, "Again");
    EXPECT_EQ(TextOn(panel->NextBtn.get()), "再来一局");
    ASSERT_FALSE(KeptGames().empty());
    EXPECT_EQ(KeptGames()[0].black, "电脑（初级）") << "the computer and its level";
    EXPECT_EQ(static_cast<int>(DefineData::GetPlayerBattleAIWin), playerWon ? 1 : 0);
    EXPECT_EQ(static_cast<int>(DefineData::GetPlayerBattleAILose), playerWon ? 0 : 1);
    EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerBattleAIWinRate), playerWon ? 100 : 0);

    // "Again" opens the level menu for the next game.
    Tap(panel->NextBtn.get());
    Wait(0.1);
    EXPECT_EQ(Find("WinOrLoss(Clone)"), nullptr);
    EXPECT_TRUE(ui->AILevelPanel->activeSelf());
    EXPECT_FALSE(pad->GetGameover());
  }
}

}  // namespace
