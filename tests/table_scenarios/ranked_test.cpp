// A ranked game's clocks on the real table: each side's minute runs only on its own turn, the
// computer's turn included while it thinks, and a new turn starts at a full minute; then the
// player resigns after a few moves and the ranked panel books the loss.
#include "scenario_fixture.h"
#include "table/new_win_or_lose.h"

namespace scenario {
namespace {

class RankedTest : public ScenarioTest {
 public:
  using ScenarioTest::ScenarioTest;
  plat::Text* ClockText(GameObject* head) {
    return head->transform()->Find("text_1")->gameObject()->GetComponent<plat::Text>();
  }
};

TEST_F(RankedTest, ClocksFollowTheTurnThroughTheComputersThinkingThenResignationIsBooked) {
  DefineData::GetPlayerScore = 25;
  DefineData::GetGold = 300;
  DefineData::GetPlayerExp = 0;
  plat::PlayerPrefs::SetInt("AILevel", 2);
  Open(kRank, [] {
    DefineData::Ins()->RankBeginingGame = true;
    DrawColour(1);  // the computer has red and opens
  });
  plat::Text* mine = ClockText(ui->HeadPanelPlayerObj1.get());
  plat::Text* theirs = ClockText(ui->HeadPanelPlayerObj2.get());
  ASSERT_TRUE(WaitForPlayer());
  ASSERT_EQ(pad->HistoryCount(), 2) << "the computer opened";

  for (int move = 0; move < 3; ++move) {
    SCOPED_TRACE(move);
    // The player's turn: only the player's clock runs.
    Wait(3.0);
    EXPECT_GE(ui->Player1CoungDowntime, 56);
    EXPECT_LE(ui->Player1CoungDowntime, 58);
    EXPECT_EQ(mine->text, std::to_string(static_cast<int>(ui->Player1CoungDowntime)) + "秒");
    EXPECT_EQ(ui->Player2CoungDowntime, 60);
    // The move: from now on the computer's clock runs, through its search and its 1.5 s hold,
    // and the player's is back at a full minute.
    TapMove(PlayerMove(2));
    Wait(1.05);
    ASSERT_FALSE(Idle()) << "the computer has not answered yet";
    EXPECT_GE(ui->Player2CoungDowntime, 58);
    EXPECT_LE(ui->Player2CoungDowntime, 59);
    EXPECT_EQ(theirs->text, std::to_string(static_cast<int>(ui->Player2CoungDowntime)) + "秒");
    EXPECT_EQ(ui->Player1CoungDowntime, 60) << "(its text shows the last second it ran)";
    ASSERT_TRUE(WaitForPlayer());
    ASSERT_FALSE(pad->GetGameover());
  }
  EXPECT_EQ(DefineData::Battleround, 3);

  Tap("renshu");
  ASSERT_TRUE(ui->Tips_UI) << "the board is blocked while the dialog asks";
  EXPECT_EQ(TextOf(Find("Textstr")), "你确定要认输吗？");
  Tap("BtnSure");
  EXPECT_TRUE(pad->GetGameover());
  Wait(0.6);
  GameObject* go = Find("NewWinOrLose");
  ASSERT_NE(go, nullptr);
  NewWinOrlose* panel = go->GetComponent<NewWinOrlose>();
  EXPECT_TRUE(panel->AniObjArray[1]->activeSelf()) << "the loss animation";
  EXPECT_FALSE(panel->AniObjArray[0]->activeSelf());
  EXPECT_EQ(panel->PlayerCoinNumtext->text, "0");
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), 300);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerExp), 0);
  EXPECT_EQ(panel->palyerScoreten->text, "-10");
  EXPECT_FLOAT_EQ(plat::PlayerPrefs::GetFloat("qk_xq_net_score", 0), 15);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankLose), 1);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankWin), 0);
  ASSERT_EQ(KeptGames().size(), 1u) << "the resigned game is kept once";
  EXPECT_EQ(KeptGames()[0].ending, data::GameEnding::Resigned);
  // The clocks have stopped.
  const float mineStopped = ui->Player1CoungDowntime, theirsStopped = ui->Player2CoungDowntime;
  Wait(3.0);
  EXPECT_EQ(ui->Player1CoungDowntime, mineStopped);
  EXPECT_EQ(ui->Player2CoungDowntime, theirsStopped);
}

// On the real clock the table does not wait for the search: frames go on while the computer
// thinks, board taps are refused meanwhile, and the clocks tick for the side that was
// to move when the search began, whatever the engine does inside it.
class RealClockRankedTest : public RankedTest {
 public:
  RealClockRankedTest() : RankedTest(plat::ClockSource::Real) {}
};

TEST_F(RealClockRankedTest, TheTableGoesOnWhileTheComputerThinks) {
  plat::PlayerPrefs::SetInt("AILevel", 40);  // deepening until a second has passed
  Open(kRank, [] {
    DefineData::Ins()->RankBeginingGame = true;
    DrawColour(0);
  });
  ASSERT_TRUE(WaitForPlayer());
  TapMove("h3e3");
  ASSERT_EQ(pad->HistoryCount(), 2);
  ASSERT_TRUE(WaitUntil([this] { return pad->IsSearching(); }, 5));

  const double searchBegan = Now();
  int framesWhileSearching = 0;
  bool tapped = false;
  while (pad->IsSearching()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    app.Frame();
    ++framesWhileSearching;
    ASSERT_EQ(ui->Player1CoungDowntime, 60) << "the player's clock rests on the computer's turn";
    if (!tapped && pad->IsSearching()) {
      tapped = true;
      TapMove("h10g8");
      EXPECT_EQ(pad->HistoryCount(), 2) << "no board move while the computer thinks";
    }
    ASSERT_LT(framesWhileSearching, 60 * 30) << "the search does not end";
  }
  EXPECT_GT(framesWhileSearching, 1) << "frames went on during the search";
  if (Now() - searchBegan > 1.1) {
    EXPECT_LT(ui->Player2CoungDowntime, 60) << "the computer's clock ran while it thought";
  }
  ASSERT_TRUE(WaitForPlayer(10));
  EXPECT_EQ(pad->HistoryCount(), 3) << "the reply is made when it arrives";
  EXPECT_EQ(pad->SideToMove(), 0);
}

}  // namespace
}  // namespace scenario
