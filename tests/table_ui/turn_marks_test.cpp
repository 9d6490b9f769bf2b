// Where the turn marks stand on the real table, at the screen shapes of phones, a tablet and a
// resized window: the two-player plaques and the computer's thinking notice lie on the screen,
// off the board (so off its river text) and clear of the title, the gold count, the head panels
// and the menu. In ranked games the notice speaks of the matched player, not the computer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table_ui_fixture.h"

namespace {

using plat::GameObject;
using plat::Rect;
using ui_test::TableUiTest;
using Mode = FIGHT_SCENE_MODE;

bool Overlap(const Rect& a, const Rect& b) {
  const float eps = 0.5f;
  return a.x + eps < b.x + b.w && b.x + eps < a.x + a.w && a.y + eps < b.y + b.h &&
         b.y + eps < a.y + a.h;
}

class TurnMarksLayoutTest : public TableUiTest {
 public:
  void CheckMark(const std::string& screen, const char* name) {
    SCOPED_TRACE(screen + ": " + name);
    Shot(screen);
    GameObject* mark = Find(name);
    ASSERT_TRUE(mark && mark->activeInHierarchy()) << "not shown";
    const Rect r = mark->transform()->ScreenRect();
    const plat::Vec2 screenSize = app.screenSize();
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= screenSize.x && r.y + r.h <= screenSize.y);
    std::vector<GameObject*> others{Find("Pad")};
    for (const char* n : {"Titles", "Gold", "HeadPanelPlayer1", "HeadPanelPlayer2", "BackBtn"})
      if (GameObject* g = Find(n)) others.push_back(g);
    for (int i = 0; i < ui->MenuPanelObj->childCount(); ++i)
      if (GameObject* b = ui->MenuPanelObj->child(i); b->activeInHierarchy()) others.push_back(b);
    for (GameObject* g : others)
      EXPECT_FALSE(Overlap(r, g->transform()->ScreenRect())) << "covers " << g->name;
  }
  std::string NoticeText() {
    GameObject* notice = Find("ThinkingNotice");
    return notice ? notice->GetComponentInChildren<plat::Text>()->text : "<none>";
  }
};

TEST_F(TurnMarksLayoutTest, MarksKeepOffTheBoardAndThePanelsOnEveryShape) {
  for (plat::Vec2 size : {plat::Vec2{540, 960}, plat::Vec2{540, 1170}, plat::Vec2{768, 1024},
                          plat::Vec2{700, 1000}}) {
    const std::string shape =
        std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
    app.SetScreenSize(size);

    Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiDouble));
    Wait(0.5);
    CheckMark(shape + "_double_red", "TurnMarkRed");
    TapMove("h3e3");
    Wait(0.8);
    CheckMark(shape + "_double_black", "TurnMarkBlack");

    Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiAI));
    Wait(0.5);
    Tap("OnClickStart");
    ASSERT_TRUE(WaitIdle());
    TapMove("h3e3");
    Wait(0.8);
    ASSERT_TRUE(pad->IsComputerThinking());
    CheckMark(shape + "_ai_thinking", "ThinkingNotice");
    EXPECT_EQ(NoticeText(), "电脑正在思考");
    ASSERT_TRUE(WaitIdle());

    // Ranked: drawn again until the computer has Red and opens, beside the opponent's panel.
    Open(static_cast<int>(Mode::FIGHT_MODE_RANK));
    for (int i = 0; i < 30 && pad->m_nMyColor == 0; ++i) {
      ASSERT_TRUE(WaitIdle());
      pad->Restart();
    }
    ASSERT_EQ(pad->m_nMyColor, 1);
    Wait(0.3);
    ASSERT_TRUE(pad->IsComputerThinking());
    CheckMark(shape + "_ranked_thinking", "ThinkingNotice");
    EXPECT_EQ(NoticeText(), "对方思考中") << "the rules promise a fellow player";
    ASSERT_TRUE(WaitIdle());
  }
}

}  // namespace
