#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "data/unfinished_game.h"
#include "platform/services/prefs.h"

namespace {

namespace fs = std::filesystem;
using data::UnfinishedGame;
using data::UnfinishedStore;

UnfinishedGame AGame(int moves) {
  UnfinishedGame g;
  g.mode = 1;
  g.startFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
  for (int i = 0; i < moves; ++i) {
    if (i) g.moves += ' ';
    g.moves += i % 2 ? "h9g7" : "h2e2";
  }
  g.playerColor = 0;
  g.aiDepth = 20;
  g.aiText = "中级";
  g.opponent = "玩家[4321]";
  g.duration = 75;
  g.savedAt = "2027-01-04 13:40:00";
  return g;
}

class UnfinishedStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) / ("xq_unfinished_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string File() const { return (folder_ / "prefs.db").string(); }
  fs::path folder_;
};

TEST(UnfinishedGameText, EveryFieldComesBack) {
  const UnfinishedGame g = AGame(7);
  const auto back = data::Decode(data::Encode(g));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, g);
  EXPECT_EQ(back->MoveCount(), 7);
}

// A value that is not a whole game of this format is no game.
TEST(UnfinishedGameText, APartOrAnotherFormatIsNoGame) {
  const std::string whole = data::Encode(AGame(3));
  const std::string cases[] = {
      "",
      whole.substr(0, whole.size() - 5),                     // cut before its end line
      whole.substr(0, whole.find("moves=")),                 // cut in the middle
      "unfinished-game 2" + whole.substr(whole.find('\n')),  // a later format
      // a number that is no number
      whole.substr(0, whole.find("mode=")) + "mode=x" + whole.substr(whole.find("\nstart=")),
      // no start position
      whole.substr(0, whole.find("start=")) + "start=" + whole.substr(whole.find("\nmoves=")),
  };
  for (const std::string& text : cases) EXPECT_FALSE(data::Decode(text).has_value()) << text;
}

TEST(UnfinishedGameText, ALineBreakInAValueCannotForgeAField) {
  UnfinishedGame g = AGame(1);
  g.aiText = "初级\nmode=5";
  const auto back = data::Decode(data::Encode(g));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->mode, 1);
  EXPECT_EQ(back->aiText, "初级");
}

TEST_F(UnfinishedStoreTest, AKeptGameOutlivesTheStoreAndIsForgottenForGood) {
  {
    plat::PrefsStore prefs(File());
    UnfinishedStore store(&prefs);
    EXPECT_FALSE(store.Load(1).has_value());
    ASSERT_TRUE(store.Keep(AGame(4)));
    UnfinishedGame two = AGame(2);
    two.mode = 2;
    ASSERT_TRUE(store.Keep(two));
  }
  {
    plat::PrefsStore prefs(File());
    UnfinishedStore store(&prefs);
    ASSERT_TRUE(store.Load(1).has_value());
    EXPECT_EQ(*store.Load(1), AGame(4));
    EXPECT_EQ(store.Load(2)->MoveCount(), 2);
    EXPECT_FALSE(store.Load(5).has_value());
    ASSERT_TRUE(store.Forget(1));
  }
  plat::PrefsStore prefs(File());
  UnfinishedStore store(&prefs);
  EXPECT_FALSE(store.Load(1).has_value());
  EXPECT_TRUE(store.Load(2).has_value());
}

// A value under one mode's key that says another mode (edited by hand) is not offered there.
TEST_F(UnfinishedStoreTest, AGameUnderAnotherModesKeyIsPassedOver) {
  plat::PrefsStore prefs(File());
  prefs.SetString(UnfinishedStore::KeyOf(2), data::Encode(AGame(3)));  // says mode 1
  EXPECT_FALSE(UnfinishedStore(&prefs).Load(2).has_value());
}

// A child process keeps a longer game after every "move" as fast as it can and reports each
// write that returned; it is killed with SIGKILL at a random moment. The store then holds the
// game of the last reported write or of the one in flight: whole, never a part, never older.
TEST_F(UnfinishedStoreTest, AKillDuringAWriteLeavesTheLastWholeGame) {
  std::mt19937 random(20270104);
  int killedMidGame = 0;  // rounds killed after some writes had returned
  for (int round = 0; round < 12; ++round) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipes[0]);
      plat::PrefsStore prefs(File());
      UnfinishedStore store(&prefs);
      for (int moves = 1;; ++moves) {
        if (!store.Keep(AGame(moves))) _exit(2);
        if (write(pipes[1], &moves, sizeof moves) != sizeof moves) _exit(3);
      }
    }
    close(pipes[1]);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 60000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
    int reported = 0, last = 0;
    while (read(pipes[0], &reported, sizeof reported) == sizeof reported) last = reported;
    close(pipes[0]);

    plat::PrefsStore prefs(File());
    const auto kept = UnfinishedStore(&prefs).Load(1);
    if (last == 0 && !kept) continue;  // killed before its first write returned
    killedMidGame += last > 0;
    ASSERT_TRUE(kept.has_value()) << "round " << round << ", " << last << " writes reported";
    EXPECT_TRUE(kept->MoveCount() == last || kept->MoveCount() == last + 1)
        << "round " << round << ": kept " << kept->MoveCount() << ", last reported " << last;
    EXPECT_EQ(*kept, AGame(kept->MoveCount()));
  }
  EXPECT_GE(killedMidGame, 6) << "most kills are to land in the middle of the writes";
}

}  // namespace
