// Games left unfinished through the whole program: a real `xiangqi` process under the scripted
// driver is killed with SIGKILL at a random moment of a game, and the next start offers the game
// back exactly as the killed program last showed it; a ranked game killed is booked as a loss
// once, at the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/game_archive.h"
#include "data/unfinished_game.h"
#include "platform/services/prefs.h"
#include "tests/table_common/program_run.h"

namespace resume_program_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A two-player game of 17 plies, each a move in the game's move text ("h3e3": file a-i, rank
// 1-10 from Red's side); Red at the foot of the board.
const std::vector<std::string> kTwoPlayerGame = {
    "h3e3", "h10g8", "h1g3", "i10h10", "i1h1", "b10c8", "b1c3", "a10b10", "a1b1",
    "b8b4", "g4g5",  "c7c6", "c4c5",   "c6c5", "g3f5",  "c5c4", "f5e7"};

// The board point of a square in move text, on the unturned board.
std::string Point(char file, int rank) {
  return "ImagePos_" + std::to_string(file - 'a' + 3) + "_" + std::to_string(13 - rank);
}

std::string TapsOf(const std::string& move) {
  const size_t second = move.find_first_of("abcdefghi", 1);
  const int fromRank = std::stoi(move.substr(1, second - 1));
  const int toRank = std::stoi(move.substr(second + 1));
  return "tap " + Point(move[0], fromRank) + "\ntap " + Point(move[second], toRank) +
         "\nwait 0.7\n";
}

std::string Join(const std::vector<std::string>& moves, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && i < moves.size(); ++i) {
    if (i) out += ' ';
    out += moves[i];
  }
  return out;
}

// The last value of the log lines that begin with `marker`, up to the line's end; empty if none.
std::string LastAfter(const std::string& out, const std::string& marker) {
  const size_t at = out.rfind(marker);
  if (at == std::string::npos) return {};
  const size_t begin = at + marker.size();
  return out.substr(begin, out.find('\n', begin) - begin);
}

// "2步 h3e3 h10g8 | <fen>" -> the moves and the position.
void SplitSaved(const std::string& line, std::string& moves, std::string& fen) {
  moves.clear();
  fen.clear();
  const size_t space = line.find(' ');
  const size_t bar = line.find(" | ");
  if (space == std::string::npos || bar == std::string::npos || bar < space) return;
  moves = line.substr(space + 1, bar - space - 1);
  fen = line.substr(bar + 3);
}

class ResumeProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = program_run::CaseFolder("xq_resume");
    Fresh();
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Fresh() { program_run::FreshDataFolder(folder_); }

  // Starts the program on the data folder with script (from the menu); its output goes to a file.
  pid_t Start(const std::string& script) {
    std::ofstream(folder_ / "run.script") << script;
    return program_run::Start(XQ_GAME_BINARY,
                              program_run::ScriptArgs(folder_ / "run.script", folder_ / "data"),
                              folder_ / "run.out");
  }
  std::string Output() const { return program_run::ReadAll(folder_ / "run.out"); }
  // Runs script to its end; the output. Every line of the script must pass.
  std::string Run(const std::string& script) {
    const int status = program_run::Wait(Start(script));
    const std::string out = Output();
    EXPECT_EQ(status, 0) << program_run::Tail(out);
    return out;
  }
  // Runs script and kills the program with SIGKILL after `after`; its output up to then.
  std::string RunAndKill(const std::string& script, Clock::duration after) {
    const pid_t pid = Start(script);
    std::this_thread::sleep_for(after);
    kill(pid, SIGKILL);
    program_run::Wait(pid);
    return Output();
  }

  // What the store holds for mode, read as the program reads it (no program runs then).
  std::optional<data::UnfinishedGame> Kept(int mode) {
    plat::PrefsStore prefs((folder_ / "data" / "prefs.db").string());
    return data::UnfinishedStore(&prefs).Load(mode);
  }

  fs::path folder_;
};

std::string TwoPlayerScript() {
  std::string script = "wait 1\ntap DoubleBtn\nwait 1.5\n";
  for (const std::string& move : kTwoPlayerGame) script += TapsOf(move);
  return script;
}

constexpr const char* kSaved = "上局已存: ";
constexpr const char* kTakenUp = "上局已续上: ";

// The whole game runs to its end first (every move is kept, the last one shown is the last
// kept); then runs killed at random moments, each followed by a start that takes the game up.
TEST_F(ResumeProgramTest, AGameKilledAtARandomMomentIsTakenUpAsTheProgramLastShowedIt) {
  const auto begun = Clock::now();
  const std::string whole = Run(TwoPlayerScript());
  const auto took = Clock::now() - begun;
  ASSERT_EQ(LastAfter(whole, kSaved).rfind("17步 ", 0), 0u) << whole;
  ASSERT_TRUE(Kept(2).has_value());
  EXPECT_EQ(Kept(2)->moves, Join(kTwoPlayerGame, 17));

  std::mt19937 random(4242);
  int midGame = 0;
  // Ten rounds, and more (up to thirty) while fewer than three kills have landed mid-game: a
  // machine much busier now than for the whole run above ends its games later.
  for (int round = 0; round < 30 && (round < 10 || midGame < 3); ++round) {
    Fresh();
    const auto after = std::chrono::duration_cast<Clock::duration>(
        took * std::uniform_real_distribution<double>(0.2, 1.0)(random));
    const std::string out = RunAndKill(TwoPlayerScript(), after);
    std::string shownMoves, shownFen;
    SplitSaved(LastAfter(out, kSaved), shownMoves, shownFen);
    const std::optional<data::UnfinishedGame> kept = Kept(2);
    if (!kept) {
      EXPECT_TRUE(shownMoves.empty()) << "round " << round << ": shown " << shownMoves;
      continue;
    }
    // The game kept is the one last shown; only a kill in the moment between the write and its
    // log line (before the next frame could show it) leaves it one move ahead of the log.
    const size_t shownCount =
        shownMoves.empty() ? 0 : std::count(shownMoves.begin(), shownMoves.end(), ' ') + 1;
    const bool asShown = kept->moves == shownMoves;
    EXPECT_TRUE(asShown || kept->moves == Join(kTwoPlayerGame, shownCount + 1))
        << "round " << round << ": kept " << kept->moves << ", shown " << shownMoves;
    midGame += kept->MoveCount() < 17;

    // The next start offers it; taken up, the board and the moves are the kept ones.
    const std::string resumed = Run(
        "wait 1\ntap DoubleBtn\nwait 0.5\nexpect-active ResumeOffer 1\ntap BtnResume\nwait 1.5\n");
    std::string takenMoves, takenFen;
    SplitSaved(LastAfter(resumed, kTakenUp), takenMoves, takenFen);
    EXPECT_EQ(takenMoves, kept->moves) << "round " << round;
    if (asShown) {
      EXPECT_EQ(takenFen, shownFen) << "round " << round;
    }
  }
  EXPECT_GE(midGame, 3) << "most kills are to land in the middle of the game";
}

// After a game taken up, play goes on: the turn is the kept game's, undo takes back its last move
// (the move list came back with the board), and "新开一局" forgets it for good.
TEST_F(ResumeProgramTest, AGameTakenUpPlaysOnAndANewGameForgetsIt) {
  std::string first = "wait 1\ntap DoubleBtn\nwait 1.5\n";
  for (size_t i = 0; i < 3; ++i) first += TapsOf(kTwoPlayerGame[i]);
  Run(first);
  // Black is to move in the kept game: its horse b10 to c8 plays; then an undo takes it back, and
  // the game kept is the three moves again.
  const std::string second = Run("wait 1\ntap DoubleBtn\nwait 0.5\ntap BtnResume\nwait 1.5\n" +
                                 TapsOf("i10h10") + "wait 1\ntap huiqi\nwait 1.5\n");
  EXPECT_NE(second.find(std::string(kSaved) + "4步 " + Join(kTwoPlayerGame, 3) + " i10h10"),
            std::string::npos)
      << second;
  ASSERT_TRUE(Kept(2).has_value());
  EXPECT_EQ(Kept(2)->moves, Join(kTwoPlayerGame, 3));
  Run("wait 1\ntap DoubleBtn\nwait 0.5\ntap BtnNewGame\nwait 1.5\nexpect-active ResumeOffer 0\n");
  EXPECT_FALSE(Kept(2).has_value());
  Run("wait 1\ntap DoubleBtn\nwait 1\nexpect-active ResumeOffer 0\nexpect-active huiqi 1\n");
  // A game left through the exit question is given up, not kept.
  Run("wait 1\ntap DoubleBtn\nwait 1.5\n" + TapsOf(kTwoPlayerGame[0]) +
      "tap exit\nwait 0.2\ntap BtnSure\nwait 1.5\nexpect-active AIBtn 1\n");
  EXPECT_FALSE(Kept(2).has_value());
}

// Against the computer with Black at the second strength: taken up, the level, the colour (the
// board turned) and the computer's turn come back, and the game is not counted twice.
TEST_F(ResumeProgramTest, AGameAgainstTheComputerComesBackWithItsLevelAndColour) {
  Run(R"(wait 1
tap AIBtn
wait 1.5
tap-path Canvas/AILevelPanel/LevelFrame/LEVELU_Toggle/Toggle2
tap-path Canvas/AILevelPanel/LevelFrame/FIRST_Toggle/Toggle2
tap OnClickStart
wait 4
tap ImagePos_10_10
tap ImagePos_7_10
wait 0.2
)");
  const auto kept = Kept(1);
  ASSERT_TRUE(kept.has_value());
  ASSERT_EQ(kept->MoveCount(), 2);
  EXPECT_EQ(kept->playerColor, 0);
  EXPECT_EQ(kept->aiDepth, 20);
  const std::string out = Run(R"(wait 1
tap AIBtn
wait 0.5
tap BtnResume
wait 0.5
expect-active AILevelPanel 0
expect-text Titles 中级
expect-pref AILevel 20
expect-active ThinkingNotice 1
wait 5
expect-pref GetPlayerbattleAINum 1
)");
  EXPECT_NE(out.find(std::string(kTakenUp)), std::string::npos) << out;
  // The computer (Red) answered the kept game's last move: three moves kept now.
  ASSERT_TRUE(Kept(1).has_value());
  EXPECT_EQ(Kept(1)->MoveCount(), 3);
  EXPECT_EQ(Kept(1)->moves.substr(0, kept->moves.size()), kept->moves);
}

// A ranked game killed after the player's move is booked at the next start as the loss a
// resignation books (score 15 loses the amateur third grade's 10 points), once.
TEST_F(ResumeProgramTest, ARankedGameKilledIsBookedOnceAsALoss) {
  const std::string ranked = R"(wait 1
tap RankingBtn
wait 1
tap-path SecondPanel/RankingPanel/Frame/RankingBtn
wait 11
expect-active renshu 1
wait 3
tap ImagePos_10_10
tap ImagePos_7_10
wait 0.2
wait 600
)";
  // Killed once a move has been kept. The game's clock ends it about 60 s of game time later (half
  // a second or so): a run that ended by itself before the kill came (a very busy machine) is
  // played again.
  bool killedMidGame = false;
  for (int attempt = 0; attempt < 5 && !killedMidGame; ++attempt) {
    Fresh();
    {
      plat::PrefsStore prefs((folder_ / "data" / "prefs.db").string());
      prefs.SetFloat("qk_xq_net_score", 15);
    }
    const pid_t pid = Start(ranked);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Output().find(kSaved) == std::string::npos && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_NE(Output().find(kSaved), std::string::npos) << Output();
    killedMidGame = Kept(5).has_value();
  }
  ASSERT_TRUE(killedMidGame);

  const std::string next = Run(R"(wait 1
expect-pref GetPlayerRankLose 1
expect-pref GetPlayerRankNum 1
expect-pref qk_xq_net_score 5
expect-pref GetPlayerRankWinRate 0
expect-pref Mygold <absent>
expect-pref GetPlayerExp <absent>
)");
  EXPECT_NE(next.find("上局排位赛未下完，按认输记负"), std::string::npos) << next;
  EXPECT_FALSE(Kept(5).has_value());
  const std::string again =
      Run("wait 1\nexpect-pref GetPlayerRankLose 1\nexpect-pref qk_xq_net_score 5\n");
  EXPECT_EQ(again.find("按认输记负"), std::string::npos) << again;

  data::GameArchive archive((folder_ / "data" / data::GameArchive::kFileName).string());
  const auto games = archive.Newest();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].ending, data::GameEnding::Resigned);
  EXPECT_TRUE(games[0].PlayerLost());
  EXPECT_EQ(games[0].mode, 5);
}

}  // namespace
}  // namespace resume_program_test
