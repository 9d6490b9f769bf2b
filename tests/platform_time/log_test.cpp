// Where the log's lines go: the terminal by level, the bounded log file with one older file,
// and the listeners that see everything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogWhere : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("xq-log-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    CloseLogFile();
    SetTerminalLevel(LogLevel::Info);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(LogWhere, TerminalShowsItsLevelAndAboveWhileListenersSeeEveryLine) {
  struct Case {
    LogLevel lowest;
    bool info, warning, error;
  };
  for (const Case& c :
       {Case{LogLevel::Info, true, true, true}, Case{LogLevel::Warning, false, true, true},
        Case{LogLevel::Error, false, false, true}}) {
    SetTerminalLevel(c.lowest);
    std::vector<std::string> heard;
    const int id = AddLogListener([&](const LogLine& line) { heard.push_back(line.text); });
    ::testing::internal::CaptureStderr();
    Log("tapped AIBtn");
    LogWarning("slow frame");
    LogError("missing Head/11");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    RemoveLogListener(id);
    SCOPED_TRACE(static_cast<int>(c.lowest));
    EXPECT_EQ(terminal.find("tapped AIBtn\n") != std::string::npos, c.info) << terminal;
    EXPECT_EQ(terminal.find("warning: slow frame\n") != std::string::npos, c.warning);
    EXPECT_EQ(terminal.find("error: missing Head/11\n") != std::string::npos, c.error);
    EXPECT_EQ(heard, (std::vector<std::string>{"tapped AIBtn", "slow frame", "missing Head/11"}));
  }
  SetTerminalLevel(LogLevel::Error);
  ScopedLogCapture capture;  // a capture replaces the terminal and is not filtered
  Log("tapped AIBtn");
  EXPECT_TRUE(capture.Contains("tapped AIBtn"));
}

TEST_F(LogWhere, FileTakesEveryLineStampedWithItsLevel) {
  SetTerminalLevel(LogLevel::Error);
  const fs::path path = dir_ / "xiangqi.log";
  ASSERT_TRUE(OpenLogFile(path.string(), 1 << 20));
  EXPECT_EQ(LogFilePath(), path.string());
  {
    ScopedLogCapture quiet;  // the file is written whatever sink is set
    Log("menu shown");
    LogWarning("slow frame");
    LogError("missing Head/11");
  }
  CloseLogFile();
  Log("after the close");
  const std::string text = ReadAll(path);
  std::istringstream lines(text);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 3u) << text;
  // "2027-01-02 04:14:15 warning: slow frame"
  for (const std::string& line : got) {
    ASSERT_GE(line.size(), 20u);
    EXPECT_EQ(line[4], '-');
    EXPECT_EQ(line[13], ':');
    EXPECT_EQ(line[19], ' ');
  }
  EXPECT_EQ(got[0].substr(20), "menu shown");
  EXPECT_EQ(got[1].substr(20), "warning: slow frame");
  EXPECT_EQ(got[2].substr(20), "error: missing Head/11");
  EXPECT_EQ(LogFilePath(), "");
}

TEST_F(LogWhere, FileStaysBoundedAndKeepsOneOlderFile) {
  const fs::path path = dir_ / "xiangqi.log";
  const fs::path older = dir_ / "xiangqi.log.1";
  constexpr std::uintmax_t kBound = 4096;
  ASSERT_TRUE(OpenLogFile(path.string(), kBound));
  ScopedLogCapture quiet;
  for (int i = 0; i < 400; ++i) Log("line " + std::to_string(i) + std::string(40, '.'));
  EXPECT_LE(fs::file_size(path), kBound);
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(older), kBound);
  EXPECT_GT(fs::file_size(older), kBound - 80) << "the older file was filled before the move";
  const std::string now = ReadAll(path), before = ReadAll(older);
  EXPECT_NE(now.find("line 399."), std::string::npos) << "the newest line is in the file";
  EXPECT_EQ(before.find("line 0."), std::string::npos) << "only one older file is kept";
  EXPECT_EQ(now.back(), '\n');
  EXPECT_EQ(before.back(), '\n') << "a line is never split between the two files";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path());
  EXPECT_EQ(files.size(), 2u);
}

TEST_F(LogWhere, AFileFoundFullIsMovedAsideAtTheFirstLine) {
  const fs::path path = dir_ / "xiangqi.log";
  { std::ofstream(path) << std::string(5000, 'x') << '\n'; }
  ASSERT_TRUE(OpenLogFile(path.string(), 4096));
  ScopedLogCapture quiet;
  Log("first line of this run");
  EXPECT_EQ(fs::file_size(dir_ / "xiangqi.log.1"), 5001u);
  EXPECT_NE(ReadAll(path).find("first line of this run"), std::string::npos);
  EXPECT_LT(fs::file_size(path), 100u);
}

TEST_F(LogWhere, AppendBoundedCutsAnOverlongTextBetweenCharacters) {
  const fs::path path = dir_ / "CheckError.log";
  // 象 is three bytes: a cut at byte 10 would land inside the fourth.
  const std::string chinese = "象象象象象象\n";
  ASSERT_TRUE(AppendBounded(path.string(), chinese, 11));
  EXPECT_EQ(ReadAll(path), "象象象\n");
  ASSERT_TRUE(AppendBounded(path.string(), "ab\n", 11));
  EXPECT_EQ(ReadAll(path), "ab\n") << "full: moved aside first";
  EXPECT_EQ(ReadAll(dir_ / "CheckError.log.1"), "象象象\n");
  ASSERT_TRUE(AppendBounded(path.string(), "cd\n", 11));
  EXPECT_EQ(ReadAll(path), "ab\ncd\n");
}

TEST_F(LogWhere, AFileThatCannotBeOpenedIsSaidAndTheLogGoesOn) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(OpenLogFile(dir_.string(), 4096)) << "a folder is no file";
  EXPECT_FALSE(OpenLogFile((dir_ / "missing" / "x.log").string(), 4096));
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(terminal.find("cannot write the log file"), std::string::npos);
  EXPECT_EQ(LogFilePath(), "");
  EXPECT_FALSE(AppendBounded((dir_ / "missing" / "y.log").string(), "x\n", 4096));
  ScopedLogCapture capture;
  Log("still logging");
  EXPECT_TRUE(capture.Contains("still logging"));
}

}  // namespace
}  // namespace plat
