// What the table shows of the turn: the two-player plaque of the side to move, the computer's
// thinking notice, and the shake of a selected piece whose tap cannot be played.
#include <algorithm>
#include <cmath>

#include "board_fixture.h"
#include "table/turn_marks.h"

namespace gp_test {
namespace {

constexpr int kAI = 1, kDouble = 2, kPuzzle = 3;

// A tick counter that never moves: a search measuring elapsed time against it sees 0 every time
// and so never reaches its time limit. Only a stop request ends it early.
int64_t StillClock() {
  return 0;
}

class TurnFeedbackTest : public BoardTest {
 public:
  // Looked up afresh on each call, beside the pieces under the board's parent. The result is null
  // when the board has no parent, the named object is absent or it lacks the component.
  TurnMarks* Marks() {
    plat::Transform* board = pad->ChessObj->transform()->parent();
    plat::Transform* t = board ? board->Find(TurnMarks::kObjectName) : nullptr;
    return t ? t->gameObject()->GetComponent<TurnMarks>() : nullptr;
  }
  // "red", "black" or "" for the plaque on show (both on would be "both").
  std::string PlaqueShown() {
    TurnMarks* m = Marks();
    // A value of its own, so a test expecting "" (no plaque on show) fails when the marks were
    // never made.
    if (!m) return "no marks";
    const bool red = m->RedMark->activeSelf(), black = m->BlackMark->activeSelf();
    return red && black ? "both" : red ? "red" : black ? "black" : "";
  }
  bool NoticeShown() {
    TurnMarks* m = Marks();
    // Missing marks read as a hidden notice here, unlike in PlaqueShown.
    return m && m->Thinking->activeSelf();
  }
};

TEST_F(TurnFeedbackTest, TwoPlayerPlaqueFollowsMovesUndoAndRestart) {
  StartTable(kDouble);
  EXPECT_EQ(PlaqueShown(), "red");
  TurnMarks* marks = Marks();
  ASSERT_NE(marks, nullptr);
  EXPECT_LT(marks->RedMark->transform()->localPosition().y, 0) << "Red's plaque at the foot";
  EXPECT_GT(marks->BlackMark->transform()->localPosition().y, 0);

  TapMove("h3e3");
  EXPECT_EQ(PlaqueShown(), "black") << "the turn passes as the move is made";
  app.RunFor(0.7);
  TapMove("h10g8");
  app.RunFor(0.7);
  EXPECT_EQ(PlaqueShown(), "red");
  // With two players this takes back one ply, in two steps 0.4 s apart; the 0.5 s below covers
  // both.
  pad->UndoMove(true);
  app.RunFor(0.5);
  EXPECT_EQ(PlaqueShown(), "black") << "Black, whose move was taken back, moves again";
  pad->Restart();
  app.Frame();
  EXPECT_EQ(PlaqueShown(), "red");
  EXPECT_FALSE(NoticeShown()) << "two players: nobody thinks for the table";
  // The same pointer as before the restart: the marks are reused, not built a second time.
  EXPECT_EQ(Marks(), marks) << "one set of marks for the scene";

  GamePad::m_ptagChess.bGameOver = true;
  app.Frame();
  EXPECT_EQ(PlaqueShown(), "") << "no turn after the end";
}

TEST_F(TurnFeedbackTest, AgainstTheComputerNoPlaqueOnlyTheNotice) {
  StartTable(kAI);
  StartAIGame();
  EXPECT_EQ(PlaqueShown(), "");
  EXPECT_FALSE(NoticeShown());
}

TEST_F(TurnFeedbackTest, ThinkingNoticeLastsWhileTheSearchRunsAndGoesWhenItsMoveLands) {
  xq::Chalgorithm::SetTickCounter(&StillClock);  // the search runs until it is stopped
  // Frames must not wait for the worker's reply, because under the still clock it comes only after
  // StopSearch.
  app.time().dispatch().expectWaitLimit = 0;
  plat::PlayerPrefs::SetInt("AILevel", 30);
  StartTable(kAI);
  StartAIGame();
  TapMove("h3e3");
  EXPECT_FALSE(NoticeShown()) << "the player's own move is being shown";
  // The search is asked for 0.6 s after the player's move began, so 0.7 s is just past its start.
  app.RunFor(0.7);
  ASSERT_TRUE(pad->IsSearching());
  EXPECT_TRUE(NoticeShown());
  EXPECT_GT(Marks()->Thinking->transform()->localPosition().y, 0) << "at the computer's edge";
  app.RunFor(1.5);
  ASSERT_TRUE(pad->IsSearching());
  EXPECT_TRUE(NoticeShown()) << "for as long as it thinks";

  // Stopping does not discard the search: its move is still posted, held for 1.5 s and then
  // played.
  Dll().StopSearch();
  ASSERT_TRUE(RunUntil([this] { return !pad->IsSearching(); }));
  // Just short of the 1.5 s hold, so the history still has two entries: the opening and the
  // player's move.
  app.RunFor(1.4);
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  EXPECT_TRUE(NoticeShown()) << "while the reply is held";
  ASSERT_TRUE(RunUntil([this] { return pad->HistoryCount() == 3; }));
  app.RunFor(0.3);
  EXPECT_TRUE(NoticeShown()) << "the piece is still on its way";
  // 0.45 s after the reply began: the piece has landed, but the player may not tap until 0.6 s.
  app.RunFor(0.15);
  EXPECT_FALSE(NoticeShown()) << "gone when the move has landed";
  EXPECT_TRUE(WaitForPlayer());
  EXPECT_FALSE(NoticeShown());
}

TEST_F(TurnFeedbackTest, HintSearchShowsNoNoticeButTheAnswerDoes) {
  BuildTable(kPuzzle);
  json->m_tagChaView = std::make_unique<JsonManager::ChallengeList>();
  json->m_tagChaView->push_back({5, "3k5/4a4/9/9/9/9/9/9/9/R4K3", "", false, 0});
  DefineData::LEVELNUM = 5;
  // The depth the hint search uses.
  defineData->AILevelData.CanJuTipLevel = 4;
  pad->StartGame();
  app.Frame();
  pad->DoTips();
  app.Frame();
  EXPECT_FALSE(NoticeShown()) << "the hint is the player's move";
  bool noticeDuringAnswer = false;
  ASSERT_TRUE(RunUntil([&] {
    // Gathered on every frame, since the notice is gone again once the answer has landed. The
    // history reaches 3 with the opening, the hint and the answer; a mate by the hint ends the
    // wait too and fails the assertion below.
    noticeDuringAnswer |= NoticeShown() && pad->IsComputerThinking();
    return pad->HistoryCount() == 3 || GamePad::m_ptagChess.bGameOver;
  }));
  ASSERT_FALSE(GamePad::m_ptagChess.bGameOver);
  EXPECT_TRUE(noticeDuringAnswer);
}

TEST_F(TurnFeedbackTest, UnplayableTapShakesTheSelectedPieceWhichStaysSelected) {
  struct Case {
    const char* name;
    const char* fen;  // empty: the opening position
    const char* piece;
    const char* tapped;
    bool checkTip;
  };
  // From h3 both g5 and b10 are off the cannon's file and rank. In the third case the chariot on
  // d2 covers d1.
  const Case cases[] = {
      {"a point the piece cannot reach", "", "h3", "g5", false},
      {"an enemy piece it cannot take", "", "h3", "b10", false},
      {"a move into check", "3k5/9/9/9/9/9/9/9/3r5/4K4 w", "e1", "d1", true},
  };
  StartTable(kDouble);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh board with nothing selected, and the second after it lets the
    // placements land before positions are read.
    pad->Restart();
    app.RunFor(1);
    if (*c.fen) LoadPosition(c.fen);
    // Text left by an earlier case would otherwise pass for this one's warning.
    DefineData::TipsMarkText.clear();
    TapSquare(c.piece);
    GameObject* piece = pad->mSelectItem.get();
    ASSERT_NE(piece, nullptr);
    app.RunFor(0.3);  // lifted
    // Lifting moves the piece's child, not the piece itself, so this is the resting point the
    // shake has to return to.
    const Vec3 home = piece->transform()->localPosition();
    const int selected = GamePad::m_ptagChess.sqSelected;

    TapSquare(c.tapped);
    EXPECT_TRUE(pad->IsRefusalShaking());
    float furthest = 0;
    // The offset is read before each frame, and the 24 frames must outlast the whole shake, as it
    // is expected to be over right after the loop.
    for (int i = 0; i < 24; ++i) {
      furthest = std::max(furthest, std::abs(piece->transform()->localPosition().x - home.x));
      EXPECT_NEAR(piece->transform()->localPosition().y, home.y, 0.01f) << "side to side only";
      app.Frame();
    }
    EXPECT_GT(furthest, 3.0f) << "the shake is seen";
    EXPECT_FALSE(pad->IsRefusalShaking());
    EXPECT_EQ(piece->transform()->localPosition(), home) << "back on its point";
    EXPECT_EQ(GamePad::m_ptagChess.sqSelected, selected) << "the selection stays";
    EXPECT_EQ(pad->mSelectItem.get(), piece);
    EXPECT_NEAR(piece->transform()->GetChild(1)->localPosition().y, 20, 0.01f) << "still lifted";
    EXPECT_EQ(Dll().GET_m_nHistory(), 1);
    EXPECT_EQ(DefineData::TipsMarkText,
              c.checkTip ? DefineData::Localized("ReadytoDie") : std::string());
  }
}

TEST_F(TurnFeedbackTest, MoveMadeDuringAShakeLandsOnItsPoint) {
  StartTable(kDouble);
  TapSquare("h3");
  app.RunFor(0.3);
  GameObject* cannon = pad->mSelectItem.get();
  TapSquare("g5");
  // One frame into the shake, so the move begins while it is still running.
  app.Frame();
  ASSERT_TRUE(pad->IsRefusalShaking());
  TapSquare("e3");  // a legal move at once
  EXPECT_FALSE(pad->IsRefusalShaking());
  app.RunFor(0.7);
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  // On the unturned board e3 is point (7, 10): file a is x 3, and y is 13 minus the rank. The
  // comparison is exact, so any offset left by the shake would show.
  EXPECT_EQ(cannon->transform()->localPosition(), PointObject(7, 10)->transform()->localPosition());
  // A second tap on the lifted piece is no attempt at all.
  TapSquare("h10");
  TapSquare("h10");
  EXPECT_FALSE(pad->IsRefusalShaking());
}

}  // namespace
}  // namespace gp_test
