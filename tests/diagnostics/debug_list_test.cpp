// The AI tuning panel over the real menu: its fifteen rows, selection, add and subtract, the
// reset, show and hide, and the live AI table of DefineData.
#include "diagnostics/debug_list.h"
#include "diagnostics_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_controls.h"

namespace diag_test {
namespace {

using Panel = DiagnosticsTest;

constexpr const char* kRows = "Canvas/DebugList/Panel/LEVELU_Toggle/";

class TuningPanel : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    ASSERT_NE(DefineData::Ins(), nullptr) << "the menu carries the live AI table";
  }
  // The menu's developer switch puts the panel over the menu through the hook; its IsShow
  // button shows it.
  void Open() {
    ui::OpenAiTuningPanel();
    app_.Frame();  // the panel's listeners are bound at its start
    ASSERT_TRUE(Run("expect-active Panel 0"));
    ASSERT_TRUE(Tap("Canvas/DebugList/IsShow"));
    ASSERT_TRUE(Run("expect-active Panel 1"));
  }
  std::string RowText(const std::string& toggle, const std::string& text) {
    plat::GameObject* go = plat::GameObject::Find(kRows + toggle + "/" + text);
    return go ? go->GetComponent<plat::Text>()->text : "<missing>";
  }
  bool Tap(const std::string& path) { return Run("tap-path " + path); }
  bool TapRow(int row) { return Tap(kRows + std::string("Toggle1 (") + std::to_string(row) + ")"); }
  bool ToggleOn(int row) {
    plat::GameObject* go =
        plat::GameObject::Find(kRows + std::string("Toggle1 (") + std::to_string(row) + ")");
    return go->GetComponent<plat::Toggle>()->isOn();
  }
  const AILevelDataStu& Live() { return DefineData::Ins()->AILevelData; }
};

TEST_F(TuningPanel, RowsShowTheirLabelsAndTheDepthsTheGamePlaysWith) {
  plat::PlayerPrefs::SetInt("AI2", 22);
  plat::PlayerPrefs::SetFloat("qk_xq_net_score", 1234.5f);
  Open();
  struct Row {
    const char *toggle, *text, *shown;
  };
  const Row rows[] = {
      {"Toggle1 (0)", "CanJuAI", "残局AI深度：2"},
      {"Toggle1 (1)", "CanTishiJu", "残局提示深度：35"},
      {"Toggle1 (2)", "DuiyiAI1", "业余三级：1"},
      {"Toggle1 (3)", "DuiyiAI2", "业余二级：2"},
      {"Toggle1 (4)", "DuiyiAI3", "业余一级：3"},
      {"Toggle1 (5)", "DuiyiAI4", "三级棋士：4"},
      {"Toggle1 (6)", "DuiyiAI5", "二级棋士：5"},
      {"Toggle1 (7)", "DuiyiAI6", "一级棋士：6"},
      {"Toggle1 (8)", "DuiyiAI7", "大师：7"},
      {"Toggle1 (9)", "DuiyiAI8", "特级大师：8"},
      {"Toggle1 (10)", "AI1", "初出茅庐：2"},
      {"Toggle1 (11)", "AI2", "登堂入室：22"},
      {"Toggle1 (12)", "AI3", "出神入化：25"},
      {"Toggle1 (13)", "AI4", "天人合一：40"},
      {"Toggle1 (14)", "playerSocre", "玩家分数：1234.5"},
  };
  for (const Row& r : rows) EXPECT_EQ(RowText(r.toggle, r.text), r.shown) << r.toggle;
  EXPECT_EQ(plat::GameObject::Find("Canvas/DebugList/Panel/LEVELU_Toggle")->childCount(), 15);
}

TEST_F(TuningPanel, AddOrSubtractBeforeAnyRowIsSelectedChangesNothing) {
  Open();
  ASSERT_TRUE(Tap("Canvas/DebugList/Panel/AddBtn"));
  ASSERT_TRUE(Tap("Canvas/DebugList/Panel/reduceBtn"));
  for (const auto& row : DebugList::kRows)
    EXPECT_FALSE(plat::PlayerPrefs::HasKey(row.key)) << row.key;
  EXPECT_EQ(RowText("Toggle1 (11)", "AI2"), "登堂入室：20");
}

TEST_F(TuningPanel, TheSelectedRowIsTheOneWhoseToggleIsOff) {
  Open();
  ASSERT_TRUE(TapRow(3));
  for (int row = 0; row < 15; ++row) EXPECT_EQ(ToggleOn(row), row != 3) << row;
  ASSERT_TRUE(TapRow(3));  // pressed again: still the selected one
  EXPECT_FALSE(ToggleOn(3));
  ASSERT_TRUE(TapRow(5));
  EXPECT_TRUE(ToggleOn(3));
  EXPECT_FALSE(ToggleOn(5));
}

TEST_F(TuningPanel, ADepthStepsByOneAndTheNextGamePlaysIt) {
  Open();
  ASSERT_TRUE(TapRow(11));  // 登堂入室, AI2
  ASSERT_TRUE(Tap("Canvas/DebugList/Panel/AddBtn"));
  ASSERT_TRUE(Tap("Canvas/DebugList/Panel/AddBtn"));
  EXPECT_EQ(plat::PlayerPrefs::GetInt("AI2"), 22);
  EXPECT_EQ(RowText("Toggle1 (11)", "AI2"), "登堂入室：22");
  EXPECT_EQ(Live().AI2, 22);
  ASSERT_TRUE(Tap("Canvas/DebugList/Panel/reduceBtn"));
  EXPECT_EQ(Live().AI2, 21);
  EXPECT_EQ(Live().AI1, 2) << "the other rows keep their depths";
}

TEST_F(TuningPanel, TheScoreStepsByTensAndOnlyASubtractionReloadsTheTable) {
  Open();
  plat::PlayerPrefs::SetFloat("qk_xq_net_score", 15.7f);
  plat::PlayerPrefs::SetInt("ai_level_two", 9);  // stored, not yet in the live table
  ASSERT_TRUE(TapRow(14));
  ASSERT_TRUE(Tap("Canvas/DebugList/Panel/AddBtn"));
  EXPECT_EQ(plat::PlayerPrefs::GetFloat("qk_xq_net_score"), 25.0f) << "15.7 cut to 15, then +10";
  EXPECT_EQ(RowText("Toggle1 (14)", "playerSocre"), "玩家分数：25");
  EXPECT_EQ(Live().ai_level_two, 1) << "an addition to the score reloads nothing";
  ASSERT_TRUE(Tap("Canvas/DebugList/Panel/reduceBtn"));
  EXPECT_EQ(plat::PlayerPrefs::GetFloat("qk_xq_net_score"), 15.0f);
  EXPECT_EQ(Live().ai_level_two, 9) << "a subtraction does";
}

TEST_F(TuningPanel, ResetStoresTheFreshInstallValuesAndReloads) {
  Open();
  ASSERT_TRUE(TapRow(13));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("Canvas/DebugList/Panel/AddBtn"));
  plat::PlayerPrefs::SetFloat("qk_xq_net_score", 800);
  ASSERT_TRUE(Tap("Canvas/DebugList/Panel/DebugBtn"));
  const AILevelDataStu fresh = DefineData::DefaultAILevelData();
  EXPECT_EQ(Live().AI4, fresh.AI4);
  EXPECT_EQ(Live().CanJuTipLevel, fresh.CanJuTipLevel);
  EXPECT_EQ(plat::PlayerPrefs::GetInt("AI4"), 40);
  EXPECT_EQ(plat::PlayerPrefs::GetFloat("qk_xq_net_score", -1), 0.0f);
  EXPECT_EQ(RowText("Toggle1 (13)", "AI4"), "天人合一：40");
  EXPECT_EQ(RowText("Toggle1 (14)", "playerSocre"), "玩家分数：0");
}

TEST_F(TuningPanel, IsShowHidesThePanelAndShowsItAgainWithFreshValues) {
  Open();
  ASSERT_TRUE(Tap("Canvas/DebugList/IsShow"));
  EXPECT_FALSE(plat::GameObject::Find("Canvas/DebugList/Panel"));
  plat::PlayerPrefs::SetInt("AI3", 30);
  ASSERT_TRUE(Tap("Canvas/DebugList/IsShow"));
  EXPECT_EQ(RowText("Toggle1 (12)", "AI3"), "出神入化：30");
}

TEST_F(TuningPanel, TheHookBuildsOnePanelOverTheSceneOnScreen) {
  Open();
  ui::OpenAiTuningPanel();
  app_.Frame();
  EXPECT_EQ(plat::World::Current()->FindAllByName("DebugList", true).size(), 1u);
  ASSERT_TRUE(Run("expect-active Panel 1")) << "a second opening changes nothing";
  ui::SetAiTuningPanelOpener({});
  log_.Clear();
  ui::OpenAiTuningPanel();
  EXPECT_TRUE(log_.Contains("no AI tuning panel"));
}

}  // namespace
}  // namespace diag_test
