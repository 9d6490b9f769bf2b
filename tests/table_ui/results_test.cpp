// Results: the mate animation and the panels that follow it, the booking of ranked and matched
// games (score, dan, gold, experience, statistics), the older panel's booking of games against
// the computer and of solved puzzles, the ranked clocks and resignation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "data/json_manager.h"
#include "platform/services/system.h"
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
};

TEST_F(ResultTest, MateShowsTheMateAnimationThenTheResultThenThePanelHalfASecondLater) {
  OpenMateInOne();
  ASSERT_TRUE(WaitIdle());
  DefineData::GetGold = 100;
  TapMove("b8", "b10");
  ASSERT_TRUE(pad->GetGameover()) << "mate ends the game at once";
  EXPECT_EQ(DefineData::whoWin, static_cast<int>(enumAniIndex::RedWin));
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

struct RankCase {
  const char* what;
  float scoreBefore;
  bool playerWins;
  bool resigned;
  int piecesLeftOfTheOtherSide;  // computer's on a win, player's on a loss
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
  ASSERT_TRUE(WaitIdle());
  DefineData* data = DefineData::Ins();

  // Leave the wanted number of pieces: the player's side is the one the player moves.
  const bool playerRed = pad->m_nMyColor == 0;
  const bool countComputer = c.playerWins && !c.resigned;
  const char* colour = (countComputer == playerRed) ? "black" : "red";
  auto pieces = GameObject::FindGameObjectsWithTag(colour);
  ASSERT_EQ(pieces.size(), 16u);
  for (int i = c.piecesLeftOfTheOtherSide; i < 16; ++i)
    pieces[static_cast<size_t>(i)]->SetActive(false);
  // The winner is the side that made the last move: the computer is to move after a win.
  const int side = pad->SideToMove();
  data->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(side)] = c.playerWins;
  data->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(1 - side)] = !c.playerWins;

  if (c.resigned) {
    Tap("renshu");
    ASSERT_TRUE(ui->Tips_UI);
    Tap("BtnSure");
    EXPECT_FALSE(ui->Tips_UI);
  } else {
    ui->RunAnimation(static_cast<int>(c.playerWins ? enumAniIndex::Win : enumAniIndex::Loss));
  }
  EXPECT_TRUE(pad->GetGameover());
  Wait(0.45);
  EXPECT_EQ(Find("NewWinOrLose"), nullptr);
  Wait(0.1);
  GameObject* go = Find("NewWinOrLose");
  ASSERT_NE(go, nullptr);
  NewWinOrlose* panel = go->GetComponent<NewWinOrlose>();

  EXPECT_FALSE(DefineData::Palyer_lose) << "the panel consumes the resignation";
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), 1000 + c.goldGained);
  EXPECT_EQ(panel->PlayerCoinNumtext->text, std::to_string(c.goldGained));
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerExp), c.expGained);
  EXPECT_EQ(panel->palyerScoreten->text, c.change);
  EXPECT_EQ(panel->m_SliderText->text, c.scoreText);
  EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerScore), c.scoreAfter);
  EXPECT_EQ(DefineData::GetPlayerRankDan.Get(), c.danStored);
  EXPECT_TRUE(panel->PlayerDanObj->activeSelf());
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankNum), 1);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankWin), c.playerWins && !c.resigned ? 1 : 0);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankLose), c.playerWins && !c.resigned ? 0 : 1);
  EXPECT_FALSE(data->RankBeginingGame);
}

INSTANTIATE_TEST_SUITE_P(
    Ranked, RankResultTest,
    testing::Values(RankCase{"LossAtZeroStaysZero", 0, false, false, 12, 160, "-10", "0/20", 0,
                             "业余三级", 80},
                    RankCase{"WinCrossingTheBoundKeepsTheOldDan", 15, true, false, 7, 270, "+10",
                             "25/20", 25, "业余三级", 200},
                    RankCase{"WinAtTheSecondDan", 25, true, false, 16, 360, "+10", "35/50", 35,
                             "业余二级", 200},
                    RankCase{"WinAtTheTopOfMaster", 2990, true, false, 16, 360, "+30", "3020/3000",
                             3020, "大师", 200},
                    RankCase{"ResignationPaysNothingAndCosts", 25, false, true, 16, 0, "-10",
                             "15/50", 15, "业余二级", 0}),
    [](const testing::TestParamInfo<RankCase>& info) { return std::string(info.param.what); });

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
  EXPECT_EQ(panel->BattleTimesText->text, "对局时长            00:01:15");
  EXPECT_FALSE(panel->ComputerLastPicesText->gameObject()->activeSelf());
  Wait(0.6);
  EXPECT_EQ(panel->ComputerLastPicesText->text, "对手剩余棋子            16");
  EXPECT_EQ(panel->m_ExpText2->text, "+80");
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
  Open(kMatch);
  DefineData* data = DefineData::Ins();
  GameObject* go = Find("GameMatchPanel");
  ASSERT_NE(go, nullptr) << "the table opens the matchmaking panel";
  GameMatchPanel* panel = go->GetComponent<GameMatchPanel>();
  if (panel->IsStart) GTEST_SKIP() << "found in the first frame; see the test of that case";
  EXPECT_GE(panel->Randtimes, 50);
  EXPECT_LE(panel->Randtimes, 60);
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
  GameMatchPanel* panel = nullptr;
  for (uint64_t seed = 1; seed < 400; ++seed) {
    plat::Random::InitState(seed);
    Open(kMatch);
    GameObject* go = Find("GameMatchPanel");
    ASSERT_NE(go, nullptr);
    panel = go->GetComponent<GameMatchPanel>();
    if (panel->Randtimes == 60) break;
  }
  ASSERT_EQ(panel->Randtimes, 60) << "no seed gave a search of 0 s";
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
  Open(kMatch);
  GameMatchPanel* panel = Find("GameMatchPanel")->GetComponent<GameMatchPanel>();
  if (panel->IsStart) GTEST_SKIP() << "found in the first frame: nothing to cancel";
  Tap(panel->Cannel.get());
  Wait(0.7);
  EXPECT_TRUE(menuLoaded) << "the table fades out to the menu";
  EXPECT_FALSE(DefineData::Ins() && DefineData::Ins()->MatchBeginingGame);
  EXPECT_EQ(static_cast<int>(DefineData::MatchNums), matchNums) << "no matched game was played";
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
  EXPECT_FALSE(DefineData::Palyer_lose);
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

// Every game against the computer is counted when it starts, whatever starts it, so that the
// booked results never outnumber the games.
TEST_F(ResultTest, EveryGameAgainstTheComputerIsCountedAsItStarts) {
  auto winAndOpenThePanel = [this]() -> WinOrLoss* {
    DefineData* data = DefineData::Ins();
    const int side = pad->SideToMove();  // the computer is to move: the player has won
    data->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(side)] = true;
    data->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(1 - side)] = false;
    ui->RunAnimation(static_cast<int>(enumAniIndex::RedWin));
    Wait(0.7);
    GameObject* go = Find("WinOrLoss(Clone)");
    return go ? go->GetComponent<WinOrLoss>() : nullptr;
  };
  auto games = [] { return static_cast<int>(DefineData::GetPlayerbattleAINum); };

  Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiAI));
  EXPECT_EQ(games(), 0) << "the level menu is no game yet";
  Tap("OnClickStart");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(games(), 1);
  WinOrLoss* panel = winAndOpenThePanel();
  ASSERT_NE(panel, nullptr);

  // "Again", then the level menu's start.
  Tap(panel->NextBtn.get());
  ASSERT_TRUE(ui->AILevelPanel->activeSelf());
  Tap("OnClickStart");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(games(), 2);

  // That game is restarted from the menu and the new one won.
  Tap("restart");
  Tap("BtnSure");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(games(), 3);
  ASSERT_NE(winAndOpenThePanel(), nullptr);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerBattleAIWin), 2);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerBattleAILose), 0);
  EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerBattleAIWinRate), 200.0f / 3);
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

TEST_F(ResultTest, AIGameBooksWinOrLossByTheSideToMove) {
  for (bool playerWon : {true, false}) {
    SCOPED_TRACE(playerWon ? "won" : "lost");
    DefineData::GetPlayerbattleAINum = 0;
    DefineData::GetPlayerBattleAIWin = 0;
    DefineData::GetPlayerBattleAILose = 0;
    Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiAI));
    Tap("OnClickStart");
    ASSERT_TRUE(WaitIdle());
    DefineData* data = DefineData::Ins();
    data->m_tagOfflineSetting.m_bIsAI[0] = playerWon;  // red to move: the computer's turn
    data->m_tagOfflineSetting.m_bIsAI[1] = !playerWon;
    ui->RunAnimation(static_cast<int>(enumAniIndex::RedWin));
    Wait(0.7);
    GameObject* go = Find("WinOrLoss(Clone)");
    ASSERT_NE(go, nullptr);
    WinOrLoss* panel = go->GetComponent<WinOrLoss>();
    EXPECT_EQ(panel->PadImageTitle->sprite, "Result/redwin");
    EXPECT_EQ(panel->NextBtn->name, "Again");
    EXPECT_EQ(TextOn(panel->NextBtn.get()), "再来一局");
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
