// Record replay: the move strip, next and previous steps with their 1.5 s lock, auto-play every
// 4 s stopping by itself, and move strings that end in a broken group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/json_manager.h"
#include "platform/services/system.h"
#include "table_ui_fixture.h"

namespace {

using plat::GameObject;
using ui_test::Sq;
using ui_test::TableUiTest;

constexpr int kQiPu = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_QiPu);
constexpr const char* kStart = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";

class ReplayTest : public TableUiTest {
 public:
  // Opens the record mode on one record of the given moves (from the opening by default).
  void OpenRecord(const std::string& steps, const std::string& notes,
                  const std::string& start = kStart) {
    TagQiPuInfo record;
    record.m_nStageIndex = 77;
    record.m_strStageName = "中炮对屏风马";
    record.m_strChessPoint = start;
    record.m_strChessStep = steps;
    record.m_strStepInfo = notes;
    records_ = {record};
    DefineData::QIPUINDEX = 1;
    DefineData::QIPUSTAGEINDEX = 77;
    DefineData::QIPUTITLETEXT = record.m_strStageName;
    Open(kQiPu, [this] { DefineData::Ins()->QiPuTemp = &records_; });
  }
  int Steps() const { return ui->m_nQiPuStageStep; }
  int PieceAt(const char* square) { return ui_test::Dll().ucpcSquares(Sq(square)); }

 private:
  std::vector<TagQiPuInfo> records_;
};

TEST_F(ReplayTest, LaysOutTheRecordAndItsMoves) {
  OpenRecord("h2e2h9g7", "1. 炮二平五，]马8进7！]结束]");
  EXPECT_TRUE(ui->QipuDownlistObj->activeSelf());
  EXPECT_FALSE(ui->Titles->activeSelf());
  EXPECT_TRUE(ui->QipuTitle->activeSelf());
  EXPECT_EQ(ui->QipuTitle->GetComponentInChildren<plat::Text>()->text, "中炮对屏风马");
  // Only exit and settings are offered; undo, hint and restart belong to games.
  EXPECT_TRUE(Find("exit") && Find("setting"));
  EXPECT_FALSE(Find("huiqi") || Find("tips") || Find("restart"));

  // The strip: every note but the last two, punctuation removed.
  ASSERT_EQ(ui->Down_ItemPrefabList.size(), 2u);
  auto label = [&](size_t i) {
    return ui->Down_ItemPrefabList[i]
        ->transform()
        ->Find("Text")
        ->gameObject()
        ->GetComponent<plat::Text>()
        ->text;
  };
  EXPECT_EQ(label(0), "1炮二平五");
  EXPECT_EQ(label(1), "马8进7");
  const float width = ui->Down_item->transform()->sizeDelta().x;
  EXPECT_FLOAT_EQ(ui->Down_ItemPrefabList[1]->transform()->localPosition().x -
                      ui->Down_ItemPrefabList[0]->transform()->localPosition().x,
                  width);
  EXPECT_FLOAT_EQ(ui->Down_Content->transform()->sizeDelta().x, 2 * width);

  // The steps: file letter to x 3..11, rank digit to y 12..3 (origin, destination).
  DefineData* data = DefineData::Ins();
  ASSERT_EQ(data->m_vecStepX.size(), 2u);
  EXPECT_EQ(data->m_vecStepX[0], (std::vector<int>{10, 7}));
  EXPECT_EQ(data->m_vecStepY[0], (std::vector<int>{10, 10}));
  EXPECT_EQ(data->m_vecStepX[1], (std::vector<int>{10, 9}));
  EXPECT_EQ(data->m_vecStepY[1], (std::vector<int>{3, 5}));
}

TEST_F(ReplayTest, NextAndPreviousStepWithTheirLock) {
  OpenRecord("h2e2h9g7", "炮二平五]马8进7]");
  ASSERT_EQ(PieceAt("h3"), 13);  // the red cannon at home

  Tap("onClickQiPuLastStep");
  EXPECT_EQ(Steps(), 0) << "nothing to take back before the first move";

  Tap("onClickQiPuNextStep");
  EXPECT_TRUE(ui->m_bIsQiPuStepGoing);
  Wait(0.6);  // the destination is tapped 0.5 s after the origin
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(PieceAt("e3"), 13);
  Tap("onClickQiPuNextStep");
  Wait(0.6);
  EXPECT_EQ(Steps(), 1) << "ignored inside the 1.5 s after a step";

  Wait(1.0);
  EXPECT_FALSE(ui->m_bIsQiPuStepGoing);
  Tap("onClickQiPuNextStep");
  Wait(1.6);
  EXPECT_EQ(Steps(), 2);
  EXPECT_EQ(PieceAt("g8"), 19) << "the black horse is out";
  Tap("onClickQiPuNextStep");
  Wait(1.6);
  EXPECT_EQ(Steps(), 2) << "the record has no more moves";

  Tap("onClickQiPuLastStep");
  Wait(1.6);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(PieceAt("h10"), 19) << "the horse is back home";
  EXPECT_EQ(PieceAt("e3"), 13) << "one ply only";
}

TEST_F(ReplayTest, AutoPlayStepsEveryFourSecondsAndStopsAtTheEnd) {
  OpenRecord("h2e2h9g7b2", "炮二平五]马8进7]");  // ten characters: two whole moves
  ASSERT_EQ(DefineData::Ins()->m_vecStepX.size(), 2u) << "the broken group at the end is ignored";
  GameObject* autoButton = Find("onClickQiPuAuto");
  Tap(autoButton);
  EXPECT_TRUE(ui->m_isQiPuAuto);
  EXPECT_EQ(autoButton->GetComponentInChildren<plat::Text>()->text, "暂停");
  Wait(3.8);
  EXPECT_EQ(Steps(), 0);
  Wait(0.9);
  EXPECT_EQ(Steps(), 1) << "one move after 4 s";
  Wait(4.0);
  EXPECT_EQ(Steps(), 2);
  Wait(4.0);
  EXPECT_FALSE(ui->m_isQiPuAuto) << "auto-play switches itself off after the last move";
  EXPECT_EQ(autoButton->GetComponentInChildren<plat::Text>()->text, "自动")
      << "and the button offers it again";
  EXPECT_EQ(Steps(), 2);
  EXPECT_FALSE(pad->GetGameover());

  Tap(autoButton);
  EXPECT_EQ(autoButton->GetComponentInChildren<plat::Text>()->text, "暂停");
  Tap(autoButton);
  EXPECT_EQ(autoButton->GetComponentInChildren<plat::Text>()->text, "自动");
}

// The strip marks the move last played and keeps it in view as the replay walks on and back;
// the 1.5 s step lock is unchanged.
TEST_F(ReplayTest, MoveStripMarksAndFollowsTheCurrentMove) {
  // Twelve plies of a real opening, more than the strip shows at once.
  OpenRecord("h2e2h9g7h0g2i9h9i0h0b9c7b0c2b7b3g3g4c6c5c3c4h7h3",
             "炮二平五]马8进7]马二进三]车9平8]车一平二]马2进3]马八进七]卒3进1]兵七进一]"
             "卒7进1]兵三进一]炮8平9]结束]");
  ASSERT_EQ(ui->Down_ItemPrefabList.size(), 12u);
  plat::Transform* viewport = ui->Down_Content->transform()->parent();
  auto marked = [this]() {
    int found = -1;
    for (size_t i = 0; i < ui->Down_ItemPrefabList.size(); ++i)
      if (ui->Down_ItemPrefabList[i]->GetComponent<plat::Image>()->color != plat::Color::White()) {
        EXPECT_EQ(found, -1) << "one entry marked";
        found = static_cast<int>(i);
      }
    return found;
  };
  auto inView = [&](int i) {
    Wait(0.05);  // laid out
    const plat::Rect view = viewport->ScreenRect();
    const plat::Rect entry =
        ui->Down_ItemPrefabList[static_cast<size_t>(i)]->transform()->ScreenRect();
    return entry.x >= view.x - 0.5f && entry.x + entry.w <= view.x + view.w + 0.5f;
  };
  EXPECT_EQ(marked(), -1) << "nothing played yet";
  for (int ply = 1; ply <= 12; ++ply) {
    SCOPED_TRACE(ply);
    Tap("onClickQiPuNextStep");
    Wait(1.6);
    ASSERT_EQ(Steps(), ply);
    EXPECT_EQ(marked(), ply - 1);
    EXPECT_TRUE(inView(ply - 1)) << "the current move runs off the strip";
  }
  Shot("replay_strip_end");
  for (int ply = 11; ply >= 1; --ply) {
    SCOPED_TRACE(ply);
    Tap("onClickQiPuLastStep");
    Wait(1.6);
    ASSERT_EQ(Steps(), ply);
    EXPECT_EQ(marked(), ply - 1);
    EXPECT_TRUE(inView(ply - 1));
  }
  Tap("onClickQiPuLastStep");
  Wait(1.6);
  EXPECT_EQ(marked(), -1) << "back at the start";
  EXPECT_TRUE(inView(0));
}

// A replay loses nothing: the back key, the exit button and the window's close button leave it
// without a question.
TEST_F(ReplayTest, LeavingAReplayAsksNothing) {
  static int menuLoads;  // the registration outlives the test
  plat::SceneManager::Register("Scenes/MenuScene", [](plat::Scene&) { ++menuLoads; });
  plat::ClearQuitRequest();
  for (const char* way : {"back key", "exit"}) {
    SCOPED_TRACE(way);
    menuLoads = 0;
    OpenRecord("h2e2h9g7", "炮二平五]马8进7]");
    Tap("onClickQiPuNextStep");
    Wait(1.6);
    if (std::string(way) == "exit") {
      Tap("exit");
    } else {
      plat::RequestQuit(plat::QuitReason::BackKey);
      Wait(0.05);
      EXPECT_FALSE(plat::IsQuitRequested());
    }
    EXPECT_EQ(Find("Tips(Clone)"), nullptr) << "no question";
    Wait(0.7);
    EXPECT_EQ(menuLoads, 1);
  }
  OpenRecord("h2e2h9g7", "炮二平五]马8进7]");
  plat::RequestQuit(plat::QuitReason::WindowClose);
  EXPECT_TRUE(plat::IsQuitRequested());
  plat::ClearQuitRequest();
}

TEST_F(ReplayTest, ReplayedMateShowsNoResult) {
  // The red rook's move mates; a replay goes on all the same.
  OpenRecord("b7b9", "车二进二]", "4k4/R8/1R7/9/9/9/9/9/9/3K5 w");
  Tap("onClickQiPuNextStep");
  Wait(0.7);
  EXPECT_EQ(Steps(), 1);
  EXPECT_NE(Find("juesha(Clone)"), nullptr) << "the mate animation plays";
  Wait(3.0);
  EXPECT_EQ(Find("WinOrLoss(Clone)"), nullptr) << "but no result panel follows";
  EXPECT_FALSE(pad->GetGameover());
}

}  // namespace
