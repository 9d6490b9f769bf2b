// The data folder as the real program keeps it: one running copy a folder (a second start says
// so and touches nothing, a killed holder blocks nothing), everything the player's alone
// whatever the umask, and the --help that names every option.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/table_common/program_run.h"

namespace {

namespace fs = std::filesystem;

using program_run::ReadAll;

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = program_run::CaseFolder("xq_datafolder");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    data_ = dir_ / "data";
    script_ = dir_ / "quick.script";
    std::ofstream(script_) << "wait 1\n";
    // The children it starts draw and play nothing.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts the program headless on the data folder with `args`; its terminal output goes to
  // `out`. The child's umask is `mask`.
  static pid_t Start(const std::vector<std::string>& args, const fs::path& out, mode_t mask = 022) {
    return program_run::Start(XQ_PROGRAM, args, out, mask);
  }
  static int Wait(pid_t pid) { return program_run::Wait(pid); }
  // A whole run: its exit status, and its output in `output`.
  int Run(const std::vector<std::string>& args, std::string* output = nullptr, mode_t mask = 022) {
    return program_run::Run(XQ_PROGRAM, args, dir_ / "run.out", output, mask);
  }
  std::vector<std::string> Headless(const fs::path& script) const {
    return program_run::ScriptArgs(script, data_, "Scenes/MenuScene", /*verbose=*/false);
  }

  // Every entry of the data folder with its size, modification time and mode.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(data_)) {
      struct stat st {};
      ::lstat(e.path().c_str(), &st);
      entries[e.path().lexically_relative(data_).string()] =
          std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
          std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_mode);
    }
    return entries;
  }

  fs::path dir_, data_, script_;
};

// Two copies on one folder wrote their gold over each other; now the second one stops at once.
TEST_F(DataFolder, SecondCopyOnTheSameFolderSaysSoAndTouchesNothing) {
  // The first copy waits for its script's next line on a FIFO: it runs until told.
  const fs::path fifo = dir_ / "holder.script";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const pid_t holder = Start(Headless(fifo), dir_ / "holder.out");
  const int feed = ::open(fifo.c_str(), O_WRONLY);  // returns once the holder reads its script
  ASSERT_GE(feed, 0);
  // Two seconds of its game, then a line it prints: after that it waits for the next line.
  const std::string first = "wait 2\npref XqHolderReady\n";
  ASSERT_EQ(::write(feed, first.data(), first.size()), static_cast<ssize_t>(first.size()));
  for (int i = 0; i < 1000 && ReadAll(dir_ / "holder.out").find("<absent>") == std::string::npos;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(ReadAll(dir_ / "holder.out").find("<absent>"), std::string::npos);
  ASSERT_TRUE(fs::exists(data_ / "prefs.db"));
  const auto before = Snapshot();

  std::string said;
  EXPECT_EQ(Run(Headless(script_), &said), 3);
  EXPECT_NE(said.find("another copy of the game is already running on the data folder '" +
                      data_.string() + "' (process " + std::to_string(holder) + ")"),
            std::string::npos)
      << said;
  EXPECT_EQ(Snapshot(), before) << "the second copy changed the folder";

  // The holder dies without a word; its lock file stays and blocks nothing.
  ::kill(holder, SIGKILL);
  Wait(holder);
  ::close(feed);
  ASSERT_TRUE(fs::exists(data_ / "xiangqi.lock"));
  EXPECT_EQ(Run(Headless(script_), &said), 0) << said;
  EXPECT_EQ(said.find("already running"), std::string::npos) << said;
}

// The profile holds the birth date: no other user of the machine reads any of it.
TEST_F(DataFolder, EverythingTheGameKeepsIsTheOwnersWhateverTheUmask) {
  std::string said;
  ASSERT_EQ(Run(Headless(script_), &said, 0), 0) << said;
  // Files an older version left readable, and an export of its own.
  ::chmod(data_.c_str(), 0755);
  ::chmod((data_ / "prefs.db").c_str(), 0644);
  fs::create_directories(data_ / "exports");
  std::ofstream(data_ / "exports" / "old.pgn") << "1. h2e2 *\n";
  ::chmod((data_ / "exports").c_str(), 0755);
  ::chmod((data_ / "exports" / "old.pgn").c_str(), 0644);
  std::vector<std::string> verbose = Headless(script_);
  verbose.push_back("--verbose");
  ASSERT_EQ(Run(verbose, &said, 0), 0) << said;
  std::smatch m;
  EXPECT_TRUE(std::regex_search(said, m,
                                std::regex("DATA: 4 of the data folder's entries were "
                                           "readable by other users; narrowed")))
      << said;

  std::set<std::string> seen;
  struct stat st {};
  ASSERT_EQ(::lstat(data_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const auto& e : fs::recursive_directory_iterator(data_)) {
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
    const std::string name = e.path().lexically_relative(data_).string();
    seen.insert(name);
    EXPECT_EQ(st.st_mode & 0777, S_ISDIR(st.st_mode) ? 0700u : 0600u) << name;
  }
  for (const char* kept : {"prefs.db", "chess.db", "newPlayerTenAI.csv", "xiangqi.log",
                           "xiangqi.lock", "exports/old.pgn"})
    EXPECT_TRUE(seen.count(kept)) << kept;
}

TEST_F(DataFolder, HelpGivesEveryOptionALine) {
  std::string help;
  ASSERT_EQ(Run({"--help"}, &help), 0);
  std::set<std::string> named, explained;
  const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it)
    named.insert(it->str());
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("  --")) explained.insert(line.substr(2, line.find(' ', 2) - 2));
  const std::set<std::string> every = {"--headless",   "--script",      "--data-dir", "--scene",
                                       "--quit-after", "--frame-stats", "--size",     "--verbose",
                                       "--help",       "--version"};
  EXPECT_EQ(explained, every) << help;
  EXPECT_EQ(named, every) << help;
}

}  // namespace
