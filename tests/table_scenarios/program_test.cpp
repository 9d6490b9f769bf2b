// Finished games through the whole program: each game is played by the scripted driver in a real
// `xiangqi` process that ends a moment after the game is decided (before any result panel), and
// the next start of the program finds the game in its games table and lists it in the review.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/game_archive.h"
#include "tests/table_common/program_run.h"

namespace program_test {
namespace {

namespace fs = std::filesystem;

// The way into a ranked game from the menu: the ranked entry's matching button, then the
// matchmaking (5 to 10 s) and the table.
constexpr const char* kIntoARankedGame = R"(wait 1
tap RankingBtn
wait 1
tap-path SecondPanel/RankingPanel/Frame/RankingBtn
wait 11
expect-active renshu 1
)";

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = program_run::CaseFolder("xq_program");
    Fresh();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // An empty data folder, as a new player's.
  void Fresh() { program_run::FreshDataFolder(folder_); }

  // Runs the program on the data folder with `script`, from `scene`; its output (the log with
  // --verbose). The exit status must be 0 (every line of the script passed) unless the caller
  // takes it.
  std::string Run(const std::string& script, const std::string& scene = "Scenes/MenuScene",
                  int* statusOut = nullptr) {
    const fs::path file = folder_ / "run.script";
    std::ofstream(file) << script;
    std::string out;
    const int status =
        program_run::Run(XQ_GAME_BINARY, program_run::ScriptArgs(file, folder_ / "data", scene),
                         folder_ / "run.out", &out);
    if (statusOut) {
      *statusOut = status;
    } else {
      EXPECT_EQ(status, 0) << program_run::Tail(out);
    }
    return out;
  }

  // The next start of the program: its review lists the kept games, newest first; the first
  // row's text.
  std::string NextStartListsTheNewestGame() {
    const std::string out = Run("wait 0.5\ndump GameList\n", "Scenes/ReviewScene");
    const std::string marker = "Row_0 text=\"";
    const size_t at = out.find(marker);
    if (at == std::string::npos) return "<no row>";
    const size_t begin = at + marker.size();
    return out.substr(begin, out.find('"', begin) - begin);
  }

  // What the games table holds, read as the program reads it.
  std::vector<data::ArchivedGame> Kept() {
    data::GameArchive archive((folder_ / "data" / data::GameArchive::kFileName).string());
    return archive.Newest();
  }

  fs::path folder_;
};

// Puzzle 1 is mated in one (the rook from i6 to f6); the program ends 0.1 s later, during the
// mate animation, long before the result panel.
TEST_F(ProgramTest, AGameEndedByMateIsKeptWhenTheProgramEndsRightAfter) {
  const std::string out = Run(R"(wait 1
tap CanjuBtn
wait 0.5
tap ButtonLeve1
wait 0.2
tap ButtonSure
wait 1.5
tap ImagePos_11_7
tap ImagePos_8_7
wait 0.1
expect-active WinOrLoss(Clone) 0
)");
  ASSERT_NE(out.find("结果:红方将死黑方，红方胜"), std::string::npos) << out;
  const std::string row = NextStartListsTheNewestGame();
  EXPECT_NE(row.find("残局闯关"), std::string::npos) << row;
  EXPECT_NE(row.find("红胜  1步"), std::string::npos) << row;
  const auto kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].ending, data::GameEnding::Mate);
  EXPECT_EQ(kept[0].moves, "i6f6");
  EXPECT_EQ(kept[0].red, "玩家");
  EXPECT_EQ(kept[0].black, "残局第1关");
}

// A ranked game resigned while the computer thinks over its reply (the notice shows); the
// program ends 0.1 s after the resignation.
TEST_F(ProgramTest, AGameResignedWhileTheComputerThinksIsKept) {
  // The player's cannon to the centre: on the point (10, 10) whichever colour the player has,
  // since the board is turned for Black. With Red to the computer, its opening comes first.
  const std::string out = Run(std::string(kIntoARankedGame) + R"(wait 3
tap ImagePos_10_10
tap ImagePos_7_10
wait 0.8
expect-active ThinkingNotice 1
tap renshu
wait 0.2
tap BtnSure
wait 0.1
expect-active NewWinOrLose 0
)");
  ASSERT_NE(out.find("认输"), std::string::npos) << out;
  const std::string row = NextStartListsTheNewestGame();
  EXPECT_NE(row.find("排位赛"), std::string::npos) << row;
  const auto kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].ending, data::GameEnding::Resigned);
  EXPECT_TRUE(kept[0].PlayerLost());
  EXPECT_EQ(kept[0].duration >= 0, true);
  // The player's move is the last: the computer's reply was never played.
  const std::string mine = kept[0].playerSide == 0 ? "h3e3" : "b8e8";
  ASSERT_GE(kept[0].moves.size(), mine.size());
  EXPECT_EQ(kept[0].moves.substr(kept[0].moves.size() - mine.size()), mine) << kept[0].moves;
}

// A ranked game whose player, after one move, lets the clock run out; the program ends before the
// result panel. The clocks tick on whole seconds counted from the table's start, which the
// matchmaking makes fall anywhere, so the run ends up to 1.3 s after the clock reached 0: a run
// that reached the panel (its last line fails) is played again, as few are.
TEST_F(ProgramTest, AGameLostOnTimeIsKeptWhenTheProgramEndsRightAfter) {
  std::string out;
  bool beforeThePanel = false;
  for (int attempt = 0; attempt < 16 && !beforeThePanel; ++attempt) {
    Fresh();
    int status = 0;
    out = Run(std::string(kIntoARankedGame) + R"(wait 3
tap ImagePos_10_10
tap ImagePos_7_10
wait 62.15
expect-active NewWinOrLose 0
)",
              "Scenes/MenuScene", &status);
    ASSERT_TRUE(out.find("超时 红输") != std::string::npos ||
                out.find("超时 黑输") != std::string::npos)
        << "the clock has run out: " << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    beforeThePanel = status == 0;
  }
  ASSERT_TRUE(beforeThePanel) << "every run reached the result panel";
  const std::string row = NextStartListsTheNewestGame();
  EXPECT_NE(row.find("排位赛"), std::string::npos) << row;
  const auto kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].ending, data::GameEnding::OutOfTime);
  EXPECT_TRUE(kept[0].PlayerLost());
  EXPECT_EQ(kept[0].playerClock, 0);
  EXPECT_EQ(kept[0].opponentClock, 60);
}

}  // namespace
}  // namespace program_test
