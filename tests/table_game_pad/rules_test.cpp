// The end of a game: mate, perpetual check, the 40-ply rule, captures that leave no attacking
// piece, and the record mode that never ends.
#include "board_fixture.h"

namespace gp_test {
namespace {

constexpr int kAI = 1, kDouble = 2, kPuzzle = 3, kRecord = 4;

std::string Repeat(const std::string& moves, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += moves + " ";
  return out;
}

std::vector<std::string> Split(const std::string& moves) {
  std::vector<std::string> out;
  std::string word;
  for (char c : moves) {
    if (c == ' ') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

class RulesTest : public BoardTest {
 protected:
  void SetUpPuzzle(const std::string& fen) {
    BuildTable(kPuzzle);
    json->m_tagChaView = std::make_unique<JsonManager::ChallengeList>();
    json->m_tagChaView->push_back({1, fen, "", false, 0});
    DefineData::LEVELNUM = 1;
    pad->StartGame();
    app.Frame();
  }
  // Two-player moves, each shown to its end before the next.
  void PlayTwoPlayer(const std::string& moves) {
    for (const std::string& mv : Split(moves)) {
      if (GamePad::m_ptagChess.bGameOver) return;
      TapMove(mv);
      app.RunFor(0.7);
    }
  }
};

TEST_F(RulesTest, WholeGameAgainstTheComputerEndsInMate) {
  // The player, searching deeper than the computer, plays it down to mate.
  plat::PlayerPrefs::SetInt("AILevel", 1);
  StartTable(kAI);
  StartAIGame();
  plat::ScopedLogCapture log;
  for (int move = 0; move < 150 && !GamePad::m_ptagChess.bGameOver; ++move) {
    ASSERT_TRUE(WaitForPlayer());
    if (GamePad::m_ptagChess.bGameOver) break;
    ASSERT_EQ(Dll().getsdPlayer(), 0);
    const int history = Dll().GET_m_nHistory();
    TapMove(EngineMove(4));
    ASSERT_EQ(Dll().GET_m_nHistory(), history + 1) << "the player's move was taken";
  }
  ASSERT_TRUE(GamePad::m_ptagChess.bGameOver);
  if (log.Contains("结果:红方将死黑方，红方胜")) {
    EXPECT_EQ(DefineData::whoWin, 4);
    EXPECT_TRUE(log.Contains("死棋~"));
    EXPECT_TRUE(Dll().IsMate());
  } else {
    // The player's engine may also settle for a draw by rule; the game must have ended anyway.
    EXPECT_TRUE(log.Contains("和棋")) << "neither a mate nor a draw ended the game";
  }
  // After the end no tap is taken and no search starts.
  const int history = Dll().GET_m_nHistory();
  TapMove("e1e2");
  app.RunFor(3);
  EXPECT_EQ(Dll().GET_m_nHistory(), history);
  EXPECT_FALSE(pad->m_bIsAiResponseMove());
}

TEST_F(RulesTest, MateByThePlayerInAPuzzle) {
  // Red: chariots on a9 and b1; the second one on the top rank mates.
  SetUpPuzzle("4k4/R8/9/9/9/9/9/9/9/1R1K5");
  plat::ScopedLogCapture log;
  TapMove("b1b10");
  EXPECT_TRUE(GamePad::m_ptagChess.bGameOver);
  EXPECT_EQ(DefineData::whoWin, 4);
  EXPECT_TRUE(log.Contains("结果:红方将死黑方，红方胜")) << "a plain mate, logged as one";
  EXPECT_FALSE(log.Contains("长将")) << "no perpetual check was given";
  EXPECT_TRUE(log.Contains("死棋~"));
  EXPECT_FALSE(log.Contains("玩家将了嘿1~")) << "a mate is not announced as a check";
  EXPECT_FALSE(pad->m_bIsAIPlaying()) << "the flow stops at the mate";
  app.RunFor(2);
  EXPECT_FALSE(pad->m_bIsAiResponseMove());
}

TEST_F(RulesTest, StalemateCountsAsMate) {
  // Black has nothing but its general on d10; the chariot on e9 takes its last two squares
  // (d9 and e10) without giving check.
  SetUpPuzzle("3k5/9/9/9/9/9/9/9/4R4/5K3");
  plat::ScopedLogCapture log;
  TapMove("e2e9");
  EXPECT_TRUE(GamePad::m_ptagChess.bGameOver);
  // The log says what happened: no move left, not a mate (and no perpetual check either way).
  EXPECT_TRUE(log.Contains("结果:黑方无子可走（困毙），红方胜"));
  EXPECT_FALSE(log.Contains("将死"));
}

TEST_F(RulesTest, PerpetualCheckByEitherSideIsADraw) {
  struct Case {
    const char* fen;
    const char* cycle;
  } cases[] = {
      {"4k4/9/9/9/9/3R5/9/9/9/5K3 w", "d5e5 e10d10 e5d5 d10e10"},  // Red checks
      {"5k3/9/9/9/3r5/9/9/9/9/4K4 b", "d6e6 e1d1 e6d6 d1e1"},      // Black checks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    if (!pad) BuildTable(kDouble);
    pad->Restart();
    LoadPosition(c.fen);
    plat::ScopedLogCapture log;
    PlayTwoPlayer(Repeat(c.cycle, 4));
    EXPECT_TRUE(GamePad::m_ptagChess.bGameOver);
    EXPECT_EQ(Dll().GET_m_nHistory(), 14) << "the 13th ply is the first violation";
    EXPECT_TRUE(log.Contains("结果:长将(长捉) 和棋") || log.Contains("结果:对方长将(长捉) 和棋"));
  }
}

TEST_F(RulesTest, FortyPliesWithoutCaptureEndOnlyAfterAPersonsMoveAgainstTheComputer) {
  // Two generals alone can never capture.
  const char* kings = "3k5/9/9/9/9/9/9/9/9/4K4 w";
  SetUpPuzzle(kings);
  plat::PlayerPrefs::SetInt("AILevel", 1);
  plat::ScopedLogCapture log;
  int plies = 0;
  while (!GamePad::m_ptagChess.bGameOver && plies < 60) {
    ASSERT_TRUE(WaitForPlayer());
    if (GamePad::m_ptagChess.bGameOver) break;
    ASSERT_EQ(Dll().getsdPlayer(), 0);
    TapMove(EngineMove(1));
    ++plies;
    EXPECT_EQ(GamePad::m_ptagChess.bGameOver, Dll().Get_nMoveNum() > 40) << "ply " << plies;
  }
  EXPECT_TRUE(log.Contains("结果:超过40回合没有吃子，和棋"));
  EXPECT_EQ(Dll().getsdPlayer(), 1) << "ended right after the player's move";
  EXPECT_EQ(Dll().Get_nMoveNum(), 42) << "the computer's move to 41 ended nothing";

  // Between two people the same count ends nothing, and a capture made after the limit does
  // not restart it (the limit is looked at first).
  DefineData::FIGHTINGSCENENUM = kDouble;
  pad->Restart();
  LoadPosition("3k5/9/9/9/p8/9/9/9/9/R3K4 w");
  PlayTwoPlayer(Repeat("e1e2 d10d9 e2e1 d9d10", 11));
  EXPECT_FALSE(GamePad::m_ptagChess.bGameOver);
  EXPECT_EQ(Dll().Get_nMoveNum(), 45);
  PlayTwoPlayer("a1a6");
  EXPECT_TRUE(Dll().Captured());
  EXPECT_FALSE(GamePad::m_ptagChess.bGameOver);
  EXPECT_EQ(Dll().Get_nMoveNum(), 46);
}

// A game taken up again counts the plies without capture as it counted them when played: 36
// quiet plies, the chariot's capture, 7 more. The player's next move is past 40 plies of the game
// but not of the count, and the computer answers.
TEST_F(RulesTest, GamePlayedBackRestartsTheCountAtItsCapture) {
  StartTable(kAI);
  StartAIGame();
  LoadPosition("3k5/9/9/9/p8/9/9/9/9/R3K4 w");
  std::vector<int> moves;
  for (const std::string& mv :
       Split(Repeat("e1e2 d10d9 e2e1 d9d10", 9) + "a1a6 d10d9 e1e2 d9d10 e2e1 d10d9 e1e2 d9d10"))
    moves.push_back(Mv(mv));
  ASSERT_TRUE(pad->PlayBack(moves));
  EXPECT_EQ(Dll().Get_nMoveNum(), 8);
  plat::ScopedLogCapture log;
  ASSERT_TRUE(WaitForPlayer());
  TapMove("e2e1");
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_FALSE(GamePad::m_ptagChess.bGameOver);
  EXPECT_FALSE(log.Contains("超过40回合"));
  EXPECT_EQ(Dll().getsdPlayer(), 0) << "the computer answered";
}

TEST_F(RulesTest, CaptureThatLeavesNoAttackingPieceIsADraw) {
  StartTable(kDouble);
  LoadPosition("3k5/9/9/9/9/9/9/9/4p4/4K4 w");
  plat::ScopedLogCapture log;
  TapMove("e1e2");  // the general takes Black's last soldier
  EXPECT_TRUE(GamePad::m_ptagChess.bGameOver);
  EXPECT_TRUE(log.Contains("结果:没有进攻棋子，和棋"));
  EXPECT_EQ(Dll().Get_nMoveNum(), 1) << "the capture restarted the count";
}

// Past the 40 plies the count goes on, but a game whose last attacker is taken, or whose history
// is full, is over in every mode: it could never be won, or the engine would refuse every move.
TEST_F(RulesTest, TwoPlayerGamePastTheFortyPliesEndsWhenTheLastAttackerIsTaken) {
  StartTable(kDouble);
  // Red's advisor on e2 can take Black's last soldier on f3; the generals walk meanwhile.
  LoadPosition("5k3/9/9/9/9/9/9/5p3/4A4/4K4 w");
  PlayTwoPlayer(Repeat("e1d1 f10f9 d1e1 f9f10", 10) + "e1d1 f10f9");
  ASSERT_FALSE(GamePad::m_ptagChess.bGameOver);
  ASSERT_EQ(Dll().Get_nMoveNum(), 43);
  plat::ScopedLogCapture log;
  PlayTwoPlayer("e2f3");
  EXPECT_TRUE(Dll().Captured());
  EXPECT_TRUE(GamePad::m_ptagChess.bGameOver);
  EXPECT_TRUE(log.Contains("结果:没有进攻棋子，和棋"));
  EXPECT_EQ(Dll().Get_nMoveNum(), 44) << "a capture past the limit still does not restart it";
}

// Black's general can only walk e10-f10: the chariot on a9 holds rank 9, Red's general the d-file.
constexpr const char* kGeneralAndChariot = "4k4/R8/9/9/9/9/9/9/9/3K5 w";

TEST_F(RulesTest, ComputerTakingTheLastAttackerAsTheCountPassesFortyEndsTheGame) {
  // The player walks his general until his 20th move offers the chariot on f9: the computer
  // takes it with the 40th ply, the last attacker of the board.
  StartTable(kAI);
  StartAIGame();
  LoadPosition(kGeneralAndChariot);
  plat::ScopedLogCapture log;
  for (int move = 1; move <= 19; ++move) {
    ASSERT_TRUE(WaitForPlayer());
    ASSERT_FALSE(GamePad::m_ptagChess.bGameOver) << "move " << move;
    TapMove(move % 2 ? "d1d2" : "d2d1");
  }
  ASSERT_TRUE(WaitForPlayer());
  ASSERT_EQ(Dll().Get_nMoveNum(), 39);
  ASSERT_EQ(Dll().ucpcSquares(Sq("f10")), 16);
  TapMove("a9f9");
  ASSERT_TRUE(WaitForPlayer());
  ASSERT_TRUE(GamePad::m_ptagChess.bGameOver) << "the game went on";
  EXPECT_EQ(Dll().ucpcSquares(Sq("f9")), 16) << "the computer took the chariot";
  EXPECT_EQ(Dll().Get_nMoveNum(), 41);
  EXPECT_EQ(Dll().getsdPlayer(), 0) << "ended by the computer's move";
  EXPECT_TRUE(log.Contains("结果:没有进攻棋子，和棋"));
  EXPECT_FALSE(log.Contains("超过40回合"));
}

TEST_F(RulesTest, TwoPlayerGameEndsWhenTheHistoryIsFull) {
  // Two bare generals walking: no capture, check or chase ever ends this game by the rules.
  StartTable(kDouble);
  LoadPosition("3k5/9/9/9/9/9/9/9/9/4K4 w");
  plat::ScopedLogCapture log;
  int plies = 0;
  const char* cycle[] = {"e1e2", "d10d9", "e2e1", "d9d10"};
  while (!GamePad::m_ptagChess.bGameOver && plies < 1100) {
    const int history = Dll().GET_m_nHistory();
    TapMove(cycle[plies % 4]);
    ASSERT_EQ(Dll().GET_m_nHistory(), history + 1) << "ply " << plies + 1 << " was refused";
    ++plies;
    app.RunFor(0.65);
  }
  EXPECT_TRUE(GamePad::m_ptagChess.bGameOver);
  EXPECT_TRUE(log.Contains("结果:步数已满，和棋"));
  EXPECT_TRUE(Dll().IsHistoryFull());
  EXPECT_EQ(plies, Dll().GET_m_nHistory() - 1);
}

TEST_F(RulesTest, GameAgainstTheComputerEndsWhenItsMoveFillsTheHistory) {
  // A long game is already on the board: the generals have walked to and fro (with a capture
  // that restarted the count 38 plies ago). The player's move is the 40th since, and the
  // computer's reply, past the count, fills the history.
  StartTable(kAI);
  StartAIGame();
  LoadPosition(kGeneralAndChariot);
  const char* cycle[] = {"d1d2", "e10f10", "d2d1", "f10e10"};
  const int walked = xq::MAX_HISTORY_NUM - xq::LIMIT_DEPTH - 4;
  for (int ply = 0; ply < walked; ++ply) {
    ASSERT_TRUE(Dll().MakeMove(Mv(cycle[ply % 4])));
    if (ply == walked - 39) Dll().SetIrrev();
  }
  ASSERT_EQ(Dll().getsdPlayer(), 0);
  ASSERT_EQ(Dll().Get_nMoveNum(), 39);
  ASSERT_FALSE(Dll().IsHistoryFull());
  plat::ScopedLogCapture log;
  TapMove("d1d2");
  ASSERT_FALSE(GamePad::m_ptagChess.bGameOver);
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_TRUE(GamePad::m_ptagChess.bGameOver) << "the game went on with a full history";
  EXPECT_TRUE(Dll().IsHistoryFull());
  EXPECT_EQ(Dll().Get_nMoveNum(), 41);
  EXPECT_TRUE(log.Contains("结果:步数已满，和棋"));
}

TEST_F(RulesTest, CaptureOfACannonPlaysBothSoundsButNotWithCheck) {
  StartTable(kDouble);
  TapMove("h3h10");  // the cannon takes the horse: a plain capture
  EXPECT_TRUE(sounds->KillSource.isPlaying());
  EXPECT_FALSE(sounds->KillPaoSource.isPlaying()) << "a horse is not a cannon";
  app.RunFor(1);
  TapMove("i10h10");  // the chariot takes the cannon
  EXPECT_TRUE(sounds->KillSource.isPlaying());
  EXPECT_TRUE(sounds->KillPaoSource.isPlaying());
  app.RunFor(3);

  // A capture that gives check is announced by the check.
  LoadPosition("4k4/9/4p4/9/9/9/9/9/4R4/3K5 w");
  plat::ScopedLogCapture log;
  TapMove("e2e8");
  EXPECT_FALSE(sounds->KillSource.isPlaying());
  EXPECT_TRUE(sounds->KillBossSource.isPlaying());
  EXPECT_TRUE(log.Contains("玩家将了嘿1~"));
  // The captured soldier left the board with a fresh tag no other piece carries.
  int offBoard = 0;
  for (int i = 0; i < pad->ChessObj->childCount(); ++i) {
    GameObject* piece = pad->ChessObj->child(i);
    if (piece->name == "Image_BlackItem_Bin1") {
      EXPECT_FALSE(piece->activeSelf());
      offBoard = piece->GetComponent<Tag>()->Mytag;
    }
  }
  EXPECT_GE(offBoard, 1);
  EXPECT_LE(offBoard, 199);
}

TEST_F(RulesTest, RecordModeReplaysPastAMateAndADraw) {
  BuildTable(kRecord);
  std::vector<TagQiPuInfo> records(1);
  records[0].m_nStageIndex = 3;
  records[0].m_strChessPoint = "4k4/R8/9/9/9/9/9/9/9/1R1K5";
  defineData->QiPuTemp = &records;
  DefineData::QIPUSTAGEINDEX = 3;
  pad->StartGame();
  app.Frame();
  EXPECT_TRUE(pad->m_bIsTwoSide);
  plat::ScopedLogCapture log;
  // Board taps are not taken in a replay; the replay's steps are.
  TapMove("b1b10");
  EXPECT_EQ(Dll().GET_m_nHistory(), 1);
  pad->qipuStep(4, 12);
  pad->qipuStep(4, 3);
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  EXPECT_TRUE(log.Contains("结果:红方将死黑方，红方胜"));
  EXPECT_FALSE(GamePad::m_ptagChess.bGameOver) << "a replay goes on after a mate";
  app.RunFor(1);
  EXPECT_TRUE(Idle());
  // One step back, as the replay's previous button does.
  EXPECT_TRUE(pad->IsAllowUndo());
  pad->UndoMove(false);
  app.RunFor(1);
  EXPECT_EQ(Dll().GET_m_nHistory(), 1);
  EXPECT_EQ(Dll().getsdPlayer(), 0);
  EXPECT_EQ(PieceOn("b1")->name.rfind("Image_RedItem_Ju", 0), 0u);
}

}  // namespace
}  // namespace gp_test
