// Records of the game's own record table replayed on the real table: auto-play to the last
// move, every move landing where the record says, then the previous-step button back to the
// start position.
#include <algorithm>
#include <string_view>

#include "scenario_fixture.h"

namespace scenario {
namespace {

struct RecordCase {
  const char* name;
  int id;              // "id" in the record table
  const char* suffix;  // appended to the record's moves (a broken last group)
  bool endsInMate;
};

class RealRecordTest : public ScenarioTest, public testing::WithParamInterface<RecordCase> {
 public:
  // Opens the record mode on a copy of record `id`, as the record browser hands it over.
  void OpenRecord(const RecordCase& c) {
    Open(kRecord, [this, c] {
      JsonManager* tables = JsonManager::Ins();
      tables->InitRecordData();
      for (int category = 1; category <= JsonManager::kCategoryCount; ++category) {
        if (const auto* list = tables->GetTagViewInfo(category))
          for (const TagQiPuInfo& record : *list)
            if (record.m_nStageIndex == c.id) record_ = record;
      }
      record_.m_strChessStep += c.suffix;
      records_ = {record_};
      DefineData::QIPUINDEX = 1;
      DefineData::QIPUSTAGEINDEX = c.id;
      DefineData::QIPUTITLETEXT = record_.m_strStageName;
      DefineData::Ins()->QiPuTemp = &records_;
    });
  }

  // The record's position after its first `plies` moves, moving the pieces as the text says
  // (each move a group of four ICCS characters, read by the engine's notation).
  std::vector<int> BoardAfter(size_t plies) const {
    std::vector<int> board = FenBoard(record_.m_strChessPoint);
    const std::vector<int> squares = BoardSquares();
    auto index = [&](int sq) {
      return static_cast<size_t>(std::find(squares.begin(), squares.end(), sq) - squares.begin());
    };
    const std::string_view steps = record_.m_strChessStep;
    for (size_t i = 0; i < plies && 4 * i + 4 <= steps.size(); ++i) {
      const int mv = xq::notation::IccsToMove(steps.substr(4 * i, 4));
      if (mv == 0) {
        ADD_FAILURE() << "no move: '" << steps.substr(4 * i, 4) << "'";
        break;
      }
      const size_t from = index(mv & 255);
      const size_t to = index(mv >> 8);
      board[to] = board[from];
      board[from] = 0;
    }
    return board;
  }

  TagQiPuInfo record_;

 private:
  std::vector<TagQiPuInfo> records_;
};

TEST_P(RealRecordTest, AutoPlaysToTheLastMoveAndStepsBackToTheStart) {
  const RecordCase& c = GetParam();
  OpenRecord(c);
  ASSERT_FALSE(record_.m_strChessStep.empty()) << "record " << c.id << " is in the table";
  const size_t moves = record_.m_strChessStep.size() / 4;
  Wait(0.5);
  EXPECT_EQ(TextOf(ui->QipuTitle.get()), record_.m_strStageName);
  ASSERT_EQ(EngineBoard(), BoardAfter(0)) << "the record's start position";
  ASSERT_EQ(DefineData::Ins()->m_vecStepX.size(), moves) << "whole moves only";

  Tap("onClickQiPuAuto");
  ASSERT_TRUE(ui->m_isQiPuAuto);
  const double start = Now();
  ASSERT_TRUE(WaitUntil([this] { return !ui->m_isQiPuAuto; }, 120));
  EXPECT_NEAR(Now() - start, 4.0 * static_cast<double>(moves + 1), 0.2)
      << "a move every 4 s, and one more step to notice the end";
  Wait(1.0);
  EXPECT_EQ(ui->m_nQiPuStageStep, static_cast<int>(moves));
  EXPECT_EQ(pad->HistoryCount(), static_cast<int>(moves) + 1) << "every move was taken";
  EXPECT_EQ(EngineBoard(), BoardAfter(moves));
  ExpectBoardMatchesEngine();
  EXPECT_FALSE(pad->GetGameover()) << "a replay never ends";
  if (c.endsInMate) {
    EXPECT_TRUE(Dll().IsMate());
    EXPECT_TRUE(log.Contains("将死")) << "the mate is announced";
    EXPECT_TRUE(log.Contains("销毁动画")) << "and its animation has played";
  }
  EXPECT_EQ(Find("WinOrLoss(Clone)"), nullptr);

  // Back, one step every 1.6 s (the button is locked for 1.5 s after a step).
  for (size_t left = moves; left > 0; --left) {
    Tap("onClickQiPuLastStep");
    Wait(1.6);
    ASSERT_EQ(ui->m_nQiPuStageStep, static_cast<int>(left) - 1);
    if (left == moves / 2) {
      EXPECT_EQ(EngineBoard(), BoardAfter(left - 1)) << "half-way back";
    }
  }
  EXPECT_EQ(pad->HistoryCount(), 1);
  EXPECT_EQ(pad->SideToMove(), 0);
  EXPECT_EQ(EngineBoard(), BoardAfter(0));
  ExpectBoardMatchesEngine();
  Tap("onClickQiPuLastStep");
  Wait(1.6);
  EXPECT_EQ(ui->m_nQiPuStageStep, 0) << "nothing before the first move";

  // And forward again by hand.
  Tap("onClickQiPuNextStep");
  Wait(1.6);
  EXPECT_EQ(ui->m_nQiPuStageStep, 1);
  EXPECT_EQ(EngineBoard(), BoardAfter(1));
}

INSTANTIATE_TEST_SUITE_P(Records, RealRecordTest,
                         testing::Values(
                             // From the opening to a mate.
                             RecordCase{"OpeningGameToMate", 1, "", true},
                             // An endgame study of four moves.
                             RecordCase{"Endgame", 260, "", false},
                             // Two characters past the last whole move.
                             RecordCase{"BrokenLastGroup", 263, "b2", false}),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace scenario
