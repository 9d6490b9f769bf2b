// Stored preferences on real SQLite files: types and defaults, saving, a writer killed with
// SIGKILL, damaged files.
#include "platform/services/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/base/log.h"
#include "platform/services/system.h"
#include "tests/platform_services/file_modes.h"

namespace {

namespace fs = std::filesystem;
using plat::PrefsNotice;
using plat::PrefsStore;

// A file SQLite opens but whose integrity check fails with two rows: NULLs in two columns the
// schema (edited afterwards) declares NOT NULL.
void MakeFailingIntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER, value);"
                         "INSERT INTO prefs VALUES('Mygold', NULL, 5);"
                         "INSERT INTO prefs VALUES('PalyerName', 2, NULL);"
                         "PRAGMA writable_schema=ON;"
                         "UPDATE sqlite_master SET sql='CREATE TABLE prefs(key TEXT PRIMARY KEY "
                         "NOT NULL, type INTEGER NOT NULL, value NOT NULL)' WHERE name='prefs';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

class Prefs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("xq_prefs_" + std::to_string(getpid()) + "_" + std::to_string(++runs_) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<fs::path> Aside() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0 &&
          e.path().filename().string().find("-wal") == std::string::npos &&
          e.path().filename().string().find("-shm") == std::string::npos)
        out.push_back(e.path());
    return out;
  }

  // The bytes of a file; "" for a folder.
  static std::string Contents(const std::string& path) {
    if (!fs::is_regular_file(path)) return "";
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  static int CountLines(const plat::ScopedLogCapture& capture, std::string_view fragment) {
    int n = 0;
    for (const auto& line : capture.Lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
  }

  static inline int runs_ = 0;  // a fresh folder on every run, also with --gtest_repeat
  fs::path dir_;
  std::string path_;
};

TEST_F(Prefs, AbsentKeysAndKeysOfAnotherTypeGiveTheDefault) {
  PrefsStore store(path_);
  EXPECT_EQ(store.GetInt("Mygold", 100), 100);
  EXPECT_EQ(store.GetFloat("qk_xq_net_score"), 0.0f);
  EXPECT_EQ(store.GetString("PalyerName", "玩家1"), "玩家1");
  EXPECT_FALSE(store.HasKey("Mygold"));

  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "text");
  // Each getter sees only its own type; HasKey sees all.
  EXPECT_EQ(store.GetInt("i", -1), 5);
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetFloat("f", -1.0f), 2.5f);
  EXPECT_EQ(store.GetString("f", "d"), "d");
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("s", "d"), "text");
  for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store.HasKey(key)) << key;

  // Setting another type replaces the value and its type.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(Prefs, SavedValuesComeBackExactly) {
  const float third = 200.0f / 3.0f;
  const std::string withNul("a\0b", 3);
  {
    PrefsStore store(path_);
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetInt("max", std::numeric_limits<int>::max());
    store.SetFloat("third", third);
    store.SetFloat("tiny", -1e-38f);
    store.SetFloat("nan", std::nanf(""));
    store.SetFloat("inf", INFINITY);
    store.SetString("PalyerName", "玩家[1234]");
    store.SetString("empty", "");
    store.SetString("nul", withNul);
    store.SetInt("键", 1);
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  PrefsStore store(path_);
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetFloat("third"), third);  // every digit a float holds
  EXPECT_EQ(store.GetFloat("tiny"), -1e-38f);
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
  EXPECT_EQ(store.GetFloat("inf"), INFINITY);
  EXPECT_EQ(store.GetString("PalyerName"), "玩家[1234]");
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "d"), "");
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_EQ(store.GetInt("键"), 1);
}

TEST_F(Prefs, DeletionsAreSavedToo) {
  {
    PrefsStore store(path_);
    for (const char* k : {"a", "b", "c"}) store.SetInt(k, 1);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("a");
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
  }
  {
    PrefsStore store(path_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    // Delete-all, then a new key: only the new key remains.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    store.SetInt("d", 4);
    store.DeleteKey("d");
    store.SetInt("d", 5);
    ASSERT_TRUE(store.Save());
  }
  PrefsStore store(path_);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetInt("d"), 5);
}

TEST_F(Prefs, OrderlyCloseSavesPendingWrites) {
  {
    PrefsStore store(path_);
    store.SetInt("VibrationSwitch", 1);  // no Save
  }
  EXPECT_EQ(PrefsStore(path_).GetInt("VibrationSwitch"), 1);
}

TEST_F(Prefs, SaveIsOneTransactionInWalMode) {
  PrefsStore store(path_);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Runs the helper, reads its first `lines` lines, then kills it with SIGKILL.
std::vector<std::string> RunAndKill(const std::string& mode, const std::string& path, int lines) {
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(XQ_SERVICES_HELPER, XQ_SERVICES_HELPER, mode.c_str(), path.c_str(), nullptr);
    _exit(127);
  }
  close(out[1]);
  FILE* in = fdopen(out[0], "r");
  std::vector<std::string> got;
  char buf[256];
  while (static_cast<int>(got.size()) < lines && std::fgets(buf, sizeof buf, in)) {
    std::string line(buf);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    got.push_back(line);
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "helper ended early";
  std::fclose(in);
  return got;
}

TEST_F(Prefs, WriterKilledAfterSaveLosesNothingSaved) {
  auto lines = RunAndKill("unsaved", path_, 1);
  ASSERT_EQ(lines, std::vector<std::string>{"ready"});
  PrefsStore store(path_);
  EXPECT_EQ(store.GetInt("kept"), 7);
  EXPECT_FALSE(store.HasKey("lost"));  // written after the save, then the process died
}

TEST_F(Prefs, WriterKilledMidSaveLeavesOneWholeGeneration) {
  // The child saves generation after generation; it dies at a random point, often inside a
  // save. Whatever it last reported saved must be there, and all keys must agree.
  for (int round = 0; round < 3; ++round) {
    auto lines = RunAndKill("generations", path_, 5 + round * 20);
    ASSERT_FALSE(lines.empty());
    const int reported = std::stoi(lines.back());
    plat::ScopedLogCapture capture;
    PrefsStore store(path_);
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].text;
    const int g = store.GetInt("k0", -1);
    EXPECT_GE(g, reported);
    for (int k = 1; k < 20; ++k)
      EXPECT_EQ(store.GetInt(std::string("k").append(std::to_string(k)), -1), g) << k;
    EXPECT_EQ(store.GetString("text"), std::string("代").append(std::to_string(g)));
  }
}

TEST_F(Prefs, NormalExitSavesThroughTheFacade) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(XQ_SERVICES_HELPER, XQ_SERVICES_HELPER, "exit", path_.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(PrefsStore(path_).GetInt("at_exit"), 9);
}

TEST_F(Prefs, DamagedFileIsSetAsideOnceAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"garbage bytes",
       [](const std::string& p) {
         std::ofstream(p, std::ios::binary) << std::string(3000, '\x5a');
       }},
      {"a database header over garbage pages",
       [](const std::string& p) {
         std::ofstream(p, std::ios::binary)
             << std::string("SQLite format 3\0", 16) << std::string(8192, '\x7f');
       }},
      {"a database whose pages fail the integrity check", MakeFailingIntegrityCheck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(path_);
    {
      plat::ScopedLogCapture capture;
      PrefsStore store(path_);
      EXPECT_EQ(CountLines(capture, "PREFS:"), 1);
      EXPECT_TRUE(store.IsBackedByFile());
      // The player hears of it once, at the next scene.
      EXPECT_EQ(store.TakeNotice(), PrefsNotice::DamagedAndReset);
      EXPECT_EQ(store.TakeNotice(), PrefsNotice::None);
      EXPECT_FALSE(store.HasKey("x"));
      EXPECT_EQ(store.GetInt("Mygold", 100), 100);
      store.SetInt("Mygold", 120);
      EXPECT_TRUE(store.Save());
    }
    ASSERT_EQ(Aside().size(), 1u);
    plat::ScopedLogCapture capture;
    PrefsStore again(path_);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(again.GetInt("Mygold"), 120);
    EXPECT_EQ(again.TakeNotice(), PrefsNotice::None);
  }
}

TEST_F(Prefs, IntegrityReportReachesTheLogWhole) {
  MakeFailingIntegrityCheck(path_);
  plat::ScopedLogCapture capture;
  PrefsStore store(path_);
  ASSERT_EQ(CountLines(capture, "PREFS:"), 1);
  // SQLite answers with one row per problem; every row is in the one line.
  EXPECT_TRUE(capture.Contains("NULL value in prefs.type")) << capture.Lines()[0].text;
  EXPECT_TRUE(capture.Contains("NULL value in prefs.value")) << capture.Lines()[0].text;
}

// Anything SQLite does not call damage says nothing about the file: it stays as it was, what
// can be read is read, and this run keeps its progress in memory.
TEST_F(Prefs, FileSQLiteDoesNotCallDamagedIsNeverMovedAside) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a database of another program's shape",
       [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs(x); INSERT INTO prefs VALUES(1)", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(path_);
    const std::string before = Contents(path_);
    {
      plat::ScopedLogCapture capture;
      PrefsStore store(path_);
      EXPECT_EQ(CountLines(capture, "PREFS:"), 1);
      EXPECT_TRUE(capture.Contains("left it as it is"));
      EXPECT_FALSE(store.IsBackedByFile());
      EXPECT_EQ(store.TakeNotice(), PrefsNotice::CannotSaveNow);
      EXPECT_EQ(store.TakeNotice(), PrefsNotice::None);
      store.SetInt("Mygold", 120);
      EXPECT_EQ(store.GetInt("Mygold"), 120);
      EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(Aside().empty());
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_TRUE(Contents(path_) == before) << "the file was changed";
  }
}

// ---- a disk that is full, a folder that cannot be written (tmpfs mounts; root only) ----

// A tmpfs of `kib` KiB at `dir` while alive. Mounting needs root (or a user namespace); tests
// skip where it is not permitted.
class ScopedTmpfs {
 public:
  ScopedTmpfs(const fs::path& dir, int kib)
      : dir_(dir), options_("size=" + std::to_string(kib) + "k,mode=0755") {
    fs::create_directories(dir_);
    mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
  }
  ~ScopedTmpfs() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  bool SetReadOnly(bool readOnly) {
    return mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                 options_.c_str()) == 0;
  }
  // Writes a file until the file system has no room left.
  void Fill() {
    std::FILE* f = std::fopen((dir_ / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(1024, 'f');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  void Free() { fs::remove(dir_ / "filler"); }

 private:
  fs::path dir_;
  std::string options_;
  bool mounted_ = false;
};

#define XQ_MOUNT_OR_SKIP(mount)                                                                \
  do {                                                                                         \
    if (!(mount).Mounted()) {                                                                  \
      GTEST_SKIP() << "mounting a small tmpfs is not permitted here (" << std::strerror(errno) \
                   << ")";                                                                     \
    }                                                                                          \
  } while (0)

TEST_F(Prefs, HealthyFileThatCannotBeWrittenIsLeftAloneAndReadIntoMemory) {
  enum class Trouble { FullDisk, ReadOnlyFolder };
  for (Trouble trouble : {Trouble::FullDisk, Trouble::ReadOnlyFolder}) {
    SCOPED_TRACE(trouble == Trouble::FullDisk ? "full disk" : "read-only folder");
    ScopedTmpfs disk(dir_ / "disk", 96);
    XQ_MOUNT_OR_SKIP(disk);
    const std::string path = (dir_ / "disk" / "prefs.db").string();
    {
      PrefsStore store(path);
      store.SetInt("Mygold", 4321);
      store.SetString("PalyerName", "棋手");
      ASSERT_TRUE(store.Save());
    }
    const std::string before = Contents(path);
    if (trouble == Trouble::FullDisk) {
      disk.Fill();
    } else {
      ASSERT_TRUE(disk.SetReadOnly(true));
    }
    {
      plat::ScopedLogCapture capture;
      PrefsStore store(path);
      EXPECT_EQ(CountLines(capture, "PREFS:"), 1);
      EXPECT_TRUE(capture.Contains("2 values read")) << capture.Lines()[0].text;
      EXPECT_FALSE(store.IsBackedByFile());
      EXPECT_EQ(store.GetInt("Mygold"), 4321);
      EXPECT_EQ(store.GetString("PalyerName"), "棋手");
      EXPECT_EQ(store.TakeNotice(), PrefsNotice::CannotSaveNow);
      EXPECT_EQ(store.TakeNotice(), PrefsNotice::None);
      store.SetInt("Mygold", 1);
      EXPECT_FALSE(store.Save());
    }
    fs::path folder = dir_ / "disk";
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    EXPECT_TRUE(Contents(path) == before) << "the file was changed";
    // Room again: the next start finds the profile as it was.
    if (trouble == Trouble::FullDisk) {
      disk.Free();
    } else {
      ASSERT_TRUE(disk.SetReadOnly(false));
    }
    plat::ScopedLogCapture capture;
    PrefsStore again(path);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(again.IsBackedByFile());
    EXPECT_EQ(again.GetInt("Mygold"), 4321);
    EXPECT_EQ(again.TakeNotice(), PrefsNotice::None);
  }
}

TEST_F(Prefs, ReadOnlyFolderWithoutAProfileRunsInMemoryAndSaysSo) {
  ScopedTmpfs disk(dir_ / "disk", 64);
  XQ_MOUNT_OR_SKIP(disk);
  ASSERT_TRUE(disk.SetReadOnly(true));
  plat::ScopedLogCapture capture;
  PrefsStore store((dir_ / "disk" / "prefs.db").string());
  EXPECT_EQ(CountLines(capture, "PREFS:"), 1);
  EXPECT_FALSE(store.IsBackedByFile());
  EXPECT_EQ(store.TakeNotice(), PrefsNotice::CannotSaveNow);
}

TEST_F(Prefs, SaveOnAFullDiskLogsSQLitesOwnMessageAndTellsThePlayerOnce) {
  ScopedTmpfs disk(dir_ / "disk", 512);
  XQ_MOUNT_OR_SKIP(disk);
  const std::string path = (dir_ / "disk" / "prefs.db").string();
  PrefsStore store(path);
  store.SetInt("Mygold", 1);
  ASSERT_TRUE(store.Save());
  ASSERT_EQ(store.TakeNotice(), PrefsNotice::None);
  disk.Fill();
  plat::ScopedLogCapture capture;
  store.SetString("big", std::string(64 << 10, 'x'));
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(CountLines(capture, "PREFS:"), 1);
  EXPECT_TRUE(capture.Contains("disk is full")) << capture.Lines()[0].text;
  EXPECT_FALSE(capture.Contains("not an error"));
  EXPECT_EQ(store.TakeNotice(), PrefsNotice::CannotSaveNow);
  EXPECT_EQ(store.TakeNotice(), PrefsNotice::None);
  // Room again: the pending changes are saved at the next Save.
  disk.Free();
  plat::ScopedLogCapture after;
  EXPECT_TRUE(store.Save());
  for (auto& l : after.Lines()) ADD_FAILURE() << l.text;
  EXPECT_EQ(store.TakeNotice(), PrefsNotice::None);
}

TEST_F(Prefs, DamagedFileKeepsItsBytesAside) {
  const std::string garbage(5000, '\x33');
  std::ofstream(path_, std::ios::binary) << garbage;
  plat::ScopedLogCapture capture;
  PrefsStore store(path_);
  ASSERT_EQ(Aside().size(), 1u);
  std::ifstream in(Aside()[0], std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, garbage);
  EXPECT_TRUE(capture.Contains(Aside()[0].filename().string()));
}

TEST_F(Prefs, EmptyFileIsAFreshStoreNotADamagedOne) {
  std::ofstream(path_).close();
  plat::ScopedLogCapture capture;
  PrefsStore store(path_);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_TRUE(Aside().empty());
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Save());
}

using file_modes::ModeOf;
using file_modes::ScopedUmask;

// Another user of the machine reads none of it: the profile holds the birth date.
TEST_F(Prefs, StoreFilesAreThePlayersAloneWhateverTheUmask) {
  ScopedUmask everyone(0);
  const std::string inFolder = (dir_ / "made" / "prefs.db").string();
  {
    PrefsStore store(inFolder);
    store.SetInt("UserAge", 30);
    ASSERT_TRUE(store.Save());
    // The journal files exist while the store is open.
    EXPECT_EQ(ModeOf(inFolder), 0600u);
    EXPECT_EQ(ModeOf(inFolder + "-wal"), 0600u);
    EXPECT_EQ(ModeOf(inFolder + "-shm"), 0600u);
    EXPECT_EQ(ModeOf((dir_ / "made").string()), 0700u);
  }
  // A store found readable by others is narrowed before it is opened again, its journals too.
  ::chmod(inFolder.c_str(), 0644);
  PrefsStore again(inFolder);
  again.SetInt("UserAge", 31);
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(ModeOf(inFolder), 0600u);
  EXPECT_EQ(ModeOf(inFolder + "-wal"), 0600u);
  EXPECT_EQ(again.GetInt("UserAge"), 31);
}

// What is no store file (a FIFO would hang the start, a link to /dev/zero swell it) is never
// given to SQLite: it goes aside, the store starts afresh and the player is told, as for damage.
TEST_F(Prefs, WhatIsNoFileOrTooLargeIsSetAsideUnread) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/x"); }},
      {"a sparse file past the bound",
       [](const std::string& p) {
         std::ofstream(p).close();
         fs::resize_file(p, 6ull << 30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(path_);
    {
      plat::ScopedLogCapture capture;
      PrefsStore store(path_);
      EXPECT_EQ(CountLines(capture, "PREFS:"), 1);
      EXPECT_TRUE(store.IsBackedByFile());
      EXPECT_EQ(store.TakeNotice(), PrefsNotice::DamagedAndReset);
      store.SetInt("Mygold", 120);
      EXPECT_TRUE(store.Save());
    }
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().starts_with("prefs.db.corrupt-")) aside.push_back(e.path());
    EXPECT_EQ(aside.size(), 1u);
    EXPECT_EQ(PrefsStore(path_).GetInt("Mygold"), 120);
  }
  EXPECT_TRUE(fs::exists("/dev/zero"));
}

// A companion that is no file is not SQLite's: it alone goes aside, the profile stays.
TEST_F(Prefs, CompanionThatIsNoFileGoesAsideAndTheStoreIsKept) {
  {
    PrefsStore store(path_);
    store.SetInt("Mygold", 700);
    ASSERT_TRUE(store.Save());
  }
  ASSERT_FALSE(fs::exists(path_ + "-wal"));  // checkpointed and removed on close
  ASSERT_EQ(::mkfifo((path_ + "-wal").c_str(), 0600), 0);
  plat::ScopedLogCapture capture;
  PrefsStore store(path_);
  EXPECT_TRUE(capture.Contains("prefs.db-wal' is a FIFO"));
  EXPECT_EQ(store.GetInt("Mygold"), 700);
  EXPECT_EQ(store.TakeNotice(), PrefsNotice::None);
  EXPECT_TRUE(store.IsBackedByFile());
}

TEST_F(Prefs, FileHeldByAnotherWriterIsNotMovedAway) {
  {
    PrefsStore store(path_);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
      SQLITE_OK);
  {
    plat::ScopedLogCapture capture;
    PrefsStore store(path_);
    EXPECT_TRUE(capture.Contains("in use"));
    EXPECT_FALSE(store.IsBackedByFile());
    store.SetInt("b", 2);  // still works, in memory
    EXPECT_EQ(store.GetInt("b"), 2);
    EXPECT_FALSE(store.Save());
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_TRUE(Aside().empty());
  EXPECT_EQ(PrefsStore(path_).GetInt("a"), 1);
}

TEST_F(Prefs, UncreatableFileFallsBackToMemory) {
  std::ofstream(dir_ / "plain-file") << "x";
  plat::ScopedLogCapture capture;
  PrefsStore store((dir_ / "plain-file" / "prefs.db").string());
  EXPECT_EQ(CountLines(capture, "PREFS:"), 1);
  EXPECT_FALSE(store.IsBackedByFile());
  EXPECT_EQ(store.TakeNotice(), PrefsNotice::CannotSaveNow);
  store.SetString("k", "v");
  EXPECT_EQ(store.GetString("k"), "v");
  EXPECT_FALSE(store.Save());
}

TEST_F(Prefs, FacadeUsesTheDataFolderUnlessOpenedElsewhere) {
  plat::SetDataFolder((dir_ / "data").string());
  EXPECT_EQ(plat::PlayerPrefs::DefaultPath(), (dir_ / "data" / "prefs.db").string());
  plat::PlayerPrefs::Close();
  plat::PlayerPrefs::SetInt("Mygold", 150);
  EXPECT_EQ(plat::PlayerPrefs::Store().Path(), (dir_ / "data" / "prefs.db").string());
  EXPECT_TRUE(plat::PlayerPrefs::Save());
  EXPECT_EQ(PrefsStore((dir_ / "data" / "prefs.db").string()).GetInt("Mygold"), 150);

  plat::PlayerPrefs::Open(path_);
  EXPECT_FALSE(plat::PlayerPrefs::HasKey("Mygold"));
  plat::PlayerPrefs::SetString("PalyerName", "玩家1");
  plat::PlayerPrefs::Close();  // saves
  plat::PlayerPrefs::Open(path_);
  EXPECT_EQ(plat::PlayerPrefs::GetString("PalyerName"), "玩家1");
  plat::PlayerPrefs::DeleteAll();
  EXPECT_FALSE(plat::PlayerPrefs::HasKey("PalyerName"));
  plat::PlayerPrefs::Close();
  plat::SetDataFolder("");
}

}  // namespace
