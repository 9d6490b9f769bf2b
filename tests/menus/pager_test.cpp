// The home pager: toggles, swipes and their clamps, the easing, the tall-screen adjustment; the
// map pager; and the mouse wheel on a scroll view of the layer.
#include "menu_fixture.h"
#include "menus/page_view.h"
#include "platform/scene/ui_controls.h"

namespace menu_test {
namespace {

class PagerTest : public MainMenuTest {
 public:
  void OpenHome() {
    Open(999);
    app.Frame();
    pager = Find("PageView")->GetComponent<PageView>();
    scroll = pager->gameObject()->GetComponent<plat::ScrollRect>();
  }
  plat::Vec2 Middle() { return pager->transform()->ScreenRect().Center(); }
  int TogglesOn() {
    int on = -1;
    for (size_t i = 0; i < pager->toggleArray.size(); ++i)
      if (pager->toggleArray[i]->isOn()) on = on == -1 ? static_cast<int>(i) : 99;
    return on;
  }

  PageView* pager = nullptr;
  plat::ScrollRect* scroll = nullptr;
};

TEST_F(PagerTest, StartsOnTheModesPageWithThreePositions) {
  OpenHome();
  ASSERT_EQ(pager->posList.size(), 3u);
  EXPECT_FLOAT_EQ(pager->posList[0], 0);
  EXPECT_FLOAT_EQ(pager->posList[1], 0.5f);
  EXPECT_FLOAT_EQ(pager->posList[2], 1);
  EXPECT_EQ(pager->curIndex, 1);
  EXPECT_EQ(TogglesOn(), 1);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4);
}

TEST_F(PagerTest, TogglesTurnThePages) {
  OpenHome();
  struct Case {
    const char* toggle;
    int page;
  };
  for (Case c : {Case{"rewared", 2}, Case{"shop", 0}, Case{"battle", 1}}) {
    SCOPED_TRACE(c.toggle);
    Tap(Find(c.toggle));
    EXPECT_EQ(pager->curIndex, c.page);
    EXPECT_EQ(TogglesOn(), c.page) << "one toggle on: the page's";
    Wait(0.6);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), pager->posList[static_cast<size_t>(c.page)],
                1e-3)
        << "held at the page half a second on";
  }
  // A toggle of another name changes nothing but the toggles.
  pager->ToggleChange(GameObject::Create("other"));
  EXPECT_EQ(pager->curIndex, 1);
  EXPECT_EQ(TogglesOn(), -1);
}

TEST_F(PagerTest, SwipesMoveOnePageAndClamp) {
  OpenHome();
  struct Case {
    int from;
    plat::Vec2 by;
    int to;
  };
  const Case cases[] = {
      {1, {-200, 0}, 1},   // left from page 1: never past it
      {1, {200, 0}, 0},    // right: the page on the left
      {0, {200, 0}, 0},    // right from page 0: stays
      {0, {-200, 0}, 1},   // left from 0
      {2, {-200, 0}, 1},   // left from the last page (reached by its toggle): back to 1
      {1, {200, 60}, 1},   // mostly vertical: nothing
      {0, {-200, 49}, 1},  // under 50 pixels down still counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.by.x) + "," +
                 std::to_string(c.by.y));
    pager->pageTo(c.from);
    Wait(0.6);
    Swipe(Middle() - c.by * 0.5f, c.by);
    EXPECT_EQ(pager->curIndex, c.to);
    EXPECT_EQ(TogglesOn(), c.to);
    Wait(0.6);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), pager->posList[static_cast<size_t>(c.to)],
                1e-3);
  }
  // A swipe that starts on a mode button turns the page and does not press the button.
  pager->pageTo(1);
  Wait(0.6);
  const plat::Vec2 on = Find("AIBtn")->transform()->ScreenRect().Center();
  Swipe(on, {200, 0});
  EXPECT_EQ(pager->curIndex, 0);
  Wait(0.5);
  EXPECT_EQ(SceneName(), menus::kMenuSceneName);
  EXPECT_NE(DefineData::FIGHTINGSCENENUM, 1);
}

TEST_F(PagerTest, TallScreenMovesThePagesDownAndMakesThemHigher) {
  struct Case {
    plat::Vec2 screen;
    float y, height;
  };
  // Scene place: 40 below the middle, 960 high; from a height of 1.8 widths on, lower and higher.
  for (Case c :
       {Case{{540, 960}, -40, 960}, Case{{1080, 1920}, -40, 960}, Case{{540, 972}, -70, 1100},
        Case{{1080, 2160}, -70, 1100}, Case{{540, 1170}, -70, 1100}}) {
    SCOPED_TRACE(c.screen.y);
    app.SetScreenSize(c.screen);
    OpenHome();
    EXPECT_FLOAT_EQ(pager->transform()->anchoredPosition().y, c.y);
    EXPECT_FLOAT_EQ(pager->transform()->sizeDelta().y, c.height);
  }
}

TEST_F(PagerTest, MapPagerSlidesTheMap) {
  OpenHome();
  GameObject* view = Any("MapView");
  view->SetActive(true);
  app.Frame();
  auto* map = view->GetComponent<pageviewtwo>();
  plat::Transform* homeMap = map->HomeMap.get();
  EXPECT_EQ(map->curIndex, 1);
  EXPECT_TRUE(map->toggleArray[1]->isOn());
  Tap(view->transform()->FindRecursive("shop")->gameObject());
  Wait(0.5);
  EXPECT_FLOAT_EQ(homeMap->localPosition().x, 700);
  EXPECT_FLOAT_EQ(homeMap->localPosition().y, -50);
  EXPECT_TRUE(map->toggleArray[0]->isOn());
  EXPECT_FALSE(map->toggleArray[1]->isOn());

  // A right swipe from page 1 goes to page 0: the map at 0, its toggle (the middle one) on.
  map->curIndex = 1;
  Swipe(view->transform()->ScreenRect().Center(), {200, 0});
  Wait(0.5);
  EXPECT_EQ(map->curIndex, 0);
  EXPECT_FLOAT_EQ(homeMap->localPosition().x, 0);
  EXPECT_TRUE(map->toggleArray[1]->isOn());
  map->pageTo(1);
  EXPECT_TRUE(map->toggleArray[2]->isOn());
  EXPECT_FLOAT_EQ(homeMap->localPosition().x, 0) << "pageTo leaves the map where it is";
}

TEST_F(PagerTest, GameControllerRelaysToThePager) {
  OpenHome();
  auto* relay = Find("PageToggles")->GetComponent<GameController>();
  relay->OnValueChanged0(true);
  EXPECT_EQ(pager->curIndex, 0);
  relay->OnValueChanged2(false);
  EXPECT_EQ(pager->curIndex, 0) << "only logs";
  relay->OnButtonDown();
  EXPECT_EQ(pager->curIndex, 1);
  relay->OnValueChanged3(true);  // the pager has three pages
  EXPECT_EQ(pager->curIndex, 1);
}

// The layer: a vertical list scrolls with the wheel and stops at its ends; a horizontal-only
// strip takes the vertical wheel as sideways.
TEST_F(MainMenuTest, WheelScrollsAScrollView) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<plat::Canvas>();
  GameObject* view = GameObject::Create("View", canvas);
  view->transform()->SetSizeDelta({300, 300});
  view->AddComponent<plat::Image>();
  view->AddComponent<plat::RectMask2D>();
  GameObject* content = GameObject::Create("Content", view);
  content->transform()->SetSizeDelta({300, 1000});
  content->transform()->SetPivot({0.5f, 1});
  content->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  auto* scroll = view->AddComponent<plat::ScrollRect>();
  scroll->content = content->transform();
  scroll->horizontal = false;
  app.Frame();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4) << "starts at the top";

  plat::InputEvent wheel;
  wheel.type = plat::InputEvent::Type::Scroll;
  wheel.position = view->transform()->ScreenRect().Center();
  wheel.wheel = {0, -1};  // towards the user: further down the list
  app.PushEvent(wheel);
  app.Frame();
  const float afterOne = content->transform()->anchoredPosition().y;
  EXPECT_GT(afterOne, 0) << "the content went up";
  for (int i = 0; i < 100; ++i) app.PushEvent(wheel);
  app.Frame();
  app.Frame();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3) << "stops at the end";
  wheel.wheel = {0, 3};
  app.PushEvent(wheel);
  app.Frame();
  EXPECT_GT(scroll->verticalNormalizedPosition(), 0.05f);

  // Away from the view the wheel does nothing.
  const float y = content->transform()->anchoredPosition().y;
  wheel.position = {5, 5};
  app.PushEvent(wheel);
  app.Frame();
  EXPECT_FLOAT_EQ(content->transform()->anchoredPosition().y, y);

  // Sideways only: the wheel's vertical steps move it sideways.
  content->transform()->SetSizeDelta({1000, 300});
  content->transform()->SetPivot({0, 0.5f});
  content->transform()->SetAnchors({0, 0.5f}, {0, 0.5f});
  content->transform()->SetAnchoredPosition({0, 0});
  scroll->horizontal = true;
  scroll->vertical = false;
  app.Frame();
  wheel.position = view->transform()->ScreenRect().Center();
  wheel.wheel = {0, -1};
  app.PushEvent(wheel);
  app.Frame();
  EXPECT_LT(content->transform()->anchoredPosition().x, 0) << "further right along the strip";
}

}  // namespace
}  // namespace menu_test
