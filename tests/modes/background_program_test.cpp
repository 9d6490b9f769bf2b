// The background review through the whole program: a real `xiangqi` process under the scripted
// driver, on a data folder whose games table holds a long game not reviewed yet. The review
// starts in the menu; a game against the computer is started in the middle of it; the log shows
// the review stopped before the table's scene and never searching while the computer thinks, and
// going on with the same game once the player is back in the menu, to its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/game_archive.h"
#include "engine/notation.h"
#include "platform/services/system.h"
#include "tests/modes/record_games.h"
#include "tests/table_common/program_run.h"

namespace background_program_test {
namespace {

namespace fs = std::filesystem;

// From the menu, a game with Red against the computer, one move and its answer, and back home;
// then long enough in the menu for the review to finish.
constexpr const char* kScript = R"(wait 2.2
wait 0.1
tap AIBtn
wait 1.5
tap-path Canvas/AILevelPanel/LevelFrame/FIRST_Toggle/Toggle1
tap OnClickStart
wait 1
tap ImagePos_10_10
tap ImagePos_7_10
wait 4
tap exit
tap BtnSure
wait 1.5
expect-active AIBtn 1
wait 30
)";

TEST(BackgroundProgram, NeverSearchesWhileTheComputerThinksAndGoesOnAfter) {
  const fs::path folder = program_run::CaseFolder("xq_background");
  program_run::FreshDataFolder(folder);
  {
    data::GameArchive archive((folder / "data" / data::GameArchive::kFileName).string());
    data::ArchivedGame game;
    game.mode = 2;
    // More searches than the frames between the review's start and the table (one search lands
    // a frame), so it is in the middle of this game when the table comes, and a review that went
    // on there would still be searching when the computer thinks; short enough to stay quick
    // under the sanitizers.
    game.moves = record_games::FirstGameOf(40, record_games::kMasterCategory, "rnbakabnr/9/1c5c1")
                     .MovesText();
    ASSERT_FALSE(game.moves.empty());
    data::NamePlayers(game, 2, -1);
    ASSERT_TRUE(archive.Add(game));
  }
  std::ofstream(folder / "run.script") << kScript;
  std::string out;
  const int status = program_run::Run(
      XQ_GAME_BINARY, program_run::ScriptArgs(folder / "run.script", folder / "data"),
      folder / "run.out", &out);
  // The log is read even when a line failed: it says more than the failed line.
  EXPECT_EQ(status, 0) << program_run::Tail(out);
  fs::remove_all(folder);

  // The log, line by line: the review's search runs from "开始"/"继续" to "暂停"/"完成"; the
  // computer's from "AI深度" to "GetResult".
  std::istringstream lines(out);
  std::string line;
  bool reviewing = false, thinking = false;
  int starts = 0, pauses = 0, resumes = 0, done = 0, searches = 0;
  std::string trace;  // the lines read, for a failure's message
  while (std::getline(lines, line)) {
    if (line.find("后台复盘") != std::string::npos || line.find("AI深度") != std::string::npos ||
        line.find("GetResult") != std::string::npos)
      trace += line + "\n";
    if (line.find("后台复盘: 开始") != std::string::npos ||
        line.find("后台复盘: 继续") != std::string::npos) {
      EXPECT_FALSE(thinking) << "the review searched while the computer thought:\n" << trace;
      reviewing = true;
      (line.find("开始") != std::string::npos ? starts : resumes)++;
    } else if (line.find("后台复盘: 暂停") != std::string::npos) {
      reviewing = false;
      ++pauses;
    } else if (line.find("后台复盘: 完成") != std::string::npos) {
      reviewing = false;
      ++done;
    } else if (line.find("AI深度") != std::string::npos) {
      EXPECT_FALSE(reviewing) << "the computer thought while the review searched:\n" << trace;
      thinking = true;
      ++searches;
    } else if (line.find("GetResult") != std::string::npos) {
      thinking = false;
    }
  }
  EXPECT_GE(searches, 1) << "the computer answered";
  EXPECT_EQ(starts, 1);
  EXPECT_GE(pauses, 1) << "it was in the middle of the game when the table came";
  EXPECT_GE(resumes, 1) << "and went on with it after";
  EXPECT_EQ(done, 1) << trace;
}

// A damaged reviews.db is put aside when the menu opens it, and the player is told at once by the
// game's tip toast, as for a damaged profile.
TEST(BackgroundProgram, ADamagedReviewFileIsPutAsideAndThePlayerTold) {
  const fs::path folder = program_run::CaseFolder("xq_background");
  program_run::FreshDataFolder(folder);
  std::ofstream(folder / "data" / "reviews.db", std::ios::binary) << std::string(8192, '\x5a');
  std::ofstream(folder / "run.script") << "wait 0.2\ndump Canvas\n";
  std::string out;
  ASSERT_EQ(program_run::Run(XQ_GAME_BINARY,
                             program_run::ScriptArgs(folder / "run.script", folder / "data"),
                             folder / "run.out", &out),
            0)
      << out;
  EXPECT_NE(out.find("PREFS: told the player: 错题本已损坏，已重新开始"), std::string::npos) << out;
  EXPECT_NE(out.find("text=\"错题本已损坏，已重新开始\""), std::string::npos)
      << "the tip on screen";
  bool aside = false;
  for (const auto& entry : fs::directory_iterator(folder / "data"))
    aside |= entry.path().filename().string().rfind("reviews.db.corrupt-", 0) == 0;
  EXPECT_TRUE(aside);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace background_program_test
