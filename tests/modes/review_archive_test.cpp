// The games table on real SQLite files: rows kept across a reopen and listed newest first, a
// damaged file put aside, a kill in the middle of a save, and the game the engine holds taken
// back to its start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "data/game_archive.h"
#include "modes/review_analysis.h"
#include "platform/services/system.h"
#include "table/game_end.h"

namespace review_archive_test {
namespace {

namespace fs = std::filesystem;
using data::ArchivedGame;
using data::GameArchive;

class GameArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::path(testing::TempDir()) /
             ("review_archive_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    path = (folder / GameArchive::kFileName).string();
  }
  void TearDown() override { fs::remove_all(folder); }

  static ArchivedGame Game(const std::string& when, int mode, const std::string& moves) {
    ArchivedGame g;
    g.playedAt = when;
    g.mode = mode;
    g.result = 1;
    g.startFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
    g.moves = moves;
    data::NamePlayers(g, mode, 1);
    return g;
  }

  fs::path folder;
  std::string path;
};

TEST_F(GameArchiveTest, KeptAcrossReopenNewestFirst) {
  {
    GameArchive archive(path);
    ASSERT_TRUE(archive.IsBackedByFile());
    ArchivedGame a = Game("2027-01-01 10:00:00", 1, "h3e3 h10g8");
    ArchivedGame b = Game("2027-01-02 09:00:00", 5, "b1c3");
    ArchivedGame c = Game("2027-01-01 10:00:00", 2, "");  // same time as a, written later
    ASSERT_TRUE(archive.Add(a));
    ASSERT_TRUE(archive.Add(b));
    ASSERT_TRUE(archive.Add(c));
    EXPECT_NE(a.id, b.id);
  }
  GameArchive again(path);
  const auto rows = again.Newest();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].mode, 5);
  EXPECT_EQ(rows[1].mode, 2);
  EXPECT_EQ(rows[2].mode, 1);
  EXPECT_EQ(rows[2].moves, "h3e3 h10g8");
  // The player had Black against the computer.
  EXPECT_EQ(rows[2].red, "电脑");
  EXPECT_EQ(rows[2].black, "玩家");
  EXPECT_EQ(again.Newest(1).size(), 1u);
  auto one = again.Get(rows[1].id);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->playedAt, "2027-01-01 10:00:00");
  EXPECT_FALSE(again.Get(9999));
  // A row without a time gets the time now.
  ArchivedGame now = Game("", 3, "");
  ASSERT_TRUE(again.Add(now));
  EXPECT_EQ(now.playedAt.size(), std::string("2027-01-02 09:00:00").size());
}

TEST_F(GameArchiveTest, DamagedFileIsPutAsideUnwritableFolderKeepsTheRun) {
  {
    std::ofstream junk(path, std::ios::binary);
    junk << std::string(8192, 'x');
  }
  {
    GameArchive archive(path);
    EXPECT_TRUE(archive.IsBackedByFile());
    EXPECT_TRUE(archive.Newest().empty());
    ArchivedGame g = Game("2027-01-01 10:00:00", 1, "h3e3");
    EXPECT_TRUE(archive.Add(g));
  }
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    aside += entry.path().filename().string().rfind("games.db.corrupt-", 0) == 0;
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(GameArchive(path).Newest().size(), 1u);

  // A folder that does not exist: the run keeps its games in memory.
  GameArchive nowhere((folder / "missing" / "games.db").string());
  EXPECT_FALSE(nowhere.IsBackedByFile());
  ArchivedGame g = Game("2027-01-01 10:00:00", 1, "h3e3");
  EXPECT_FALSE(nowhere.Add(g));
  ASSERT_EQ(nowhere.Newest().size(), 1u);
  EXPECT_EQ(nowhere.Get(g.id)->moves, "h3e3");
}

// The list reads one page at a time: every page is that slice of the whole order, the file's
// rows and those kept in memory after a failed save mixed by time.
TEST_F(GameArchiveTest, PagesAreSlicesOfTheNewestFirstOrder) {
  GameArchive archive(path);
  ASSERT_TRUE(archive.IsBackedByFile());
  // Seven times, so rows tie and their ids order them.
  auto when = [](int i) { return "2027-01-0" + std::to_string(1 + i % 7) + " 10:00:00"; };
  for (int i = 0; i < 23; ++i) {
    ArchivedGame g = Game(when(i), 1, "h3e3");
    ASSERT_TRUE(archive.Add(g));
  }
  const auto pages = [&](int rows) {
    SCOPED_TRACE(rows);
    const auto all = archive.Newest(1000);
    ASSERT_EQ(static_cast<int>(all.size()), rows);
    for (const auto& [first, count] : {std::pair{0, 10},
                                       {10, 10},
                                       {20, 10},
                                       {5, 3},
                                       {0, 0},
                                       {rows - 1, 10},
                                       {rows, 10},
                                       {rows + 5, 10},
                                       {-3, 2}}) {
      int total = -1;
      const auto page = archive.Page(first, count, &total);
      EXPECT_EQ(total, rows);
      const int from = std::clamp(first, 0, rows);
      const int to = std::clamp(from + count, 0, rows);
      ASSERT_EQ(static_cast<int>(page.size()), to - from) << first << "+" << count;
      for (int i = from; i < to; ++i)
        EXPECT_EQ(page[static_cast<size_t>(i - from)].id, all[static_cast<size_t>(i)].id)
            << first << "+" << count << " row " << i;
    }
  };
  pages(23);
  // Saving now fails (a trigger refuses every insert); the rows kept in memory join the pages.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TRIGGER refuse BEFORE INSERT ON games BEGIN SELECT "
                         "RAISE(ABORT, 'disk full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  for (const std::string& at : {when(0), when(3), std::string("2027-02-01 10:00:00")}) {
    ArchivedGame g = Game(at, 2, "b1c3");
    ASSERT_FALSE(archive.Add(g));
  }
  pages(26);
}

TEST_F(GameArchiveTest, KillDuringSavesLosesNoSavedRowAndLeavesNoHalfRow) {
  // A child process saves games as fast as it can and tells how many it has saved; it is
  // killed in the middle of one.
  int pipeFd[2];
  ASSERT_EQ(pipe(pipeFd), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFd[0]);
    GameArchive archive(path);
    for (int i = 0;; ++i) {
      ArchivedGame g = Game("2027-01-01 10:00:00", 1, std::string(2000, 'a' + i % 26));
      g.result = i;
      if (archive.Add(g)) {
        const int saved = i + 1;
        if (write(pipeFd[1], &saved, sizeof saved) != sizeof saved) _exit(1);
      }
    }
  }
  close(pipeFd[1]);
  int saved = 0, got = 0;
  while (saved < 40 && read(pipeFd[0], &got, sizeof got) == sizeof got) saved = got;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  while (read(pipeFd[0], &got, sizeof got) == sizeof got) saved = got;
  close(pipeFd[0]);
  ASSERT_GE(saved, 40);

  GameArchive after(path);
  ASSERT_TRUE(after.IsBackedByFile());
  const auto rows = after.Newest(100000);
  // Every save that returned is there; at most the one in flight beyond it.
  EXPECT_GE(static_cast<int>(rows.size()), saved);
  EXPECT_LE(static_cast<int>(rows.size()), saved + 1);
  for (const ArchivedGame& g : rows) {
    ASSERT_EQ(g.moves, std::string(2000, 'a' + g.result % 26)) << g.result;
  }
}

TEST(GameFromEngine, StartAndMovesOfThePlayedGame) {
  // A puzzle start with Black to move, a capture on the way, and one move taken back: what is kept
  // is the start and the moves still on the board.
  const std::string start = "2bakab1r/9/2n6/4p4/9/9/4P4/9/9/R1BAKAB2 b";
  auto played = review::ReviewGame::FromText(start, "i10i3 a1a7 c8a7 e4e5 i3i4");
  ASSERT_TRUE(played);
  xq::Chalgorithm engine;
  engine.initZobrist();
  ASSERT_TRUE(review::SetUpPosition(engine, *played, played->Plies()));
  engine.UndoMakeMove();  // the last move taken back
  const ArchivedGame kept = game_end::GameFromEngine(engine);
  EXPECT_EQ(kept.startFen, start);
  EXPECT_EQ(kept.moves, "i10i3 a1a7 c8a7 e4e5");
  // And it reads back as the same game.
  auto back = review::ReviewGame::FromText(kept.startFen, kept.moves);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Plies(), 4);
}

}  // namespace
}  // namespace review_archive_test
