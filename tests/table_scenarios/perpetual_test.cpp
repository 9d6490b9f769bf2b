// Perpetual check and chase played out by two players on one device: the table ends the game as
// the adjudication always has (a draw, its message chosen by the repetition value), and the
// result panel, the kept game and the log say beside that message who gave check or which piece
// chased which, and the moves that came round again. The positions are set on the table and every
// move is tapped.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "scenario_fixture.h"
#include "table/win_or_loss.h"

namespace scenario {
namespace {

struct PerpetualCase {
  const char* name;
  const char* fen;
  const char* cycle;    // four moves, Red's first, played over and over
  int plies;            // the move after which the game is over
  const char* message;  // the adjudication's own message
  const char* ruling;   // the words beside it
};

void PrintTo(const PerpetualCase& c, std::ostream* os) {
  *os << c.name;
}

class PerpetualGameTest : public ScenarioTest, public testing::WithParamInterface<PerpetualCase> {
 public:
  WinOrLoss* ResultPanel() {
    GameObject* go = Find("WinOrLoss(Clone)");
    return go ? go->GetComponent<WinOrLoss>() : nullptr;
  }
  // Red and Black sit on either side of the board, the position already on it.
  void OpenTwoPlayersAt(const std::string& fen) {
    Open(kDouble);
    pad->ClearChess();
    Dll().SetCanJuDataFen(fen);
    pad->GoToCDrawChess();
    Wait(0.5);
  }
};

TEST_P(PerpetualGameTest, TheResultSaysWhoCheckedOrChasedWhat) {
  const PerpetualCase& c = GetParam();
  OpenTwoPlayersAt(c.fen);
  const std::vector<std::string> cycle = [&] {
    std::vector<std::string> out;
    std::istringstream in(c.cycle);
    for (std::string mv; in >> mv;) out.push_back(mv);
    return out;
  }();
  ASSERT_EQ(cycle.size(), 4u);
  int ply = 0;
  while (!pad->GetGameover() && ply < 40) {
    ASSERT_TRUE(WaitForPlayer()) << "ply " << ply;
    const int history = pad->HistoryCount();
    TapMove(cycle[static_cast<size_t>(ply) % 4]);
    ASSERT_EQ(pad->HistoryCount(), history + 1) << "the move was refused at ply " << ply;
    ++ply;
  }
  ASSERT_TRUE(pad->GetGameover());
  EXPECT_EQ(ply, c.plies) << "the first move that broke the rule ends the game";

  // The log says the adjudication's message as before, and the ruling on a line of its own.
  EXPECT_TRUE(log.Contains(std::string("结果:") + c.message)) << c.message;
  EXPECT_TRUE(log.Contains(std::string("判定:") + c.ruling)) << c.ruling;

  // The panel: the draw, and under the board picture why.
  ASSERT_TRUE(WaitUntil([this] { return ResultPanel() != nullptr; }));
  Wait(0.2);
  WinOrLoss* panel = ResultPanel();
  EXPECT_EQ(panel->PadImageTitle->sprite, "Result/draw");
  ASSERT_TRUE(panel->ReasonText);
  EXPECT_TRUE(panel->ReasonText->gameObject()->activeInHierarchy());
  const std::string reason = std::string(c.message) + "：" + c.ruling;
  EXPECT_EQ(panel->ReasonText->text, reason);

  // The game kept at once carries the same reason, for the list of games and the review.
  const std::vector<data::ArchivedGame> kept = KeptGames();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].result, static_cast<int>(enumResultMode::AllWin));
  EXPECT_EQ(kept[0].ending, data::GameEnding::Draw);
  EXPECT_EQ(kept[0].reason, reason);
  ASSERT_NE(game_end::Finished(), nullptr);
  EXPECT_EQ(game_end::Finished()->reason, reason);
}

INSTANTIATE_TEST_SUITE_P(
    Rulings, PerpetualGameTest,
    testing::Values(
        // The red chariot checks from d5 and e5 while the black general steps between d10 and
        // e10: Red's seventh check in a row with the positions coming round again.
        PerpetualCase{"RedChecksForever", "4k4/9/9/9/9/3R5/9/9/9/5K3 w", "d5e5 e10d10 e5d5 d10e10",
                      13, "对方长将(长捉) 和棋",
                      "红方长将；重复着法：车六平五 将5平4 车五平六 将4平5"},
        // The black chariot follows the red horse between b3 and d2: its eighth attack on the
        // same horse. No check was given, so the repetition value calls it a draw by both.
        PerpetualCase{"BlackChariotChasesTheHorse", "4k4/9/9/1r7/9/9/9/1N7/9/5K3 w",
                      "b3d2 b7d7 d2b3 d7b7", 16, "双方不变作和，和棋",
                      "黑方 车 长捉 红方 马；重复着法：车4平2 马八退六 车2平4 马六进八"},
        // Two chariots on one open file attack each other with every move: a mutual perpetual.
        PerpetualCase{"BothChariotsChase", "4k4/9/9/9/r8/9/9/9/R8/3K5 w", "a2a3 a6a7 a3a2 a7a6", 15,
                      "双方不变作和，和棋",
                      "红方 车 长捉 黑方 车，黑方 车 长捉 红方 车；重复着法：车九退一 车1进1 "
                      "车九进一 车1退1"}),
    [](const testing::TestParamInfo<PerpetualCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
