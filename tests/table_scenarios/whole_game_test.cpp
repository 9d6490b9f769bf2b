// Whole games on the real table: ranked games played to mate and their booked results, undo
// right after the computer's reply and restart with either colour, a second game after "Again",
// the computer mating a careless player, two players to mate, and leaving before the computer's
// reply is shown.
#include "scenario_fixture.h"
#include "table/new_win_or_lose.h"
#include "table/win_or_loss.h"

namespace scenario {
namespace {

class WholeGameTest : public ScenarioTest {};

class RankedWholeGameTest : public WholeGameTest, public testing::WithParamInterface<int> {};

// The player, searching deeper than the computer, plays a ranked game down to mate; the mate
// animation runs to its end, the win is routed, and the ranked panel opens 0.5 s later and books
// the game: gold for the computer's pieces left, experience, the dan's points, the statistics.
TEST_P(RankedWholeGameTest, ToMateThenTheWinPanelBooksIt) {
  const int player = GetParam();
  DefineData::GetPlayerScore = 15;
  DefineData::GetGold = 500;
  DefineData::GetPlayerExp = 0;
  plat::PlayerPrefs::SetInt("AILevel", 1);  // the ranked panel stores the opponent's depth
  Open(kRank, [player] {
    DefineData::Ins()->RankBeginingGame = true;
    DrawColour(player);
  });
  const double start = Now();
  ASSERT_EQ(pad->m_nMyColor, player);
  EXPECT_EQ(GamePad::m_ptagChess.bFlipped, player == 1);
  EXPECT_TRUE(log.Contains(player == 0 ? "随机先手 = 1" : "随机先手 = 0"));

  int moves = 0;
  for (int turn = 0; turn < 150; ++turn) {
    ASSERT_TRUE(WaitForPlayer());
    if (pad->GetGameover()) break;
    ASSERT_EQ(pad->SideToMove(), player);
    const int history = pad->HistoryCount();
    TapMove(PlayerMove(4));
    ASSERT_EQ(pad->HistoryCount(), history + 1) << "the player's move was taken";
    ++moves;
  }
  ASSERT_TRUE(pad->GetGameover()) << "no end after 150 moves";
  const double end = Now();
  ASSERT_TRUE(log.Contains(player == 0 ? "结果:红方将死黑方，红方胜" : "结果:黑方将死红方，黑方胜"))
      << "the player did not mate";
  EXPECT_EQ(DefineData::whoWin, player == 0 ? 4 : 3);
  EXPECT_EQ(DefineData::Battleround, moves) << "every move of the player is counted";
  // The duration counts whole seconds of the frames in which no tap was handled.
  EXPECT_LE(DefineData::BattleTimes, end - start);
  EXPECT_GE(DefineData::BattleTimes, end - start - 1 - moves * 2.0 / 60);

  // The mate animation plays to its end before anything else; then the win is routed.
  ASSERT_NE(Find("juesha(Clone)"), nullptr);
  EXPECT_EQ(ui->IsWinLoss, 0);
  ASSERT_TRUE(WaitUntil([this] { return Find("juesha(Clone)") == nullptr; }));
  EXPECT_EQ(ui->IsWinLoss, DefineData::whoWin);
  Wait(0.45);
  EXPECT_EQ(Find("NewWinOrLose"), nullptr) << "the panel waits half a second";
  Wait(0.1);
  GameObject* go = Find("NewWinOrLose");
  ASSERT_NE(go, nullptr);
  NewWinOrlose* panel = go->GetComponent<NewWinOrlose>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->AniObjArray[0]->activeSelf()) << "the win animation";
  EXPECT_FALSE(panel->AniObjArray[1]->activeSelf());

  // Pieces left, as the engine has them.
  int mine = 0, theirs = 0;
  for (int sq : BoardSquares()) {
    const int pc = Dll().ucpcSquares(sq);
    if (pc == 0) continue;
    ((pc < 16) == (player == 0) ? mine : theirs) += 1;
  }
  EXPECT_EQ(DefineData::PlayerLastPieces, mine);
  EXPECT_EQ(DefineData::ComputerLastPices, theirs);
  const int gold = 200 + 10 * theirs;
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), 500 + gold);
  EXPECT_EQ(plat::PlayerPrefs::GetInt("Mygold", 0), 500 + gold) << "stored at once";
  EXPECT_EQ(panel->PlayerCoinNumtext->text, std::to_string(gold));
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerExp), 200);
  EXPECT_FLOAT_EQ(plat::PlayerPrefs::GetFloat("qk_xq_net_score", 0), 25);
  EXPECT_EQ(panel->m_SliderText->text, "25/20");
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankWin), 1);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankNum), 1);
  EXPECT_FALSE(DefineData::Ins()->RankBeginingGame) << "the clocks stop with the panel";

  // The statistics lines, revealed one after another, each value in the lines' value column.
  Wait(2.2);
  auto line = [](plat::Text* t) {
    plat::Transform* value = t->transform()->Find(NewWinOrlose::kValueColumn);
    return t->text + "|" + (value ? value->gameObject()->GetComponent<plat::Text>()->text : "");
  };
  EXPECT_EQ(line(panel->PlayerRoundText.get()), "对弈回合|" + std::to_string(moves));
  EXPECT_EQ(line(panel->PlayerLastPieceText.get()), "剩余棋子|" + std::to_string(mine));
  EXPECT_EQ(line(panel->ComputerLastPicesText.get()), "对手剩余棋子|" + std::to_string(theirs));
}

INSTANTIATE_TEST_SUITE_P(Colours, RankedWholeGameTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 0 ? "PlayerRed" : "PlayerBlack");
                         });

// ---- Undo and restart in a game against the computer, either colour ----

class AIGameTest : public WholeGameTest, public testing::WithParamInterface<int> {
 public:
  // The level menu with the colour of the test; with Black the computer opens.
  void StartWithColour() {
    Open(kAI);
    StartFromLevelMenu(GetParam() == 0 ? "Toggle1" : "Toggle2");
    ASSERT_TRUE(WaitForPlayer());
    ASSERT_EQ(pad->m_nMyColor, GetParam());
    ASSERT_EQ(GamePad::m_ptagChess.bFlipped, GetParam() == 1) << "Black plays from the bottom";
    ASSERT_EQ(pad->HistoryCount(), GetParam() == 0 ? 1 : 2) << "with Black the computer opens";
  }
};

// The cannon takes the horse behind the other cannon; after the computer's reply one tap on
// undo takes back the reply at once (showing what it took), then 0.4 s later the player's
// capture, with the horse back in place and the player to move.
TEST_P(AIGameTest, UndoRightAfterTheReplyTakesBackTwoPliesAndShowsTheCapturedPiecesAtOnce) {
  const int player = GetParam();
  DefineData::GetPropHuiqi = 1;
  StartWithColour();
  const std::vector<int> before = EngineBoard();
  const int history = pad->HistoryCount();
  int capture = 0;
  for (const char* text : player == 0 ? std::vector<const char*>{"h3h10", "b3b10"}
                                      : std::vector<const char*>{"h8h1", "b8b1"}) {
    if (Dll().LegalMove(Mv(text))) {
      capture = Mv(text);
      break;
    }
  }
  ASSERT_NE(capture, 0) << "the computer's opening left no cannon capture";
  const int horse = Dll().ucpcSquares(capture >> 8);
  ASSERT_NE(horse, 0);
  TapMove(capture);
  ASSERT_EQ(pad->HistoryCount(), history + 1);
  const std::vector<int> afterCapture = EngineBoard();
  ASSERT_TRUE(WaitForPlayer());
  ASSERT_FALSE(pad->GetGameover());
  ASSERT_EQ(pad->HistoryCount(), history + 2);
  const int reply = GamePad::m_ptagChess.mvLast;
  const int takenByReply = PieceIn(afterCapture, reply >> 8);

  Tap("huiqi");
  EXPECT_TRUE(log.Contains("历史步数:" + std::to_string(history + 2)));
  EXPECT_EQ(pad->HistoryCount(), history + 1) << "the reply is taken back at once";
  GameObject* onReplySquare = PieceOnSquare(reply >> 8);
  if (takenByReply != 0) {
    ASSERT_NE(onReplySquare, nullptr) << "the piece the reply took is shown again at once";
    EXPECT_TRUE(onReplySquare->activeSelf());
    EXPECT_TRUE(onReplySquare->CompareTag(takenByReply < 16 ? "red" : "black"));
  } else {
    EXPECT_EQ(onReplySquare, nullptr);
  }
  // No board move between the two steps.
  TapMove(player == 0 ? "a4a5" : "a7a6");
  EXPECT_EQ(pad->HistoryCount(), history + 1);

  Wait(0.45);
  EXPECT_EQ(pad->HistoryCount(), history);
  EXPECT_EQ(pad->SideToMove(), player) << "the player is to move again";
  EXPECT_EQ(EngineBoard(), before) << "both plies are taken back";
  GameObject* back = PieceOnSquare(capture >> 8);
  ASSERT_NE(back, nullptr) << "the captured horse is back at once";
  EXPECT_TRUE(back->CompareTag(horse < 16 ? "red" : "black"));
  // A piece taken up while the second step's piece is still on its way hands nothing on.
  TapSquare(Sq(player == 0 ? "a4" : "a7"));
  Wait(1.0);
  EXPECT_TRUE(Idle()) << "the computer does not move for the player";
  EXPECT_EQ(pad->HistoryCount(), history);
  EXPECT_EQ(pad->SideToMove(), player);
  ExpectBoardMatchesEngine();
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), 0) << "one undo prop used";
  EXPECT_TRUE(ui->HuiQiVideo->activeSelf()) << "the last one: the video mark takes its place";

  // The game goes on from there.
  TapMove(capture);
  EXPECT_EQ(pad->HistoryCount(), history + 1);
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(pad->HistoryCount(), history + 2);
}

// A restart from the bottom menu in the middle of a game: the same colour, the board still
// turned for Black, every piece back, the statistics cleared, and with Black the computer opens
// again.
TEST_P(AIGameTest, RestartMidGameStartsOverWithTheSameColour) {
  const int player = GetParam();
  StartWithColour();
  for (int i = 0; i < 3; ++i) {
    TapMove(PlayerMove(3));
    ASSERT_TRUE(WaitForPlayer());
    ASSERT_FALSE(pad->GetGameover());
  }
  ASSERT_EQ(DefineData::Battleround, 3);
  Tap("restart");
  GameObject* dialog = Find("Tips(Clone)");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(Find("Textstr")), "确定要重新开始本局吗？");
  Tap("BtnSure");
  EXPECT_EQ(Find("Tips(Clone)"), nullptr);
  EXPECT_EQ(DefineData::Battleround, 0);
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(pad->m_nMyColor, player);
  EXPECT_EQ(GamePad::m_ptagChess.bFlipped, player == 1);
  EXPECT_FALSE(ui->AILevelPanel->activeSelf()) << "a restart keeps the chosen level and colour";
  ASSERT_EQ(pad->HistoryCount(), player == 0 ? 1 : 2);
  // The opening position again, less the computer's first move when it has red.
  const std::vector<int> opening = FenBoard(kStartFen);
  const std::vector<int> now = EngineBoard();
  int changed = 0;
  for (size_t i = 0; i < now.size(); ++i) changed += now[i] != opening[i];
  EXPECT_EQ(changed, player == 0 ? 0 : 2);
  Wait(0.7);
  ExpectBoardMatchesEngine();
}

INSTANTIATE_TEST_SUITE_P(Colours, AIGameTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 0 ? "PlayerRed" : "PlayerBlack");
                         });

// ---- One table, two games; leaving while the computer thinks ----

class TableLifeTest : public WholeGameTest {
 public:
  // Plays the side to move of the player down to the end, at most `limit` moves.
  void PlayToTheEnd(int limit) {
    for (int turn = 0; turn < limit; ++turn) {
      ASSERT_TRUE(WaitForPlayer());
      if (pad->GetGameover()) return;
      const int history = pad->HistoryCount();
      TapMove(PlayerMove(4));
      ASSERT_EQ(pad->HistoryCount(), history + 1);
    }
  }
};

// A game won by mate, booked, and "Again": the level menu comes back, and the second game (now
// with Black) starts from a clean table: every piece back and on its point, no result left over.
TEST_F(TableLifeTest, AgainAfterAWonGameStartsACleanGameWithTheNewColour) {
  plat::PlayerPrefs::SetInt("AILevel", 1);
  Open(kAI);
  StartFromLevelMenu("Toggle1");
  plat::PlayerPrefs::SetInt("AILevel", 1);  // the weakest opponent, whatever the menu stored
  PlayToTheEnd(150);
  ASSERT_TRUE(pad->GetGameover());
  ASSERT_TRUE(log.Contains("结果:红方将死黑方，红方胜"));
  ASSERT_TRUE(WaitUntil([this] { return Find("WinOrLoss(Clone)") != nullptr; }));
  Wait(0.2);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerbattleAINum), 1);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerBattleAIWin), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerBattleAIWinRate), 100);

  GameObject* again = Find("Again");
  ASSERT_NE(again, nullptr);
  Tap(again);
  Wait(0.1);
  EXPECT_EQ(Find("WinOrLoss(Clone)"), nullptr);
  ASSERT_TRUE(ui->AILevelPanel->activeInHierarchy());
  StartFromLevelMenu("Toggle2");
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_FALSE(pad->GetGameover());
  EXPECT_EQ(pad->m_nMyColor, 1);
  EXPECT_TRUE(GamePad::m_ptagChess.bFlipped);
  EXPECT_EQ(pad->HistoryCount(), 2) << "the computer opened the new game";
  EXPECT_EQ(DefineData::Battleround, 0);
  Wait(0.5);
  ExpectBoardMatchesEngine();
  EXPECT_GE(ActivePieces().size(), 31u);
  EXPECT_EQ(Find("juesha(Clone)"), nullptr);

  // And it is played as usual.
  TapMove(PlayerMove(2));
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(pad->HistoryCount(), 4);
  EXPECT_FALSE(pad->GetGameover());
}

// The other way round: a careless player (one ply deep) against a stronger computer, which
// mates; the older panel shows Black's win and books the loss.
TEST_F(TableLifeTest, ComputerMatesACarelessPlayerAndTheLossIsBooked) {
  Open(kAI);
  StartFromLevelMenu("Toggle1");
  plat::PlayerPrefs::SetInt("AILevel", 4);
  for (int turn = 0; turn < 150 && !pad->GetGameover(); ++turn) {
    ASSERT_TRUE(WaitForPlayer());
    if (pad->GetGameover()) break;
    TapMove(PlayerMove(1));
  }
  ASSERT_TRUE(pad->GetGameover());
  ASSERT_TRUE(log.Contains("结果:黑方将死红方，黑方胜")) << "the computer did not mate";
  EXPECT_EQ(DefineData::whoWin, static_cast<int>(enumAniIndex::BlackWin));
  EXPECT_EQ(pad->SideToMove(), 0) << "the mated player is to move";
  ASSERT_NE(Find("juesha(Clone)"), nullptr);
  ASSERT_TRUE(WaitUntil([this] { return Find("WinOrLoss(Clone)") != nullptr; }));
  Wait(0.2);
  WinOrLoss* panel = Find("WinOrLoss(Clone)")->GetComponent<WinOrLoss>();
  EXPECT_EQ(panel->PadImageTitle->sprite, "Result/blackwin");
  EXPECT_EQ(panel->NextBtn->name, "Again");
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerBattleAILose), 1);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerBattleAIWin), 0);
  EXPECT_FLOAT_EQ(static_cast<float>(DefineData::GetPlayerBattleAIWinRate), 0);
  // After the end the board takes no taps and the computer does not move again.
  const int history = pad->HistoryCount();
  for (const char* mv : {"e1e2", "e1f1", "d1e2", "f1e2"}) TapMove(mv);
  Wait(3.0);
  EXPECT_EQ(pad->HistoryCount(), history);
}

// A quick player: a move tapped in the very first frames after the set-up, while the placements
// of the set-up are still settling, is taken and shown, and the turn passes on.
TEST_F(TableLifeTest, MoveTappedRightAfterTheSetUpIsShownAndPassesTheTurn) {
  Open(kDouble);
  TapMove("h3e3");
  ASSERT_EQ(pad->HistoryCount(), 2);
  Wait(0.7);
  EXPECT_TRUE(Idle()) << "the table hangs after the move";
  EXPECT_EQ(pad->SideToMove(), 1);
  ExpectBoardMatchesEngine();
  TapMove("h10g8");
  EXPECT_EQ(pad->HistoryCount(), 3);
}

// Two people on one device play to mate (Red searching deeper than Black); the older panel shows
// Red's win and "Again" starts a new two-player game at once, Red to move, nobody computer-played.
TEST_F(TableLifeTest, TwoPlayerGameToMateThenAgain) {
  Open(kDouble);
  for (int ply = 0; ply < 300 && !pad->GetGameover(); ++ply) {
    ASSERT_TRUE(WaitForPlayer());
    if (pad->GetGameover()) break;
    const int history = pad->HistoryCount();
    TapMove(PlayerMove(pad->SideToMove() == 0 ? 3 : 1));
    ASSERT_EQ(pad->HistoryCount(), history + 1);
    EXPECT_FALSE(pad->m_bIsAiResponseMove()) << "nobody is computer-played";
  }
  ASSERT_TRUE(pad->GetGameover());
  // Red's deeper search ends it by leaving Black no move at all.
  ASSERT_TRUE(log.Contains("结果:黑方无子可走（困毙），红方胜"));
  ASSERT_TRUE(WaitUntil([this] { return Find("WinOrLoss(Clone)") != nullptr; }));
  Wait(0.2);
  WinOrLoss* panel = Find("WinOrLoss(Clone)")->GetComponent<WinOrLoss>();
  EXPECT_EQ(panel->PadImageTitle->sprite, "Result/redwin");
  ASSERT_EQ(panel->NextBtn->name, "Again");
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerBattleAIWin), 0)
      << "not a game against the computer";
  Tap(panel->NextBtn.get());
  Wait(0.5);
  EXPECT_EQ(Find("WinOrLoss(Clone)"), nullptr);
  EXPECT_FALSE(ui->AILevelPanel->activeSelf());
  EXPECT_FALSE(pad->GetGameover());
  EXPECT_EQ(EngineBoard(), FenBoard(kStartFen));
  ExpectBoardMatchesEngine();
  TapMove("h3e3");
  Wait(0.7);
  TapMove("h10g8");
  EXPECT_EQ(pad->HistoryCount(), 3) << "both sides move by taps again";
}

// Leaving through the back button while the computer's reply is still to come: the table goes
// with the scene and the reply is never made. (On the virtual clock the search itself lands in
// the frame after it starts, so the player can only leave during the 1.5 s hold.)
TEST_F(TableLifeTest, LeavingBeforeTheComputersReplyDropsIt) {
  bool menuLoaded = false;
  plat::SceneManager::Register("Scenes/MenuScene", [&](plat::Scene&) { menuLoaded = true; });
  Open(kAI);
  StartFromLevelMenu("Toggle1");
  TapMove("h3e3");
  Wait(0.7);
  ASSERT_TRUE(pad->m_bIsAiResponseMove()) << "the computer's reply is on its way";
  Tap("BackBtn");
  ASSERT_NE(Find("Tips(Clone)"), nullptr) << "the game is not over: leaving is asked";
  Tap("BtnSure");
  Wait(0.6);
  ASSERT_TRUE(menuLoaded);
  pad = nullptr;
  EXPECT_EQ(GamePad::Ins(), nullptr);
  Wait(2.0);
  EXPECT_FALSE(log.Contains("GetResult")) << "the reply is never made";
  EXPECT_EQ(Dll().GET_m_nHistory(), 2) << "the engine keeps the position of the player's move";
}

}  // namespace
}  // namespace scenario
