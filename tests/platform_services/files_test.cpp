// The player's files: the bounded reader, private modes, the set-aside and the data folder's
// lock, on real files, FIFOs and links.
#include "platform/services/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/system.h"
#include "tests/platform_services/file_modes.h"

namespace {

namespace fs = std::filesystem;

using file_modes::ModeOf;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("xq_files_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    umask_.emplace(0);  // as permissive as a umask gets
  }
  void TearDown() override {
    umask_.reset();
    plat::ReleaseDataFolderLocks();
    plat::SetDataFolder("");
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::optional<file_modes::ScopedUmask> umask_;
};

TEST_F(Files, ReaderTakesOnlyRegularFilesWithinTheirBound) {
  const fs::path text = dir_ / "table.csv";
  std::ofstream(text) << "1,0,0\n2,0,0\n";
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path zero = dir_ / "zero";
  fs::create_symlink("/dev/zero", zero);
  const fs::path sparse = dir_ / "sparse";
  std::ofstream(sparse).close();
  fs::resize_file(sparse, 6ull << 30);
  const fs::path passwd = dir_ / "passwd";
  fs::create_symlink(text, passwd);

  struct Case {
    fs::path path;
    std::uintmax_t bound;
    plat::FileReadStatus status;
    const char* says;
  } cases[] = {
      {text, 64, plat::FileReadStatus::Ok, ""},
      {passwd, 64, plat::FileReadStatus::Ok, ""},  // a link to a file reads the file
      {text, 11, plat::FileReadStatus::TooLarge, "holds 12 bytes, more than the 11 bytes"},
      {fifo, 64, plat::FileReadStatus::NotRegular, "is a FIFO, not a file"},
      {zero, 64, plat::FileReadStatus::NotRegular, "is a character device, not a file"},
      {dir_, 64, plat::FileReadStatus::NotRegular, "is a folder, not a file"},
      {sparse, 1 << 20, plat::FileReadStatus::TooLarge, "holds 6442450944 bytes"},
      {dir_ / "none", 64, plat::FileReadStatus::Missing, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const plat::FileRead read = plat::ReadFileBounded(c.path.string(), c.bound);
    EXPECT_EQ(read.status, c.status);
    EXPECT_NE(read.reason.find(c.says), std::string::npos) << read.reason;
    if (read.ok()) {
      EXPECT_EQ(read.bytes, "1,0,0\n2,0,0\n");
    } else {
      EXPECT_TRUE(read.bytes.empty());
      EXPECT_NE(read.reason.find(c.path.string()), std::string::npos) << read.reason;
      EXPECT_EQ(read.reason.find("1,0,0"), std::string::npos) << "the reason quotes the file";
    }
  }
}

TEST_F(Files, FoldersAndFilesAreMadeAndNarrowedToTheOwner) {
  const fs::path folder = dir_ / "a" / "xiangqi";
  ASSERT_TRUE(plat::MakePrivateFolder(folder.string()));
  EXPECT_EQ(ModeOf(folder), 0700u);
  ASSERT_TRUE(plat::MakePrivateFile((folder / "prefs.db").string()));
  EXPECT_EQ(ModeOf(folder / "prefs.db"), 0600u);

  // What an older version left: a folder, its files and its exports open to every user.
  ::chmod(folder.c_str(), 0755);
  std::ofstream(folder / "games.db") << "x";
  std::ofstream(folder / "run.sh") << "x";
  ::chmod((folder / "run.sh").c_str(), 0755);
  fs::create_directories(folder / "exports");
  std::ofstream(folder / "exports" / "g.pgn") << "x";
  ::chmod((folder / "exports").c_str(), 0775);
  fs::create_symlink("/etc/hostname", folder / "link");
  const mode_t linkTarget = ModeOf("/etc/hostname");

  std::vector<std::string> narrowed = plat::NarrowDataFolder(folder.string());
  std::sort(narrowed.begin(), narrowed.end());
  EXPECT_EQ(narrowed,
            (std::vector<std::string>{".", "exports", "exports/g.pgn", "games.db", "run.sh"}));
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(folder / "games.db"), 0600u);
  EXPECT_EQ(ModeOf(folder / "run.sh"), 0700u);  // the owner keeps what was the owner's
  EXPECT_EQ(ModeOf(folder / "exports"), 0700u);
  EXPECT_EQ(ModeOf(folder / "exports" / "g.pgn"), 0600u);
  EXPECT_EQ(ModeOf("/etc/hostname"), linkTarget);  // a link is never followed
  EXPECT_TRUE(plat::NarrowDataFolder(folder.string()).empty());

  // The data folder itself is made private, whatever the umask.
  plat::SetDataFolder((dir_ / "data").string());
  EXPECT_EQ(ModeOf(plat::DataFolder()), 0700u);
  plat::DeviceUniqueIdentifier();
  EXPECT_EQ(ModeOf(dir_ / "data" / "device_id"), 0600u);
}

TEST_F(Files, LogFilesAreThePlayersAloneAndOnlyFilesAreWritten) {
  const fs::path log = dir_ / "xiangqi.log";
  ASSERT_TRUE(plat::OpenLogFile(log.string(), 64));
  plat::Log("a line long enough to rotate the file at its bound of 64 bytes");
  plat::Log("and another");
  plat::CloseLogFile();
  EXPECT_EQ(ModeOf(log), 0600u);
  EXPECT_EQ(ModeOf(dir_ / "xiangqi.log.1"), 0600u);
  // A file left readable is narrowed when it is opened.
  ::chmod(log.c_str(), 0644);
  ASSERT_TRUE(plat::OpenLogFile(log.string(), 64));
  plat::CloseLogFile();
  EXPECT_EQ(ModeOf(log), 0600u);

  // Neither a FIFO (no reader would keep the start waiting) nor a link is written into.
  const fs::path fifo = dir_ / "fifo.log";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path target = dir_ / "target";
  std::ofstream(target) << "kept";
  const fs::path link = dir_ / "link.log";
  fs::create_symlink(target, link);
  plat::ScopedLogCapture quiet;
  EXPECT_FALSE(plat::AppendBounded(fifo.string(), "x\n", 64));
  EXPECT_FALSE(plat::OpenLogFile(link.string(), 64));
  std::ifstream in(target);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "kept");
}

// A file past its bound is no file to open: it is told apart from the other things that lie
// under a name, and the bound itself is allowed.
TEST_F(Files, CheckRegularFileHoldsAFileToItsBound) {
  const fs::path text = dir_ / "table.csv";
  std::ofstream(text) << "1,0,0\n2,0,0\n";  // 12 bytes
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link = dir_ / "link";
  fs::create_symlink(text, link);
  const struct {
    fs::path path;
    std::optional<std::uintmax_t> maxBytes;
    plat::FileKind kind;
    const char* what;
  } cases[] = {
      {text, std::nullopt, plat::FileKind::Regular, ""},
      {text, 12, plat::FileKind::Regular, ""},
      {text, 11, plat::FileKind::Other, "a file of 12 bytes, more than the 11 bytes it may hold"},
      {fifo, 1 << 20, plat::FileKind::Other, "a FIFO"},
      {link, 1 << 20, plat::FileKind::Other, "a symbolic link"},
      {dir_ / "none", 0, plat::FileKind::Missing, ""},
  };
  for (const auto& c : cases) {
    std::string what;
    EXPECT_EQ(plat::CheckRegularFile(c.path.string(), &what, c.maxBytes), c.kind) << c.path;
    EXPECT_EQ(what, c.what) << c.path;
  }
}

TEST_F(Files, KeepAsideMovesTheNameNeverWhatItPointsAt) {
  const fs::path target = dir_ / "target";
  std::ofstream(target) << "kept";
  const fs::path link = dir_ / "chess.db";
  fs::create_symlink(target, link);
  const std::string first = plat::KeepAside(link.string());
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first.starts_with(link.string() + ".corrupt-" + plat::AsideTimeStamp().substr(0, 8)));
  EXPECT_TRUE(fs::is_symlink(first));
  EXPECT_TRUE(fs::is_regular_file(target));
  // A second in the same second gets a name of its own.
  std::ofstream(link) << "again";
  const std::string second = plat::KeepAside(link.string());
  EXPECT_FALSE(second.empty());
  EXPECT_NE(second, first);
  std::string error;
  EXPECT_TRUE(plat::KeepAside((dir_ / "none").string(), &error).empty());
  EXPECT_NE(error.find("cannot move aside"), std::string::npos);
}

// A damaged store goes aside with whatever journals lie beside it, so the fresh store under the
// old name replays nothing of the old one's; the journals that are missing are no failure.
TEST_F(Files, KeepStoreAsideTakesTheJournalsAlong) {
  const struct {
    std::vector<std::string> companions;
  } cases[] = {{{}}, {{"-wal", "-shm"}}, {{"-journal"}}, {{"-wal", "-shm", "-journal"}}};
  for (const auto& c : cases) {
    const std::string store = (dir_ / "chess.db").string();
    std::ofstream(store) << "damaged";
    for (const std::string& suffix : c.companions) std::ofstream(store + suffix) << suffix;
    std::string error;
    const std::string aside = plat::KeepStoreAside(store, &error);
    ASSERT_FALSE(aside.empty()) << error;
    EXPECT_TRUE(fs::is_regular_file(aside));
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      EXPECT_FALSE(fs::exists(store + suffix)) << suffix;
    for (const std::string& suffix : c.companions) {
      std::ifstream in(aside + suffix);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), suffix);
    }
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  std::string error;
  EXPECT_TRUE(plat::KeepStoreAside((dir_ / "none.db").string(), &error).empty());
  EXPECT_NE(error.find("cannot move aside"), std::string::npos);
}

// A second process on the same folder learns it is in use and by whom; once the holder has
// died, however it died, the folder is free again.
TEST_F(Files, OneProcessHoldsTheDataFolder) {
  const std::string folder = (dir_ / "data").string();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const bool held = plat::LockDataFolder(folder).state == plat::FolderLock::State::Held;
    const char c = held ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
    ::pause();  // until killed
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  const plat::FolderLock busy = plat::LockDataFolder(folder);
  EXPECT_EQ(busy.state, plat::FolderLock::State::InUse);
  EXPECT_EQ(busy.holderPid, holder);
  EXPECT_EQ(ModeOf(fs::path(folder) / plat::kLockFileName), 0600u);

  ::kill(holder, SIGKILL);
  int status = 0;
  ::waitpid(holder, &status, 0);
  // The lock file of the dead process is still there and blocks nothing.
  ASSERT_TRUE(fs::exists(fs::path(folder) / plat::kLockFileName));
  EXPECT_EQ(plat::LockDataFolder(folder).state, plat::FolderLock::State::Held);
  EXPECT_EQ(plat::LockDataFolder(folder).state, plat::FolderLock::State::Held);  // held already
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
