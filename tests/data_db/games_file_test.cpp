// The games table's file: what cannot be one is put aside unread and the table made again, and
// the file is the player's alone whatever the umask.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/game_archive.h"
#include "platform/base/log.h"
#include "tests/platform_services/file_modes.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a folder named after the test and the process id, so runs at the same time do not
// share files. A umask of 0 holds from SetUp to TearDown.
class GamesFile : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(testing::TempDir()) /
              ("data_games_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = (folder_ / data::GameArchive::kFileName).string();
    // The umask belongs to the whole process. At 0 it masks nothing, so a file created with mode
    // 0666 would show as 0666 and fail the 0600 checks.
    umask_.emplace(0);
  }
  void TearDown() override {
    umask_.reset();
    fs::remove_all(folder_);
  }
  static data::ArchivedGame Game() {
    data::ArchivedGame g;
    g.mode = 1;
    g.red = "玩家";
    g.black = "电脑";
    g.result = 1;
    g.startFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
    g.moves = "h2e2";
    return g;
  }
  static mode_t ModeOf(const std::string& p) { return file_modes::ModeOf(p); }
  size_t Aside() const {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder_)) {
      const std::string name = e.path().filename().string();
      // SQLite's companion files carry the same prefix, so they are left out: one table put aside
      // counts as one.
      n += name.starts_with("games.db.corrupt-") && !name.ends_with("-wal") &&
           !name.ends_with("-shm");
    }
    return n;
  }

  fs::path folder_;
  std::string path_;
  std::optional<file_modes::ScopedUmask> umask_;
};

TEST_F(GamesFile, WhatIsNoTableFileIsSetAsideUnreadAndTheTableMadeAgain) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"a sparse file past the bound",
       [](const std::string& p) {
         std::ofstream(p).close();
         // Extends the empty file to 6442450944 bytes without writing them. The ull suffix
         // matters, since 6 << 30 does not fit a 32-bit int.
         fs::resize_file(p, 6ull << 30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so the count of 1 below cannot include a file put aside by the
    // case before.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    c.make(path_);
    plat::ScopedLogCapture capture;
    {
      // This archive's scope ends before the second one opens the path, so the row counted below
      // was read back from the file.
      data::GameArchive archive(path_);
      data::ArchivedGame game = Game();
      EXPECT_TRUE(archive.Add(game));
    }
    EXPECT_TRUE(capture.Contains("kept as")) << c.what;
    EXPECT_EQ(Aside(), 1u);
    data::GameArchive again(path_);
    EXPECT_EQ(again.Newest(10).size(), 1u);
  }
}

TEST_F(GamesFile, TheTableIsThePlayersAloneWhateverTheUmask) {
  data::GameArchive archive(path_);
  data::ArchivedGame game = Game();
  ASSERT_TRUE(archive.Add(game));
  EXPECT_EQ(ModeOf(path_), 0600u);
  // Checked while the archive is still open, because SQLite normally removes the -wal and -shm
  // files when the last connection closes.
  EXPECT_EQ(ModeOf(path_ + "-wal"), 0600u);
  EXPECT_EQ(ModeOf(path_ + "-shm"), 0600u);
}

}  // namespace
