// The encrypted data table: decrypting the shipped file once into the data folder, reading its
// rows as text and as typed rows, editing and saving, what a bad shipped file leaves behind,
// a kill in the middle of a save, and the download step. Every test has an asset folder with
// the shipped table and a data folder of its own; the key and IV are the shipped settings'.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/csv_manager.h"
#include "data/settings.h"
#include "loopback_server.h"
#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "tests/platform_services/file_modes.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<CSVManager::Row>;

const fs::path kPlainTable = fs::path(XQ_SOURCE_DIR) / "tools/datafiles/newPlayerTenAI.csv";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> ErrorLines(const plat::ScopedLogCapture& capture) {
  std::vector<std::string> lines;
  for (const plat::LogLine& line : capture.Lines())
    if (line.level == plat::LogLevel::Error) lines.push_back(line.text);
  return lines;
}

int CountContaining(const plat::ScopedLogCapture& capture, const std::string& fragment) {
  int n = 0;
  for (const plat::LogLine& line : capture.Lines())
    n += line.text.find(fragment) != std::string::npos;
  return n;
}

class CsvTable : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(testing::TempDir()) /
              ("data_csv_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(assets());
    fs::create_directories(dataDir());
    fs::copy_file(fs::path(XQ_ASSET_DIR) / "newPlayerTenAI_p.csv", shipped());
    fs::copy_file(fs::path(XQ_ASSET_DIR) / "settings.json", assets() / "settings.json");
    plat::SetAssetFolder(assets().string());
    plat::SetDataFolder(dataDir().string());
    Settings::Instance().Load((assets() / "settings.json").string());
  }

  void TearDown() override {
    unsetenv("XIANGQI_DATA_FILE_KEY");
    unsetenv("XIANGQI_DATA_FILE_IV");
    plat::SetAssetFolder("");
    plat::SetDataFolder("");
    fs::remove_all(folder_);
  }

  fs::path assets() const { return folder_ / "assets"; }
  fs::path dataDir() const { return folder_ / "data"; }
  fs::path shipped() const { return assets() / "newPlayerTenAI_p.csv"; }
  fs::path table() const { return dataDir() / "newPlayerTenAI.csv"; }

  // A manager on a scene object after its first frame (it has started).
  CSVManager* Start() {
    object_ = plat::GameObject::Create("CSVManager");
    CSVManager* csv = object_->AddComponent<CSVManager>();
    app_.Frame();
    return csv;
  }
  void Stop() {
    plat::Destroy(object_);
    app_.Frame();
  }
  // A started manager whose table file holds `text` (read in with LoadingCSV).
  CSVManager* StartOn(const std::string& text) {
    WriteBytes(table(), text);
    CSVManager* csv = Start();
    csv->LoadingCSV();
    return csv;
  }

  plat::Application app_;
  fs::path folder_;
  plat::GameObject* object_ = nullptr;
};

TEST_F(CsvTable, FirstStartDecryptsTheShippedTableIntoTheDataFolder) {
  const std::string plain = ReadBytes(kPlainTable);
  plat::ScopedLogCapture capture;
  CSVManager* csv = Start();

  EXPECT_EQ(CountContaining(capture, "CSV file decrypted successfully!"), 1);
  EXPECT_EQ(CountContaining(capture, "数据库文件地址 =" + table().string()), 1);
  EXPECT_EQ(
      CountContaining(capture,
                      "csvData = " + std::to_string(CSVManager::ParseRows(plain).size()) + " rows"),
      1);
  EXPECT_EQ(ReadBytes(table()), plain);
  EXPECT_EQ(csv->csvFilePath, table().string());
  EXPECT_EQ(csv->csvData, CSVManager::ParseRows(plain));
  EXPECT_FALSE(fs::exists(table().string() + ".tmp"));

  // Ten games, numbered 1 to 10, none passed yet.
  csv->OpenDataCsv(csv->csvname2);
  EXPECT_TRUE(ErrorLines(capture).empty());
  ASSERT_EQ(csv->GetTagNewPlayerTenInfo().size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(csv->GetTagNewPlayerTenInfo()[i].duijunum, i + 1);
    EXPECT_EQ(csv->GetTagNewPlayerTenInfo()[i].Ispass, 0);
  }
  EXPECT_EQ(csv->NowCsvname, "newPlayerTenAI");
}

// What cannot be the decrypted table (a FIFO hung the start, a link to /dev/zero grew to 16.8 GB,
// a link to /etc/passwd was copied into the log) goes aside and the table is decrypted again;
// the log says how much was read and where, never what.
TEST_F(CsvTable, WhatIsNoTableIsSetAsideAndDecryptedAgain) {
  const fs::path secret = folder_ / "secret";
  WriteBytes(secret, std::string(3 << 20, 's'));
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a link to another file", [&](const fs::path& p) { fs::create_symlink(secret, p); }},
      {"a file past the bound",
       [](const fs::path& p) { WriteBytes(p, std::string(2 << 20, 'x')); }},
  };
  const std::string plain = ReadBytes(kPlainTable);
  const file_modes::ScopedUmask everyone(0);  // put back however the case ends
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataDir());
    fs::create_directories(dataDir());
    c.make(table());
    plat::ScopedLogCapture capture;
    CSVManager* csv = Start();
    EXPECT_EQ(CountContaining(capture, "decrypting the shipped table again"), 1);
    EXPECT_EQ(CountContaining(capture, "CSV file decrypted successfully!"), 1);
    EXPECT_EQ(ReadBytes(table()), plain);
    EXPECT_EQ(csv->csvData, CSVManager::ParseRows(plain));
    struct stat st {};
    ASSERT_EQ(::lstat(table().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const plat::LogLine& line : capture.Lines()) {
      EXPECT_EQ(line.text.find("sss"), std::string::npos) << "a file's bytes in the log";
      EXPECT_EQ(line.text.find("1,0,0"), std::string::npos) << "the table's rows in the log";
    }
    Stop();
  }
  EXPECT_EQ(fs::file_size(secret), 3u << 20);
}

TEST_F(CsvTable, SecondStartReadsTheDecryptedTableAndNotTheShippedFile) {
  WriteBytes(table(), "3,5,1\n");
  WriteBytes(shipped(), "not even whole blocks");
  plat::ScopedLogCapture capture;
  CSVManager* csv = Start();

  EXPECT_EQ(CountContaining(capture, "文件已经存在"), 1);
  EXPECT_EQ(CountContaining(capture, "decrypted"), 0);
  EXPECT_TRUE(ErrorLines(capture).empty());
  EXPECT_EQ(csv->csvData, (Rows{{"3", "5", "1"}}));
  csv->OpenDataCsv("newPlayerTenAI");
  EXPECT_EQ(csv->GetTagNewPlayerTenInfo(), (std::vector<TagNewPlayerTen>{{3, 5, 1}}));
  EXPECT_EQ(ReadBytes(table()), "3,5,1\n");
}

TEST_F(CsvTable, LinesSplitIntoFieldsAtEveryComma) {
  struct Case {
    std::string text;
    Rows rows;
  };
  const Case cases[] = {
      {"3,5,1\n", {{"3", "5", "1"}}},
      {"a,,b", {{"a", "", "b"}}},
      {",\n", {{"", ""}}},
      {"", {}},
      {"\n", {{""}}},
      {"1,2\r\n3\r4\n\n5", {{"1", "2"}, {"3"}, {"4"}, {""}, {"5"}}},
      {"象棋,残局\n", {{"象棋", "残局"}}},
  };
  CSVManager* csv = StartOn("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteBytes(table(), c.text);
    csv->LoadingCSV();
    EXPECT_EQ(csv->csvData, c.rows);
  }
}

TEST_F(CsvTable, TypedRowsSkipEachRowThatDoesNotStartWithThreeWholeNumbers) {
  CSVManager* csv = StartOn("1,0,0\na,,b\n3,5,1\n 4 ,+6,-1,extra\n7,8\n2147483648,0,0\n9,9,9\n\n");
  plat::ScopedLogCapture capture;
  csv->NowCsvname = "";  // read from the file, as a first open does
  csv->OpenDataCsv("newPlayerTenAI");

  EXPECT_EQ(csv->GetTagNewPlayerTenInfo(),
            (std::vector<TagNewPlayerTen>{{1, 0, 0}, {3, 5, 1}, {4, 6, -1}, {9, 9, 9}}));
  const std::vector<std::string> errors = ErrorLines(capture);
  ASSERT_EQ(errors.size(), 4u);
  const char* rows[] = {"row 2 ", "row 5 ", "row 6 ", "row 8 "};
  for (size_t i = 0; i < errors.size(); ++i) {
    EXPECT_NE(errors[i].find(rows[i]), std::string::npos) << errors[i];
    // Where and how long, not what.
    EXPECT_EQ(errors[i].find("2147483648"), std::string::npos) << errors[i];
  }
  // The text rows stay as they are: "a,,b" is three fields, the middle one empty.
  EXPECT_EQ(csv->QueryData(1), (CSVManager::Row{"a", "", "b"}));
}

TEST_F(CsvTable, OpeningATableWithNoDecryptedFileChangesNothing) {
  CSVManager* csv = Start();
  csv->OpenDataCsv("newPlayerTenAI");
  const auto typed = csv->GetTagNewPlayerTenInfo();
  csv->OpenDataCsv(csv->csvname1);  // "tablefen2" is never decrypted
  EXPECT_EQ(csv->NowCsvname, "newPlayerTenAI");
  EXPECT_EQ(csv->csvFilePath, table().string());
  EXPECT_EQ(csv->GetTagNewPlayerTenInfo(), typed);
}

TEST_F(CsvTable, QueryDataGivesTheRowOrAnEmptyList) {
  CSVManager* csv = StartOn("1,0,0\n2,1,0\n");
  struct Case {
    int index;
    CSVManager::Row row;
  };
  const Case cases[] = {{-1, {}}, {0, {"1", "0", "0"}}, {1, {"2", "1", "0"}}, {2, {}}, {1000, {}}};
  for (const Case& c : cases) EXPECT_EQ(csv->QueryData(c.index), c.row) << c.index;
}

// Every edit rewrites the file, also when its indexes are out of range; the file starts in a
// form the game never writes (CRLF, no final line break), so a rewrite shows.
TEST_F(CsvTable, EditsChangeTheRowsAndAlwaysRewriteTheFile) {
  struct Case {
    const char* what;
    void (*edit)(CSVManager&);
    std::string file;
  };
  const Case cases[] = {
      {"DeleteRow at the row count", [](CSVManager& c) { c.DeleteRow(2); }, "1,0,0\n2,0,0\n"},
      {"DeleteRow(-1)", [](CSVManager& c) { c.DeleteRow(-1); }, "1,0,0\n2,0,0\n"},
      {"DeleteRow(0)", [](CSVManager& c) { c.DeleteRow(0); }, "2,0,0\n"},
      {"AddRow",
       [](CSVManager& c) {
         c.AddRow({"3", "5", "1"});
       },
       "1,0,0\n2,0,0\n3,5,1\n"},
      {"ModifyData", [](CSVManager& c) { c.ModifyData(1, 2, "1"); }, "1,0,0\n2,0,1\n"},
      {"ModifyData past the columns", [](CSVManager& c) { c.ModifyData(1, 3, "x"); },
       "1,0,0\n2,0,0\n"},
      {"ModifyData past the rows", [](CSVManager& c) { c.ModifyData(2, 0, "x"); },
       "1,0,0\n2,0,0\n"},
  };
  CSVManager* csv = StartOn("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(table(), "1,0,0\r\n2,0,0");
    csv->LoadingCSV();
    c.edit(*csv);
    EXPECT_EQ(ReadBytes(table()), c.file);
    EXPECT_EQ(CSVManager::RowsText(csv->csvData), c.file);
  }
}

// A shipped file that does not decrypt to a table loads nothing and leaves no file behind, so
// the next start (with the file or the key mended) decrypts it afresh.
TEST_F(CsvTable, ShippedFileThatDoesNotDecryptLeavesNoFile) {
  const std::string good = ReadBytes(shipped());
  std::string lastBlockDamaged = good;
  lastBlockDamaged[good.size() - 17] ^= 0x80;  // turns the padding byte into one past 16
  struct Case {
    const char* what;
    const char* keyVariable;  // set to another 16-byte key in Base64, or null
    std::string file;
    bool present = true;
  };
  const Case cases[] = {
      {"a wrong key", "XIANGQI_DATA_FILE_KEY", good},
      {"a wrong IV", "XIANGQI_DATA_FILE_IV", good},
      {"cut short", nullptr, good.substr(0, good.size() - 1)},
      {"the padding damaged", nullptr, lastBlockDamaged},
      {"no shipped file", nullptr, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.keyVariable) setenv(c.keyVariable, "AAECAwQFBgcICQoLDA0ODw==", 1);
    if (c.present)
      WriteBytes(shipped(), c.file);
    else
      fs::remove(shipped());

    plat::ScopedLogCapture capture;
    CSVManager* csv = Start();
    EXPECT_EQ(ErrorLines(capture).size(), 1u);
    EXPECT_EQ(CountContaining(capture, "decrypted successfully"), 0);
    EXPECT_TRUE(fs::is_empty(dataDir()));
    EXPECT_TRUE(csv->csvData.empty());
    EXPECT_TRUE(csv->csvFilePath.empty());
    Stop();

    if (c.keyVariable) unsetenv(c.keyVariable);
    WriteBytes(shipped(), good);
    csv = Start();
    EXPECT_EQ(csv->csvData, CSVManager::ParseRows(ReadBytes(kPlainTable)));
    Stop();
    fs::remove(table());
  }
}

// A child process saves two tables in turn, old and new, and is killed at random moments
// (seeded, so a failure repeats); each time the table on disk reads back whole, old or new.
TEST_F(CsvTable, KillDuringSaveLeavesTheOldTableOrTheNewOneWhole) {
  Rows older, newer;
  for (int i = 0; i < 20000; ++i) {
    older.push_back({std::to_string(i), "1", "0"});
    newer.push_back({std::to_string(i), "22", "1"});
  }
  const std::string olderText = CSVManager::RowsText(older);
  const std::string newerText = CSVManager::RowsText(newer);
  CSVManager* csv = StartOn(olderText);
  ASSERT_EQ(csv->csvData, older);

  std::mt19937 random(20270102);
  std::uniform_int_distribution<int> delayMicros(0, 40000);
  int sawOlder = 0, sawNewer = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (bool next = true;; next = !next) {
        csv->csvData = next ? newer : older;
        csv->SaveCSV();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string text = ReadBytes(table());
    ASSERT_TRUE(text == olderText || text == newerText)
        << "a table of " << text.size() << " bytes, neither old nor new";
    (text == olderText ? sawOlder : sawNewer)++;
    csv->LoadingCSV();
    ASSERT_TRUE(csv->csvData == older || csv->csvData == newer);
  }
  EXPECT_GT(sawOlder + sawNewer, 0);
  // A temporary file a kill left behind is overwritten by the next save and gone after it.
  csv->csvData = {{"1", "0", "0"}};
  EXPECT_TRUE(csv->SaveCSV());
  EXPECT_EQ(ReadBytes(table()), "1,0,0\n");
  EXPECT_FALSE(fs::exists(table().string() + ".tmp"));
}

TEST_F(CsvTable, DownloadCountsSuccessesAndLogsEachOutcome) {
  xqtest::LoopbackServer server([](const xqtest::TestRequest&) {
    xqtest::TestReply reply;
    reply.body = "1,0,0\n";
    return reply;
  });
  struct Case {
    std::string url;
    int completed;
    const char* line;
  };
  const Case cases[] = {
      {server.Url("/newPlayerTenAI.csv"), 1, "下载成功："},
      {"http://127.0.0.1:" + std::to_string(xqtest::LoopbackServer::UnusedPort()) + "/x.csv", 1,
       "下载失败："},
      {server.Url("/again.csv"), 2, "下载成功："},
  };
  CSVManager* csv = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    plat::ScopedLogCapture capture;
    plat::CoroutineHandle step = csv->StartCoroutine(csv->DownloadFiles(c.url));
    for (int frame = 0; frame < 3000 && !step.IsDone(); ++frame) {
      app_.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(step.IsDone()) << "the step never finished";
    EXPECT_EQ(csv->completedCount, c.completed);
    std::vector<std::string> lines;
    for (const plat::LogLine& line : capture.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{c.line + c.url, "下载成功"}));
  }
  // Nothing downloaded is stored.
  EXPECT_FALSE(fs::exists(dataDir() / "again.csv"));
}

}  // namespace
