// The turn flow: the player's move and the computer's reply with their timings, undo, hints,
// restart, and the search thread's lifecycle (leaving while it thinks, a failing search).
#include <stdexcept>

#include "board_fixture.h"

namespace gp_test {
namespace {

constexpr int kAI = 1, kDouble = 2, kPuzzle = 3, kMatch = 6;

// A search that never reaches its time limit: it runs until it is stopped.
int64_t StillClock() {
  return 0;
}

// A search the test keeps running while frames go by (as on the game's real clock): its reply
// is not waited for by the frames of the virtual clock.
void DoNotWaitForTheReply(plat::Application& app) {
  app.time().dispatch().expectWaitLimit = 0;
}

TEST_F(BoardTest, PlayerMoveThenTheComputerReplyWithTheirTimings) {
  StartTable(kAI);
  StartAIGame();
  GameObject* cannon = PieceOn("h3");
  TapMove("h3e3");
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  EXPECT_EQ(GamePad::m_ptagChess.mvLast, Mv("h3e3"));
  EXPECT_EQ(cannon->GetComponent<Tag>()->Mytag, pad->getTagByInitXY(7, 10));
  EXPECT_TRUE(pad->m_bIsAIPlaying());
  EXPECT_EQ(DefineData::Battleround, 1);
  // The begin marker shows where the cannon came from.
  EXPECT_TRUE(pad->mMoveItemBeginPos_People->activeSelf());
  EXPECT_EQ(pad->mMoveItemBeginPos_People->transform()->localPosition(),
            PointObject(10, 10)->transform()->localPosition());

  // Taps are refused while the move is shown: the black horse cannot be taken as a selection.
  TapSquare("b10");
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, 0);
  // So is a hint (it would search for the computer's side).
  EXPECT_FALSE(pad->CanDoTips());
  pad->DoTips();
  EXPECT_FALSE(pad->mIsChangeAI());
  EXPECT_FALSE(pad->m_bIsTiping());

  // The cannon lands after 0.3 s; the end marker shows at 0.4 s; the search is asked for 0.6 s
  // after the move began.
  app.RunFor(0.35);
  EXPECT_EQ(cannon->transform()->localPosition(), PointObject(7, 10)->transform()->localPosition());
  EXPECT_FALSE(pad->m_bIsAiResponseMove());
  app.RunFor(0.3);
  EXPECT_TRUE(pad->mMoveItemEndPos_People->activeSelf());
  EXPECT_TRUE(pad->m_bIsAiResponseMove());
  EXPECT_TRUE(pad->m_bIsTiping());

  // The search's result lands in the next frame of the virtual clock; the reply is held 1.5 s
  // after it.
  app.Frame();
  ASSERT_FALSE(pad->IsSearching());
  EXPECT_TRUE(pad->m_bIsTiping()) << "still busy while the reply is held";
  EXPECT_EQ(Dll().GET_m_nHistory(), 2) << "the move is not made before the hold";
  app.RunFor(1.4);
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  app.RunFor(0.15);
  EXPECT_EQ(Dll().GET_m_nHistory(), 3);
  EXPECT_EQ(Dll().getsdPlayer(), 0);
  EXPECT_EQ(DefineData::Battleround, 1) << "computer moves are not counted";
  // Its piece is highlighted until the move ends; the player may tap 0.6 s after it began.
  EXPECT_NE(pad->mComputerSelectItem.get(), nullptr);
  EXPECT_FALSE(Idle());
  app.RunFor(0.65);
  EXPECT_EQ(pad->mComputerSelectItem.get(), nullptr);
  EXPECT_TRUE(Idle());
}

TEST_F(BoardTest, TwoPlayerUndoTakesBackOnePlyAndPassesTheTurnBack) {
  StartTable(kDouble);
  TapMove("h3e3");
  app.RunFor(0.7);
  EXPECT_TRUE(Idle()) << "two players: no search";
  TapMove("h10g8");
  // While the move is shown there is nothing to undo yet.
  EXPECT_EQ(pad->getIsAllowundo(), enumHuiQiReturnCode::OnAiMoving);
  EXPECT_FALSE(pad->IsAllowUndo());
  app.RunFor(0.7);
  ASSERT_EQ(Dll().GET_m_nHistory(), 3);
  EXPECT_EQ(pad->getIsAllowundo(), enumHuiQiReturnCode::OnOk);
  ASSERT_TRUE(pad->IsAllowUndo());
  pad->UndoMove(true);
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  // In the 0.4 s before the second step no board move is taken.
  TapMove("e3e7");
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  EXPECT_FALSE(pad->IsAllowUndo());
  app.RunFor(0.45);
  EXPECT_EQ(Dll().getsdPlayer(), 1) << "Black, whose move was taken back, moves again";
  EXPECT_EQ(Dll().ucpcSquares(Sq("h10")), 19);
  app.RunFor(0.5);
  EXPECT_EQ(PieceOn("h10")->name, "Image_BlackItem_Ma2");
  EXPECT_EQ(PieceOn("g8"), nullptr);
  // Black moves again, differently.
  TapMove("b10c8");
  EXPECT_EQ(Dll().GET_m_nHistory(), 3);
}

TEST_F(BoardTest, UndoAfterTheComputerReplyTakesBackTwoPliesAndRestoresTheCapture) {
  StartTable(kAI);
  plat::PlayerPrefs::SetInt("AILevel", 3);
  StartAIGame();
  // The cannon takes the horse behind the black cannon; the chariot takes it back.
  TapMove("h3h10");
  ASSERT_TRUE(WaitForPlayer());
  ASSERT_EQ(GamePad::m_ptagChess.mvLast, Mv("i10h10")) << "the computer took the cannon back";
  GameObject* redCannon = nullptr;
  for (int i = 0; i < pad->ChessObj->childCount(); ++i)
    if (pad->ChessObj->child(i)->name == "Image_RedItem_Pao2") redCannon = pad->ChessObj->child(i);
  ASSERT_FALSE(redCannon->activeSelf());

  ASSERT_EQ(pad->getIsAllowundo(), enumHuiQiReturnCode::OnOk);
  pad->UndoMove(true);
  // The taken cannon is back at once under the chariot's old square.
  EXPECT_TRUE(redCannon->activeSelf());
  EXPECT_EQ(PieceOn("h10"), redCannon);
  app.RunFor(0.45);
  // Second ply: the black horse is back on h10, the cannon on h3, Red to move.
  EXPECT_EQ(Dll().GET_m_nHistory(), 1);
  EXPECT_EQ(Dll().getsdPlayer(), 0);
  EXPECT_EQ(Dll().ucpcSquares(Sq("h3")), 13);
  EXPECT_EQ(Dll().ucpcSquares(Sq("h10")), 19);
  EXPECT_EQ(Dll().ucpcSquares(Sq("i10")), 20);
  EXPECT_EQ(PieceOn("h10")->name.rfind("Image_BlackItem_Ma", 0), 0u);
  app.RunFor(0.5);
  EXPECT_EQ(PieceOn("h3"), redCannon);
  EXPECT_EQ(PieceOn("i10")->name.rfind("Image_BlackItem_Ju", 0), 0u);
  EXPECT_TRUE(Idle());
  EXPECT_EQ(pad->getIsAllowundo(), enumHuiQiReturnCode::OnNoStep);
}

TEST_F(BoardTest, UndoAndHintAreRefusedWhileTheComputerThinks) {
  xq::Chalgorithm::SetTickCounter(&StillClock);
  DoNotWaitForTheReply(app);
  plat::PlayerPrefs::SetInt("AILevel", 30);
  StartTable(kAI);
  StartAIGame();
  TapMove("h3e3");
  app.RunFor(0.7);
  ASSERT_TRUE(pad->IsSearching());
  // What the clock and the undo button read comes from before the search.
  EXPECT_EQ(pad->SideToMove(), 1);
  EXPECT_EQ(pad->HistoryCount(), 2);
  EXPECT_FALSE(pad->IsAllowUndo());
  EXPECT_EQ(pad->getIsAllowundo(), enumHuiQiReturnCode::OnNoStep) << "two entries only";
  pad->UndoMove(true);
  pad->DoTips();
  pad->AIResponseMove(3);
  TapSquare("e3");
  EXPECT_TRUE(pad->IsSearching());
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, 0);
  // Stop it the way leaving the table does.
  Dll().StopSearch();
  ASSERT_TRUE(RunUntil([this] { return !pad->IsSearching(); }));
}

TEST_F(BoardTest, LeavingWhileTheComputerThinksStopsTheSearchAndDropsItsMove) {
  xq::Chalgorithm::SetTickCounter(&StillClock);
  DoNotWaitForTheReply(app);
  plat::PlayerPrefs::SetInt("AILevel", 40);
  StartTable(kAI);
  StartAIGame();
  TapMove("h3e3");
  const std::string position = Dll().ToFEN();
  app.RunFor(0.7);
  ASSERT_TRUE(pad->IsSearching());
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  GameObject* board = pad->gameObject();
  plat::Destroy(pad);
  app.Frame();  // the controller goes at the end of this frame: the worker is stopped and joined
  EXPECT_EQ(GamePad::Ins(), nullptr);
  // Nothing of the search reaches the board, however long we wait.
  app.RunFor(3);
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  EXPECT_EQ(Dll().ToFEN(), position);

  // The next table plays as usual: its set-up clears the stop request.
  xq::Chalgorithm::SetTickCounter(nullptr);
  app.time().dispatch().expectWaitLimit = 60;
  plat::PlayerPrefs::SetInt("AILevel", 2);
  pad = board->AddComponent<GamePad>();
  app.Frame();
  StartAIGame();
  TapMove("h3e3");
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(Dll().GET_m_nHistory(), 3);
}

// A game that ends while the computer thinks (a resignation, a clock run out) is over at once:
// the search is stopped and joined there and then, nothing says a search still runs, the engine
// is the table's again and its stop request is cleared for whatever searches next.
TEST_F(BoardTest, GameEndedWhileTheComputerThinksClearsTheSearchAtOnce) {
  xq::Chalgorithm::SetTickCounter(&StillClock);
  DoNotWaitForTheReply(app);
  plat::PlayerPrefs::SetInt("AILevel", 40);
  StartTable(kAI);
  StartAIGame();
  TapMove("h3e3");
  const std::string position = Dll().ToFEN();
  app.RunFor(0.7);
  ASSERT_TRUE(pad->IsSearching());
  ASSERT_TRUE(pad->IsComputerThinking());
  pad->SetGameover(true);  // as the resignation and the clocks end the game
  EXPECT_FALSE(pad->IsSearching());
  EXPECT_FALSE(pad->thread.joinable()) << "the worker was joined";
  EXPECT_FALSE(pad->m_bIsTiping());
  EXPECT_FALSE(pad->m_bIsAIPlaying());
  EXPECT_FALSE(pad->IsComputerThinking());
  EXPECT_FALSE(xq::Chalgorithm::StopRequested());
  EXPECT_EQ(Dll().ToFEN(), position) << "the position as the search found it";
  EXPECT_EQ(pad->HistoryCount(), 2);
  // Its late post is dropped: the reply never comes.
  app.RunFor(3);
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  EXPECT_EQ(pad->Turn().phase, TurnState::Phase::PlayerToMove);
}

// The turn state walks the diagram of the turn flow; the flags the game reads follow it.
TEST_F(BoardTest, TurnStateFollowsTheDiagram) {
  using Phase = TurnState::Phase;
  StartTable(kPuzzle);
  // (The puzzle mode with no puzzle is the opening, Black played by the computer.)
  auto phase = [this] { return pad->Turn().phase; };
  // Frames until the phase leaves `from` (the search's post lands in the frame after its start).
  auto leave = [&](Phase from) {
    for (int i = 0; i < 600 && phase() == from; ++i) app.Frame();
  };
  ASSERT_EQ(phase(), Phase::PlayerToMove);
  TapMove("h3e3");
  EXPECT_EQ(phase(), Phase::PlayerMoveShown);
  EXPECT_TRUE(pad->m_bIsAIPlaying());
  EXPECT_FALSE(pad->m_bIsTiping());
  leave(Phase::PlayerMoveShown);
  EXPECT_EQ(phase(), Phase::Searching);
  EXPECT_EQ(pad->Turn().search, TurnState::Search::Reply);
  EXPECT_TRUE(pad->IsSearching() && pad->m_bIsTiping() && pad->m_bIsAIPlaying());
  app.Frame();  // the post lands on the virtual clock
  EXPECT_EQ(phase(), Phase::ReplyPending);
  EXPECT_NE(pad->Turn().mvReply, 0) << "the worker handed its move over";
  EXPECT_FALSE(pad->IsSearching());
  app.RunFor(1.55);
  EXPECT_EQ(phase(), Phase::ComputerMoveShown);
  EXPECT_TRUE(pad->m_bIsAiResponseMove());
  app.RunFor(0.65);
  EXPECT_EQ(phase(), Phase::PlayerToMove);
  EXPECT_EQ(pad->Turn().search, TurnState::Search::None);

  // A hint: searched, held and shown for the player, then the computer's own answer, in which
  // the player's move is no longer being played.
  pad->DoTips();
  EXPECT_EQ(phase(), Phase::Searching);
  EXPECT_TRUE(pad->mIsChangeAI());
  EXPECT_FALSE(pad->m_bIsAIPlaying());
  ASSERT_TRUE(RunUntil([&] { return phase() == Phase::Searching && !pad->mIsChangeAI(); }));
  EXPECT_EQ(pad->Turn().search, TurnState::Search::Own);
  EXPECT_EQ(pad->getIsAllowundo(), enumHuiQiReturnCode::OnThinking);
  ASSERT_TRUE(WaitForPlayer());

  // Undo (of the hint and its answer): the 0.4 s between its steps, then the player again.
  ASSERT_TRUE(pad->IsAllowUndo());
  pad->UndoMove(true);
  EXPECT_EQ(phase(), Phase::Undoing);
  EXPECT_TRUE(pad->m_bIsUndoing());
  app.RunFor(0.45);
  EXPECT_EQ(phase(), Phase::PlayerToMove);

  // A restart from the middle of a reply puts everything back with one reset.
  TapMove("b1c3");
  leave(Phase::PlayerMoveShown);
  ASSERT_EQ(phase(), Phase::Searching);
  pad->Restart();
  EXPECT_EQ(phase(), Phase::PlayerToMove);
  EXPECT_FALSE(pad->IsSearching() || pad->m_bIsTiping() || pad->m_bIsAIPlaying() ||
               pad->mIsChangeAI() || pad->m_bIsUndoing() || pad->IsComputerThinking());
  EXPECT_TRUE(pad->isReastGame());
  app.RunFor(3);
  EXPECT_EQ(Dll().GET_m_nHistory(), 1) << "the dropped reply never came";
  EXPECT_FALSE(pad->isReastGame()) << "over with the set-up's first landing";
}

void ThrowingObserver(void*, const xq::IterationInfo&) {
  throw std::runtime_error("out of memory");
}

TEST_F(BoardTest, FailedSearchEndsTheGameInAnOrderlyWay) {
  StartTable(kAI);
  StartAIGame();
  xq::Chalgorithm::SetIterationObserver(&ThrowingObserver, nullptr);
  plat::ScopedLogCapture log;
  TapMove("h3e3");
  ASSERT_TRUE(RunUntil([] { return GamePad::m_ptagChess.bGameOver; }));
  EXPECT_TRUE(log.Contains("AI 搜索异常: out of memory"));
  EXPECT_TRUE(log.Contains("和棋"));
  EXPECT_EQ(DefineData::TipsMarkText, DefineData::Localized("AIThinkFailed"));
  EXPECT_TRUE(Idle()) << "no flag left hanging";
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  // A new game can be started from the result panel.
  xq::Chalgorithm::SetIterationObserver(nullptr, nullptr);
  pad->Restart();
  EXPECT_FALSE(GamePad::m_ptagChess.bGameOver);
  TapMove("h3e3");
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(Dll().GET_m_nHistory(), 3);
}

TEST_F(BoardTest, HintInAPuzzleIsPlayedForThePlayerAndAnswered) {
  BuildTable(kPuzzle);
  json->m_tagChaView = std::make_unique<JsonManager::ChallengeList>();
  json->m_tagChaView->push_back({5, "3k5/4a4/9/9/9/9/9/9/9/R4K3", "", false, 0});
  DefineData::LEVELNUM = 5;
  defineData->AILevelData.CanJuTipLevel = 4;
  pad->StartGame();
  app.Frame();
  ASSERT_EQ(Dll().getsdPlayer(), 0);
  plat::ScopedLogCapture log;
  pad->DoTips();
  EXPECT_TRUE(pad->mIsChangeAI());
  EXPECT_TRUE(pad->m_bIsTiping());
  EXPECT_TRUE(log.Contains("提示深度   =4"));
  // The hint is played for Red; then the computer answers with Black (unless it was mate).
  // (The engine is only looked at while no search runs: the worker moves pieces in place.)
  ASSERT_TRUE(RunUntil([this] { return !pad->IsSearching() && Dll().GET_m_nHistory() == 2; }));
  EXPECT_EQ(Dll().getsdPlayer(), 1);
  ASSERT_TRUE(WaitForPlayer());
  ASSERT_FALSE(GamePad::m_ptagChess.bGameOver);
  EXPECT_EQ(Dll().GET_m_nHistory(), 3);
  EXPECT_EQ(Dll().getsdPlayer(), 0);
  EXPECT_FALSE(pad->mIsChangeAI());
}

// After an undo the last-move markers show the move that led to the position now on the board
// (none at the start), not the move taken back.
TEST_F(BoardTest, AfterAnUndoTheMarkersShowTheMoveThatLedToTheBoard) {
  auto expectMarkers = [this](int mv) {
    GameObject* begin = pad->mMoveItemBeginPos_People.get();
    GameObject* end = pad->mMoveItemEndPos_People.get();
    EXPECT_EQ(GamePad::m_ptagChess.mvLast, mv);
    EXPECT_EQ(begin->activeSelf(), mv != 0);
    EXPECT_EQ(end->activeSelf(), mv != 0);
    if (mv == 0) return;
    auto [sx, sy] = PointOf(mv & 255);
    auto [dx, dy] = PointOf(mv >> 8);
    EXPECT_EQ(begin->transform()->localPosition(),
              PointObject(sx, sy)->transform()->localPosition());
    EXPECT_EQ(end->transform()->localPosition(), PointObject(dx, dy)->transform()->localPosition());
  };

  // Two players: one ply back, the first move stands.
  StartTable(kDouble);
  TapMove("h3e3");
  app.RunFor(0.7);
  TapMove("h10g8");
  app.RunFor(0.7);
  pad->UndoMove(true);
  app.RunFor(1);
  {
    SCOPED_TRACE("two players");
    expectMarkers(Mv("h3e3"));
  }

  // Against the computer: two rounds, then two plies back twice.
  DefineData::FIGHTINGSCENENUM = kAI;
  pad->Restart();
  app.RunFor(0.5);
  TapMove("h3e3");
  ASSERT_TRUE(WaitForPlayer());
  const int firstReply = GamePad::m_ptagChess.mvLast;
  TapMove(EngineMove(1));
  ASSERT_TRUE(WaitForPlayer());
  ASSERT_EQ(Dll().GET_m_nHistory(), 5);
  pad->UndoMove(true);
  app.RunFor(1);
  ASSERT_EQ(Dll().GET_m_nHistory(), 3);
  {
    SCOPED_TRACE("the computer's first reply stands");
    expectMarkers(firstReply);
  }
  pad->UndoMove(true);
  app.RunFor(1);
  ASSERT_EQ(Dll().GET_m_nHistory(), 1);
  {
    SCOPED_TRACE("back at the start");
    expectMarkers(0);
  }
}

// The end of a move lowers the piece that made it. A piece the player picks up while the
// set-up placements or an undo are still landing stays in his hand and is his own move.
TEST_F(BoardTest, PieceTakenUpWhileASetUpOrAnUndoLandsStaysThePlayersMove) {
  plat::PlayerPrefs::SetInt("AILevel", 3);
  BuildTable(kAI);
  pad->StartGame();
  pad->InitChessPadByFEN(kAI);
  app.Frame();
  // Within the placements' 0.4 s: the cannon is taken up, then put down on e3.
  TapSquare("h3");
  app.RunFor(0.35);
  ASSERT_NE(pad->mSelectItem.get(), nullptr) << "the placements' end kept the selection";
  TapSquare("e3");
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  EXPECT_EQ(PieceOn("e3")->name, "Image_RedItem_Pao2");
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(Dll().GET_m_nHistory(), 3) << "the computer answered";

  // Undo both plies, then take a piece up while the second undo step is still landing.
  pad->UndoMove(true);
  app.RunFor(0.45);
  ASSERT_EQ(Dll().GET_m_nHistory(), 1);
  TapSquare("b3");
  app.RunFor(0.8);
  EXPECT_FALSE(pad->m_bIsAiResponseMove()) << "the computer must not move for the player";
  EXPECT_EQ(Dll().getsdPlayer(), 0);
  ASSERT_NE(pad->mSelectItem.get(), nullptr);
  EXPECT_GT(ShownMarkers(), 0) << "its targets still show";
  TapSquare("e3");
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(Dll().GET_m_nHistory(), 3);
  EXPECT_EQ(Dll().getsdPlayer(), 0);
}

TEST_F(BoardTest, RestartDuringAnUndoStartsCleanly) {
  StartTable(kDouble);
  TapMove("h3e3");
  app.RunFor(0.7);
  TapMove("h10g8");
  app.RunFor(0.7);
  pad->UndoMove(true);
  pad->Restart();
  app.RunFor(1);
  EXPECT_EQ(Dll().GET_m_nHistory(), 1);
  EXPECT_EQ(Dll().getsdPlayer(), 0) << "the half-done undo did not touch the new game";
  EXPECT_TRUE(Idle());
  EXPECT_EQ(DefineData::Battleround, 0);
  EXPECT_EQ(PieceOn("h3")->name, "Image_RedItem_Pao2");
  EXPECT_EQ(PieceOn("g8"), nullptr);
  TapMove("b3e3");
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
}

TEST_F(BoardTest, RestartWithAPieceSelectedLowersItWithoutHandingTheTurnOn) {
  StartTable(kAI);
  StartAIGame();
  TapSquare("h3");
  ASSERT_NE(pad->mSelectItem.get(), nullptr);
  GameObject* cannon = pad->mSelectItem.get();
  pad->Restart();
  app.RunFor(1);
  EXPECT_EQ(pad->mSelectItem.get(), nullptr);
  EXPECT_FALSE(pad->isReastGame());
  EXPECT_NEAR(cannon->transform()->GetChild(1)->localPosition().y, 0, 0.01f);
  EXPECT_FALSE(pad->m_bIsAiResponseMove()) << "the computer was not asked to move";
  EXPECT_EQ(Dll().GET_m_nHistory(), 1);
  EXPECT_EQ(ShownMarkers(), 0);
}

TEST_F(BoardTest, MatchedGameOpensOnlyAfterThePresentation) {
  // Draw until the computer has Red.
  StartTable(kMatch);
  for (int i = 0; i < 20 && pad->m_nMyColor == 0; ++i) pad->Restart();
  ASSERT_EQ(pad->m_nMyColor, 1);
  app.RunFor(1);
  EXPECT_FALSE(pad->m_bIsAiResponseMove());
  defineData->MatchBeginingGame = true;
  app.Frame();
  EXPECT_TRUE(pad->m_bIsAiResponseMove());
  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  // The game's seconds are counted while it runs.
  const int seconds = DefineData::BattleTimes;
  pad->updatetimes = 0;
  app.RunFor(2.5);
  EXPECT_EQ(DefineData::BattleTimes, seconds + 2);
}

TEST_F(BoardTest, MoveIntoCheckIsRefusedWithTheWarning) {
  StartTable(kDouble);
  LoadPosition("3k5/9/9/9/9/9/9/9/3r5/4K4 w");
  plat::ScopedLogCapture log;
  TapMove("e1d1");  // into the chariot's file
  EXPECT_EQ(Dll().GET_m_nHistory(), 1);
  EXPECT_TRUE(log.Contains("已经被将了嘿~"));
  EXPECT_EQ(DefineData::TipsMarkText, DefineData::Localized("ReadytoDie"));
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, Sq("e1")) << "the selection stays";
  TapSquare("f1");
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  EXPECT_TRUE(log.Contains("上局已存: 1步 "));
  // A refused move is no move: the game kept is not written again.
  app.RunFor(0.7);
  TapMove("d10d9");
  app.RunFor(0.7);
  log.Clear();
  TapMove("f1f2");  // onto the chariot's rank
  EXPECT_EQ(Dll().GET_m_nHistory(), 3);
  EXPECT_TRUE(log.Contains("已经被将了嘿~"));
  EXPECT_FALSE(log.Contains("上局已存"));
}

}  // namespace
}  // namespace gp_test
