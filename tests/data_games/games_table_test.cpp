// The games table keeps a finished game whole (how it ended, why, who sat where, the clocks) and
// brings a file of the first version, which had none of that, up to date when it opens it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/game_archive.h"

namespace {

namespace fs = std::filesystem;
using data::FinishedGame;
using data::GameArchive;
using data::GameEnding;

// Both the archive and the raw SQL helper work on path_, so a test can prepare a file by hand
// before the archive opens it, or open it again to see what was really stored.
class GamesTableTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(testing::TempDir()) /
              ("games_table_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = (folder_ / GameArchive::kFileName).string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Uses a connection of its own, closed before returning, so no lock is left for the archive to
  // meet. sqlite3_open creates the file if it is absent. `error` stays null on success, and
  // sqlite3_free accepts null.
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(GamesTableTest, AFinishedGameIsKeptWhole) {
  FinishedGame game;
  game.playedAt = "2027-01-04 12:00:00";
  game.mode = 5;
  game.red = "玩家[4321]（业余二级）";
  game.black = "小明";
  game.result = 1;
  game.startFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
  game.moves = "h3e3 h10g8";
  game.playerSide = 1;
  game.ending = GameEnding::OutOfTime;
  game.reason = "黑方超时，红方胜";
  game.duration = 75;
  // A clock that ran out is 0, which must come back as 0 and not as the -1 that stands for no
  // recorded value.
  game.playerClock = 0;
  game.opponentClock = 60;
  {
    GameArchive archive(path_);
    ASSERT_TRUE(archive.Add(game));
    // Add writes the new row's id into the game it is given, and the lookup below depends on it.
    EXPECT_GT(game.id, 0);
  }
  GameArchive again(path_);
  const auto back = again.Get(game.id);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->red, game.red);
  EXPECT_EQ(back->black, game.black);
  EXPECT_EQ(back->result, 1);
  EXPECT_EQ(back->moves, game.moves);
  EXPECT_EQ(back->playerSide, 1);
  EXPECT_EQ(back->ending, GameEnding::OutOfTime);
  EXPECT_EQ(back->reason, game.reason);
  EXPECT_EQ(back->duration, 75);
  EXPECT_EQ(back->playerClock, 0);
  EXPECT_EQ(back->opponentClock, 60);
  // The player sat on side 1, black, and result 1 is a win for red, so the player lost.
  EXPECT_TRUE(back->PlayerLost());
  EXPECT_FALSE(back->PlayerWon());
}

TEST_F(GamesTableTest, AFileOfTheFirstVersionGainsTheLaterColumns) {
  // The first version's table and rows: the player named by role.
  Sql("CREATE TABLE games (id INTEGER PRIMARY KEY, played_at TEXT NOT NULL, mode INTEGER NOT "
      "NULL, red TEXT NOT NULL, black TEXT NOT NULL, result INTEGER NOT NULL, start_fen TEXT NOT "
      "NULL, moves TEXT NOT NULL);"
      "INSERT INTO games VALUES (1, '2027-01-01 10:00:00', 1, '电脑', '玩家', 3, 'x', 'a');"
      "INSERT INTO games VALUES (2, '2027-01-01 11:00:00', 2, '红方玩家', '黑方玩家', 1, 'x', "
      "'b');"
      "INSERT INTO games VALUES (3, '2027-01-01 12:00:00', 5, '玩家', '对手', 1, 'x', 'c');");
  for (int open = 0; open < 2; ++open) {  // the second time there is nothing left to add
    SCOPED_TRACE(open);
    GameArchive archive(path_);
    ASSERT_TRUE(archive.IsBackedByFile());
    const auto rows = archive.Newest();
    // The first pass finds the three old rows and adds one, so the second finds 3 + 1 = 4. The new
    // row comes first and moves the old ones down by one, hence the index offset `open`.
    ASSERT_EQ(rows.size(), 3u + static_cast<size_t>(open));
    const FinishedGame& ranked = rows[static_cast<size_t>(open)];
    const FinishedGame& twoPlayers = rows[static_cast<size_t>(open) + 1];
    const FinishedGame& computer = rows[static_cast<size_t>(open) + 2];
    // In row 1 the name 玩家 stands on black, which gives side 1, and result 3 is a win for black.
    EXPECT_EQ(computer.playerSide, 1);
    EXPECT_TRUE(computer.PlayerWon());
    // Row 2 names two players by colour, so neither side is the player's own. The side is -1, and
    // red's win counts as nobody's here.
    EXPECT_EQ(twoPlayers.playerSide, -1);
    EXPECT_FALSE(twoPlayers.PlayerWon());
    // In row 3 玩家 sits on red, which gives side 0.
    EXPECT_EQ(ranked.playerSide, 0);
    EXPECT_EQ(ranked.ending, GameEnding::Unknown);
    EXPECT_EQ(ranked.reason, "");
    // The old table held no times, so they read as -1, distinct from a real 0.
    EXPECT_EQ(ranked.duration, -1);
    EXPECT_EQ(ranked.playerClock, -1);
    if (open == 0) {
      FinishedGame newer;
      // Later than the old rows' dates, and added last, so this game heads the list on the second
      // pass.
      newer.playedAt = "2027-01-02 10:00:00";
      newer.ending = GameEnding::Mate;
      ASSERT_TRUE(archive.Add(newer));
    } else {
      EXPECT_EQ(rows[0].ending, GameEnding::Mate);
    }
  }
}

TEST(FinishedGame, WhoWonFromTheResultAndThePlayersSide) {
  struct Case {
    int playerSide, result;
    bool won, lost;
  };
  // Side 0 wins with result 1 and side 1 with result 3; the opposite result is a loss. Results 2
  // and 0 are neither, and with side -1 even a decided game is neither won nor lost.
  const Case cases[] = {{0, 1, true, false}, {0, 3, false, true},  {1, 3, true, false},
                        {1, 1, false, true}, {0, 2, false, false}, {-1, 1, false, false},
                        {0, 0, false, false}};
  for (const Case& c : cases) {
    FinishedGame game;
    game.playerSide = c.playerSide;
    game.result = c.result;
    EXPECT_EQ(game.PlayerWon(), c.won) << c.playerSide << " " << c.result;
    EXPECT_EQ(game.PlayerLost(), c.lost) << c.playerSide << " " << c.result;
  }
}

}  // namespace
