// Games from a puzzle's hand-over (the puzzle list and DefineData.LEVELNUM, as the puzzle menu
// leaves them): a hint answered by the computer and the mate that follows, the solved puzzle's
// reward and its "Next" button, undo after a hint, a lost puzzle offered again, and the three
// draws by rule against the computer, each shown on the result panel without a reward.
#include "scenario_fixture.h"
#include "table/win_or_loss.h"

namespace scenario {
namespace {

class PuzzleTest : public ScenarioTest {
 public:
  void SetUp() override {
    ScenarioTest::SetUp();
    plat::PlayerPrefs::SetInt("AILevel", 1);
    DefineData::GetGold = 100;
  }
  WinOrLoss* ResultPanel() {
    GameObject* go = Find("WinOrLoss(Clone)");
    return go ? go->GetComponent<WinOrLoss>() : nullptr;
  }
};

// Two chariots against a lone general: a mate in two. The hint plays the first move for the
// player, the computer answers, the player mates; the panel pays the first solution and its
// "Next" button sets up the second puzzle of the list.
TEST_F(PuzzleTest, HintAnsweredThenMateThenNextPuzzle) {
  const std::string second = "3k5/9/9/9/9/9/9/9/4R4/5K3 w";
  DefineData::GetPropTips = 1;
  OpenPuzzle({"4k4/9/9/9/9/9/9/9/9/RR1K5 w", second}, 1);
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(ui->Titlesstr->text, "第1关");
  ASSERT_EQ(pad->HistoryCount(), 1);

  Tap("tips");
  EXPECT_TRUE(pad->m_bIsTiping()) << "the hint is being searched";
  EXPECT_EQ(static_cast<int>(DefineData::GetPropTips), 0);
  ASSERT_TRUE(WaitUntil([this] { return pad->HistoryCount() == 2; }));
  EXPECT_EQ(DefineData::Battleround, 0) << "a hint is not the player's own move";
  ASSERT_TRUE(WaitForPlayer());
  ASSERT_FALSE(pad->GetGameover()) << "the hint found the mate in two, not in one";
  ASSERT_EQ(pad->HistoryCount(), 3) << "the computer answered the hint";
  EXPECT_EQ(pad->SideToMove(), 0);

  TapMove(PlayerMove(3));
  ASSERT_TRUE(pad->GetGameover());
  EXPECT_TRUE(log.Contains("结果:红方将死黑方，红方胜"));
  ASSERT_TRUE(WaitUntil([this] { return ResultPanel() != nullptr; }));
  Wait(0.2);
  WinOrLoss* panel = ResultPanel();
  EXPECT_EQ(panel->PadImageTitle->sprite, "Result/redwin");
  ASSERT_TRUE(panel->NextBtn->activeSelf());
  EXPECT_EQ(panel->NextBtn->name, "Next");
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), 110);
  EXPECT_EQ(static_cast<int>(DefineData::GetPropTips), 1) << "the reward's hint prop";
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), 1);
  EXPECT_EQ(plat::PlayerPrefs::GetInt("CanJuLevelValue0", 0), 2);
  EXPECT_EQ(DefineData::LEVELNUM, 2);

  Tap(panel->NextBtn.get());
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(ResultPanel(), nullptr);
  EXPECT_FALSE(pad->GetGameover());
  EXPECT_EQ(pad->HistoryCount(), 1);
  EXPECT_EQ(EngineBoard(), FenBoard(second)) << "the next puzzle is set up";
  EXPECT_EQ(ui->Titlesstr->text, "第2关");
  Wait(0.5);
  ExpectBoardMatchesEngine();
}

// Undo after a hint and its answer takes both back: the puzzle stands as it was set up, the
// player to move, and the player can then solve it alone.
TEST_F(PuzzleTest, UndoAfterAHintTakesBackTheHintAndItsAnswer) {
  const std::string fen = "4k4/9/9/9/9/9/9/9/9/RR1K5 w";
  DefineData::GetPropTips = 1;
  DefineData::GetPropHuiqi = 1;
  OpenPuzzle({fen}, 1);
  ASSERT_TRUE(WaitForPlayer());
  Tap("tips");
  ASSERT_TRUE(WaitUntil([this] { return pad->HistoryCount() == 3 && Idle(); }));
  Wait(1.3);  // past the hint button's rest
  Tap("huiqi");
  Wait(1.0);
  EXPECT_EQ(pad->HistoryCount(), 1);
  EXPECT_EQ(pad->SideToMove(), 0);
  EXPECT_EQ(EngineBoard(), FenBoard(fen));
  ExpectBoardMatchesEngine();
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), 0);
  EXPECT_TRUE(Idle()) << "nothing is handed to the computer";

  for (int turn = 0; turn < 3 && !pad->GetGameover(); ++turn) {
    ASSERT_TRUE(WaitForPlayer());
    if (pad->GetGameover()) break;
    TapMove(PlayerMove(5));
  }
  EXPECT_TRUE(pad->GetGameover());
  EXPECT_TRUE(log.Contains("结果:红方将死黑方，红方胜"));
}

// A puzzle lost: the general has one square to go to and the computer mates there. Black's win
// shows without a reward, and "Again" sets the same puzzle up once more.
TEST_F(PuzzleTest, LostPuzzleOffersItAgain) {
  const std::string fen = "3k5/9/9/9/9/9/9/8r/r8/4K4 w";
  plat::PlayerPrefs::SetInt("AILevel", 2);
  OpenPuzzle({fen}, 1);
  ASSERT_TRUE(WaitForPlayer());
  TapMove("e1f1");
  ASSERT_EQ(pad->HistoryCount(), 2);
  ASSERT_TRUE(WaitUntil([this] { return pad->GetGameover(); }));
  EXPECT_TRUE(log.Contains("结果:黑方将死红方，黑方胜"));
  ASSERT_TRUE(WaitUntil([this] { return ResultPanel() != nullptr; }));
  Wait(0.2);
  WinOrLoss* panel = ResultPanel();
  EXPECT_EQ(panel->PadImageTitle->sprite, "Result/blackwin");
  ASSERT_TRUE(panel->NextBtn->activeSelf());
  EXPECT_EQ(panel->NextBtn->name, "Again");
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), 100);
  EXPECT_EQ(plat::PlayerPrefs::GetInt("CanJuLevelValue0", 0), 0);
  EXPECT_EQ(DefineData::LEVELNUM, 1);

  Tap(panel->NextBtn.get());
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_FALSE(pad->GetGameover());
  EXPECT_EQ(pad->HistoryCount(), 1);
  EXPECT_EQ(EngineBoard(), FenBoard(fen)) << "the same puzzle again";
  Wait(0.5);
  ExpectBoardMatchesEngine();
}

// The step hint's search runs on the worker: the press returns with the search still under way
// and nothing marked; meanwhile the board takes no tap and a second press gets the wait tip.
// Then its three steps go on as ever: the piece, its point, the move played and answered. (The
// button's handler is called here without a frame: on the virtual clock the frame that starts a
// search waits for its post.)
TEST_F(PuzzleTest, TheStepHintSearchesOnTheWorker) {
  OpenPuzzle({"4k4/9/9/9/9/9/9/9/9/RR1K5 w"}, 1);
  ASSERT_TRUE(WaitForPlayer());
  ui->OnStepHint();
  EXPECT_TRUE(pad->IsSearching()) << "the press has not waited for the search";
  EXPECT_TRUE(pad->thread.joinable());
  EXPECT_FALSE(ui->StepHintFrom->activeSelf());
  DefineData::TipsMarkText.clear();
  ui->OnStepHint();
  EXPECT_EQ(DefineData::TipsMarkText, DefineData::Localized("MovingWait"));
  pad->onClickPos(3, 12);  // the chariot on a1: refused while the engine is busy
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, 0);

  ASSERT_TRUE(WaitUntil([this] { return ui->StepHintFrom->activeSelf(); }));
  EXPECT_FALSE(pad->IsSearching());
  EXPECT_TRUE(Idle());
  EXPECT_EQ(ui->StepHintStep(), 1);
  EXPECT_EQ(pad->HistoryCount(), 1) << "the hint's search plays nothing";
  Tap("StepHint");
  EXPECT_TRUE(ui->StepHintTo->activeSelf());
  EXPECT_FALSE(pad->IsSearching()) << "the second step searches no more";
  Tap("StepHint");
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(pad->HistoryCount(), 3) << "the move played for the player, and answered";
  EXPECT_EQ(plat::PlayerPrefs::GetInt("CanJuStepHints0", 0), 3);
}

// The step hint stands for the position it was found for: the player's own move and an undo
// take its marks away, and the next press searches the new position.
TEST_F(PuzzleTest, TheStepHintGoesWithTheNextMoveOrAnUndo) {
  DefineData::GetPropHuiqi = 1;
  OpenPuzzle({"4k4/9/9/9/9/9/9/9/9/RR1K5 w"}, 1);
  auto marked = [this] {
    ui->OnStepHint();
    return WaitUntil([this] { return ui->StepHintFrom->activeSelf(); });
  };
  auto cleared = [this] { return !ui->StepHintFrom->activeSelf() && ui->StepHintStep() == 0; };
  ASSERT_TRUE(WaitForPlayer());
  ASSERT_TRUE(marked());
  TapMove("d1d2");
  EXPECT_TRUE(cleared()) << "the player's move";
  ASSERT_TRUE(WaitForPlayer());
  ASSERT_EQ(pad->HistoryCount(), 3);
  ASSERT_TRUE(marked());
  Tap("StepHint");
  ASSERT_TRUE(ui->StepHintTo->activeSelf());
  Tap("huiqi");
  Wait(1.0);
  EXPECT_TRUE(cleared()) << "an undo";
  EXPECT_FALSE(ui->StepHintTo->activeSelf());
  EXPECT_EQ(pad->HistoryCount(), 1);
  ASSERT_TRUE(marked()) << "searched again";
}

// A puzzle's try that lets Black escape: the reply's arrow and line stand until the next move,
// and go with an undo or a restart. Puzzle 1 of the shipped table (a mate in one) with its
// proven length: the pawn's check e9e10 is met by the general taking it.
TEST_F(PuzzleTest, AnEscapingReplyShowsUntilTheNextMoveUndoOrRestart) {
  const std::string fen = "5kb2/4P4/4P4/9/8R/8R/7CC/9/2pr1p2c/4K4 w";
  plat::PlayerPrefs::SetInt("AILevel", 2);
  DefineData::GetPropHuiqi = 1;
  OpenPuzzle({fen}, 1, {1});
  auto shown = [this] { return ui->EscapeArrow->activeSelf() && ui->EscapeLine->activeSelf(); };
  auto tryAndWait = [&] {
    TapMove("e9e10");
    ASSERT_TRUE(WaitForPlayer());
  };
  ASSERT_TRUE(WaitForPlayer());
  tryAndWait();
  ASSERT_TRUE(shown());
  EXPECT_EQ(ui->EscapeLine->GetComponentInChildren<plat::Text>()->text, "黑方 将6平5 解杀");
  EXPECT_TRUE(log.Contains("残局提示: 黑方 将6平5 解杀"));
  Tap("huiqi");
  Wait(1.0);
  EXPECT_FALSE(shown()) << "an undo";
  ASSERT_EQ(pad->HistoryCount(), 1);

  tryAndWait();
  ASSERT_TRUE(shown());
  TapMove("i5h5");
  EXPECT_FALSE(shown()) << "the next move";
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_FALSE(shown()) << "once escaped, the next reply says nothing more";

  pad->Restart();
  ASSERT_TRUE(WaitForPlayer());
  tryAndWait();
  ASSERT_TRUE(shown());
  pad->Restart();
  EXPECT_FALSE(shown()) << "a restart";

  // Without a known mate length nothing is ever claimed.
  OpenPuzzle({fen}, 1);
  ASSERT_TRUE(WaitForPlayer());
  tryAndWait();
  EXPECT_FALSE(shown());
}

// ---- Draws by rule, each reached by the player's move ----

struct DrawCase {
  const char* name;
  const char* fen;
  std::vector<std::string> moves;  // the player's moves in turn, repeated; none: the engine's
  const char* reason;
  int history;  // the history count when the game ends
};

class PuzzleDrawTest : public PuzzleTest, public testing::WithParamInterface<DrawCase> {};

TEST_P(PuzzleDrawTest, EndsOnThePanelWithoutAReward) {
  const DrawCase& c = GetParam();
  OpenPuzzle({c.fen}, 1);
  for (int turn = 0; turn < 60; ++turn) {
    ASSERT_TRUE(WaitForPlayer());
    if (pad->GetGameover()) break;
    ASSERT_EQ(pad->SideToMove(), 0);
    const int history = pad->HistoryCount();
    if (c.moves.empty())
      TapMove(PlayerMove(1));
    else
      TapMove(c.moves[static_cast<size_t>(turn) % c.moves.size()]);
    ASSERT_EQ(pad->HistoryCount(), history + 1) << "turn " << turn;
  }
  ASSERT_TRUE(pad->GetGameover());
  EXPECT_TRUE(log.Contains(std::string("结果:") + c.reason));
  EXPECT_EQ(pad->HistoryCount(), c.history);
  EXPECT_EQ(pad->SideToMove(), 1) << "the player's move ended it";
  EXPECT_FALSE(pad->m_bIsAiResponseMove()) << "the computer does not answer a finished game";

  Wait(0.45);
  EXPECT_EQ(ResultPanel(), nullptr) << "the panel waits half a second";
  Wait(0.3);
  WinOrLoss* panel = ResultPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(ui->IsWinLoss, static_cast<int>(enumAniIndex::Allwin));
  EXPECT_FALSE(panel->NextBtn->activeSelf()) << "no next puzzle after a draw";
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), 100);
  EXPECT_EQ(plat::PlayerPrefs::GetInt("CanJuLevelValue0", 0), 0) << "not solved";
  EXPECT_EQ(DefineData::LEVELNUM, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PuzzleDrawTest,
    testing::Values(
        // The chariot checks from d5 and e5 in turn; the general has one square each time.
        DrawCase{"PerpetualCheck",
                 "4k4/9/9/9/9/3R5/9/9/9/5K3 w",
                 {"d5e5", "e5d5"},
                 "对方长将(长捉) 和棋",
                 14},
        // Two generals alone: the 41st ply without a capture is the player's, and ends it.
        DrawCase{"FortyPliesWithoutCapture",
                 "3k5/9/9/9/9/9/9/9/9/4K4 w",
                 {},
                 "超过40回合没有吃子，和棋",
                 42},
        // The general takes Black's last soldier: nobody can attack any more.
        DrawCase{"CaptureLeavesNoAttackingPiece",
                 "3k5/9/9/9/9/9/9/9/4p4/4K4 w",
                 {"e1e2"},
                 "没有进攻棋子，和棋",
                 2}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
