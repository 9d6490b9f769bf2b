// The records database's copy and connection, on real files: every test has an asset folder
// holding the shipped chess.db and a data folder of its own, and starts the component `main`
// beside a DBManager on a scene object, as the game does.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/csv_manager.h"
#include "data/db_manager.h"
#include "data/main_startup.h"
#include "data/settings.h"
#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "tests/platform_services/file_modes.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The files of a folder whose names start with `prefix`.
std::vector<std::string> FilesStarting(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0)
      names.push_back(entry.path().filename().string());
  return names;
}

int Count(const plat::ScopedLogCapture& capture, plat::LogLevel level) {
  int n = 0;
  for (const plat::LogLine& line : capture.Lines()) n += line.level == level;
  return n;
}

int CountContaining(const plat::ScopedLogCapture& capture, const std::string& fragment) {
  int n = 0;
  for (const plat::LogLine& line : capture.Lines())
    n += line.text.find(fragment) != std::string::npos;
  return n;
}

class RecordsDatabase : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(testing::TempDir()) /
              ("data_db_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(assets());
    fs::create_directories(dataDir());
    fs::copy_file(fs::path(XQ_ASSET_DIR) / "chess.db", assets() / "chess.db");
    shipped_ = ReadBytes(assets() / "chess.db");
    plat::SetAssetFolder(assets().string());
    plat::SetDataFolder(dataDir().string());
  }

  void TearDown() override {
    plat::SetAssetFolder("");
    plat::SetDataFolder("");
    fs::remove_all(folder_);
  }

  fs::path assets() const { return folder_ / "assets"; }
  fs::path dataDir() const { return folder_ / "data"; }
  fs::path copy() const { return dataDir() / "chess.db"; }

  // `main` and its DBManager on one object, after the object's first frame.
  DBManager* Start() {
    object_ = plat::GameObject::Create("DataFiles");
    DBManager* db = object_->AddComponent<DBManager>();
    object_->AddComponent<class main>();
    app_.Frame();
    return db;
  }
  // The object destroyed (its end of frame included), as when the game ends.
  void Stop() {
    plat::Destroy(object_);
    app_.Frame();
    object_ = nullptr;
  }

  plat::Application app_;
  fs::path folder_;
  std::string shipped_;
  plat::GameObject* object_ = nullptr;
};

TEST_F(RecordsDatabase, FirstStartCopiesTheFileWholeAndOpensItReadWrite) {
  plat::ScopedLogCapture capture;
  DBManager* db = Start();

  std::vector<std::string> lines;
  for (const plat::LogLine& line : capture.Lines()) lines.push_back(line.text);
  const std::vector<std::string> expected = {
      "loadDB=" + assets().string(), "persistentDataPath=" + copy().string(),
      "数据库文件地址 =data source=" + copy().string(), "连接数据库"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(ReadBytes(copy()), shipped_);
  EXPECT_EQ(FilesStarting(dataDir(), "chess.db"), std::vector<std::string>{"chess.db"});
  ASSERT_NE(db->connection, nullptr);
  EXPECT_EQ(sqlite3_db_readonly(db->connection, "main"), 0);
  EXPECT_EQ(db->mSqliteCommand, nullptr);
  EXPECT_EQ(db->mSqliteDataReader, nullptr);
  EXPECT_EQ(DBManager::Ins(), db);
}

TEST_F(RecordsDatabase, SecondStartSaysTheFileExistsAndLeavesItAlone) {
  Start();
  Stop();
  // A copy the player's installation already has: older than the shipped file and different.
  const fs::file_time_type old = fs::last_write_time(copy()) - std::chrono::hours(24 * 30);
  fs::last_write_time(copy(), old);
  struct stat before {};
  ASSERT_EQ(stat(copy().c_str(), &before), 0);

  plat::ScopedLogCapture capture;
  DBManager* db = Start();
  EXPECT_EQ(CountContaining(capture, "文件已经存在"), 1);
  EXPECT_EQ(CountContaining(capture, "连接数据库"), 1);
  struct stat after {};
  ASSERT_EQ(stat(copy().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(fs::last_write_time(copy()), old);
  EXPECT_NE(db->connection, nullptr);
}

// What an interrupted or damaged copy can look like; each is put aside and copied again.
TEST_F(RecordsDatabase, DamagedCopyIsKeptAsideAndCopiedAgain) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut in half", shipped_.substr(0, shipped_.size() / 2)},
      {"cut to its first page", shipped_.substr(0, 4096)},
      {"not a SQLite file", "chess records, but not a database\n"},
      {"empty", ""},
      {"a page in the middle zeroed",
       shipped_.substr(0, 8192) + std::string(4096, '\0') + shipped_.substr(12288)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataDir());
    fs::create_directories(dataDir());
    WriteBytes(copy(), c.bytes);

    plat::ScopedLogCapture capture;
    DBManager* db = Start();
    EXPECT_EQ(Count(capture, plat::LogLevel::Warning), 1);
    EXPECT_EQ(Count(capture, plat::LogLevel::Error), 0);
    EXPECT_EQ(CountContaining(capture, "damaged"), 1);
    EXPECT_EQ(CountContaining(capture, "文件已经存在"), 0);
    EXPECT_EQ(ReadBytes(copy()), shipped_);
    const std::vector<std::string> aside = FilesStarting(dataDir(), "chess.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(dataDir() / aside[0]), c.bytes);
    EXPECT_NE(db->connection, nullptr);
    Stop();
  }
}

// What cannot be a copy (a FIFO hung the start, a link to /dev/zero swelled it) is never opened:
// it goes aside like a damaged copy, and the new copy is the player's alone whatever the umask.
TEST_F(RecordsDatabase, WhatIsNoFileOrTooLargeInPlaceOfTheCopyIsSetAsideAndCopiedAgain) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a sparse file past the bound",
       [](const fs::path& p) {
         std::ofstream(p).close();
         fs::resize_file(p, 6ull << 30);
       }},
  };
  const file_modes::ScopedUmask everyone(0);  // put back however the case ends
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataDir());
    fs::create_directories(dataDir());
    c.make(copy());

    plat::ScopedLogCapture capture;
    DBManager* db = Start();
    EXPECT_EQ(Count(capture, plat::LogLevel::Warning), 1);
    EXPECT_EQ(Count(capture, plat::LogLevel::Error), 0);
    EXPECT_EQ(FilesStarting(dataDir(), "chess.db.corrupt-").size(), 1u);
    EXPECT_EQ(ReadBytes(copy()), shipped_);
    struct stat st {};
    ASSERT_EQ(::lstat(copy().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(db->connection, nullptr);
    Stop();
  }
}

// A copy another process holds locked cannot be checked now; that says nothing about the file,
// which is left exactly as it is.
TEST_F(RecordsDatabase, CopyThatCannotBeCheckedNowIsLeftAlone) {
  Start();
  Stop();
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open_v2(copy().c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  plat::ScopedLogCapture capture;
  DBManager* db = Start();
  EXPECT_EQ(Count(capture, plat::LogLevel::Error), 1);
  EXPECT_EQ(CountContaining(capture, "left as it is"), 1);
  EXPECT_EQ(db->connection, nullptr);
  EXPECT_EQ(FilesStarting(dataDir(), "chess.db"), std::vector<std::string>{"chess.db"});
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(ReadBytes(copy()), shipped_);
}

TEST_F(RecordsDatabase, StaleTemporaryFileOfAKilledCopyIsNotTakenForTheDatabase) {
  WriteBytes(dataDir() / "chess.db.tmp", shipped_.substr(0, shipped_.size() / 3));
  plat::ScopedLogCapture capture;
  DBManager* db = Start();
  EXPECT_EQ(CountContaining(capture, "文件已经存在"), 0);
  EXPECT_EQ(ReadBytes(copy()), shipped_);
  EXPECT_EQ(FilesStarting(dataDir(), "chess.db"), std::vector<std::string>{"chess.db"});
  EXPECT_NE(db->connection, nullptr);
}

TEST_F(RecordsDatabase, TwoOpensShareOneConnectionUntilTheManagerGoes) {
  DBManager* db = Start();
  sqlite3* first = db->connection;
  ASSERT_NE(first, nullptr);

  plat::ScopedLogCapture capture;
  EXPECT_TRUE(db->OpenConnectionDB());
  EXPECT_TRUE(db->OpenConnectionDB());
  EXPECT_EQ(db->connection, first);
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;

  Stop();
  EXPECT_EQ(CountContaining(capture, "关闭数据库"), 1);
  EXPECT_EQ(DBManager::Ins(), nullptr);
  // Opened and closed, nothing was run on it: the copy is byte for byte the shipped file.
  EXPECT_EQ(ReadBytes(copy()), shipped_);
}

TEST_F(RecordsDatabase, ClosedManagerOpensAFreshConnection) {
  DBManager* db = Start();
  db->CloseDB();
  EXPECT_EQ(db->connection, nullptr);
  EXPECT_TRUE(db->OpenConnectionDB());
  EXPECT_NE(db->connection, nullptr);
}

TEST_F(RecordsDatabase, MissingShippedFileEndsTheStartWithOneErrorAndNoFile) {
  fs::remove(assets() / "chess.db");
  plat::ScopedLogCapture capture;
  DBManager* db = Start();
  EXPECT_EQ(Count(capture, plat::LogLevel::Error), 1);
  EXPECT_EQ(CountContaining(capture, "连接数据库"), 0);
  EXPECT_EQ(db->connection, nullptr);
  EXPECT_TRUE(fs::is_empty(dataDir()));
  // Nor does a later open make an empty database in its place.
  EXPECT_FALSE(db->OpenConnectionDB());
  EXPECT_TRUE(fs::is_empty(dataDir()));
}

// The one call the program makes at start-up: both files provided on the object's first frame,
// the object kept across scenes, and a second call makes nothing new.
TEST_F(RecordsDatabase, ProvisionDataFilesProvidesBothFilesOnce) {
  Settings::Instance().Load(std::string(XQ_ASSET_DIR) + "/settings.json");
  fs::copy_file(fs::path(XQ_ASSET_DIR) / "newPlayerTenAI_p.csv", assets() / "newPlayerTenAI_p.csv");
  plat::ScopedLogCapture capture;
  plat::GameObject* object = data::ProvisionDataFiles();
  EXPECT_EQ(data::ProvisionDataFiles(), object);
  app_.Frame();

  EXPECT_EQ(Count(capture, plat::LogLevel::Error), 0);
  ASSERT_NE(DBManager::Ins(), nullptr);
  EXPECT_NE(DBManager::Ins()->connection, nullptr);
  ASSERT_NE(CSVManager::Ins(), nullptr);
  EXPECT_FALSE(CSVManager::Ins()->csvData.empty());
  EXPECT_TRUE(fs::exists(dataDir() / "newPlayerTenAI.csv"));
  EXPECT_EQ(ReadBytes(copy()), shipped_);
  plat::Destroy(object);
  app_.Frame();
}

}  // namespace
