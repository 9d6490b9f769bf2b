// Widgets on a canvas: layout, markup, drawing order, the hit query and the controls' input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/media_hooks.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "tests/platform_scene/test_input.h"

namespace plat {
namespace {

using test::Tap;

class Widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    canvasObj = GameObject::Create("Canvas");
    canvas = canvasObj->AddComponent<Canvas>();
    scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {540, 960};
  }
  // An image of `size` at `pos` (relative to the parent's centre).
  Image* box(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent ? parent : canvasObj);
    g->transform()->SetAnchoredPosition(pos);
    g->transform()->SetSizeDelta(size);
    return g->AddComponent<Image>();
  }
  // Screen point (y down) of a world point (y up).
  Vec2 screenOf(Vec3 world) const { return {world.x, app.screenSize().y - world.y}; }
  Vec2 screenCentre(GameObject* g) const { return screenOf(g->transform()->worldCenter()); }
  std::vector<std::string> hitNames(Vec2 screen) {
    std::vector<std::string> out;
    for (const RaycastResult& r :
         app.eventSystem().RaycastAll({screen.x, app.screenSize().y - screen.y}))
      out.push_back(r.gameObject->name);
    return out;
  }

  Application app;
  GameObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(Widgets, RectLayoutFollowsAnchorsPivotAndScale) {
  Image* img = box("Img", {100, -200}, {80, 40});
  app.Frame();
  Rect r = img->transform()->ScreenRect();
  EXPECT_EQ(r, (Rect{270 + 100 - 40, 480 + 200 - 20, 80, 40}));

  // Stretched with edge offsets: 10 px in from every side of the canvas.
  Transform* t = box("Panel", {}, {})->transform();
  t->SetAnchors({0, 0}, {1, 1});
  t->SetOffsetMin({10, 10});
  t->SetOffsetMax({-10, -10});
  EXPECT_EQ(t->ScreenRect(), (Rect{10, 10, 520, 940}));
  EXPECT_EQ(t->rect().size(), (Vec2{520, 940}));

  // Pivot at the lower-left corner, anchored to the top-right corner.
  Transform* c = box("Corner", {-50, -30}, {20, 10})->transform();
  c->SetAnchors({1, 1}, {1, 1});
  c->SetPivot({0, 0});
  EXPECT_EQ(c->ScreenRect(), (Rect{540 - 50, 30 - 10, 20, 10}));
  Vec3 centre = c->worldCenter();
  EXPECT_FLOAT_EQ(centre.x, 540 - 50 + 10);
  EXPECT_FLOAT_EQ(centre.y, 960 - 30 + 5);

  // Twice the reference resolution: the canvas scales by 2 when matching width.
  app.PushEvent(test::ResizeEvent({1080, 1920}));
  app.Frame();
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
  EXPECT_EQ(img->transform()->ScreenRect(), (Rect{2 * 330, 2 * 660, 160, 80}));
  // A wider screen matched by height keeps the height and widens the canvas.
  app.SetScreenSize({1080, 960});
  scaler->matchWidthOrHeight = 1;
  app.Frame();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
  EXPECT_EQ(canvasObj->transform()->rect().size(), (Vec2{1080, 960}));
  scaler->matchWidthOrHeight = 0;
  app.Frame();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
}

TEST_F(Widgets, LetterboxedCameraPlacesTheCanvas) {
  // The 9:16 letterbox: a 1080x1440 screen leaves 810 px in the middle.
  app.SetScreenSize({1080, 1440});
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  Camera* cam = camObj->AddComponent<Camera>();
  float w = (1440.f / 16 * 9) / 1080;
  cam->rect = {(1 - w) / 2, 0, w, 1};
  Image* full = box("Full", {}, {});
  full->transform()->StretchToParent();
  app.Frame();
  const DrawList& dl = app.drawList();
  EXPECT_EQ(dl.screenSize, (Vec2{1080, 1440}));
  EXPECT_NEAR(dl.viewport.x, 135, 1e-3);
  EXPECT_NEAR(dl.viewport.w, 810, 1e-3);
  EXPECT_NEAR(canvas->scaleFactor(), 1.5, 1e-5);
  ASSERT_EQ(dl.commands.size(), 1u);
  Rect d = dl.commands[0].image.dest;
  EXPECT_NEAR(d.x, 135, 1e-3);
  EXPECT_NEAR(d.w, 810, 1e-3);
  EXPECT_NEAR(d.h, 1440, 1e-3);

  // Taps in the bars miss; taps in the picture land on the canvas's widgets.
  Image* corner = box("Corner", {}, {20, 20});
  corner->transform()->SetAnchors({0, 1}, {0, 1});
  corner->transform()->SetPivot({0, 1});
  EXPECT_TRUE(hitNames({100, 10}).empty());
  EXPECT_EQ(hitNames({135 + 10, 10}), (Names{"Corner", "Full"}));
}

TEST(RichText, MarkupBecomesRuns) {
  Color white = Color::White();
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const Color red = Color::Hex(0xff0000), green = Color::Hex(0x00ff00);
  const Case cases[] = {
      {"plain", {{"plain", white}}},
      {"得分<color='#FF0000'>+30</color>分", {{"得分", white}, {"+30", red}, {"分", white}}},
      {"<color=#00ff00>a<color='#FF0000'>b</color>c</color>",
       {{"a", green}, {"b", red}, {"c", green}}},
      {"<color=red>x</color>", {{"x", red}}},
      {"<color='#80808080'>half</color>",
       {{"half", Color{128 / 255.f, 128 / 255.f, 128 / 255.f, 128 / 255.f}}}},
      {"<b>bold</b> <size=30>big</size>", {{"bold big", white}}},
      {"a < b <unknown> <color='#zz'>", {{"a < b <unknown> <color='#zz'>", white}}},
      {"</color>stray", {{"stray", white}}},
  };
  for (const Case& c : cases) {
    std::vector<TextRun> got = ParseRichText(c.text, white);
    ASSERT_EQ(got.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.runs[i].text) << c.text;
      EXPECT_EQ(got[i].color, c.runs[i].color) << c.text;
    }
  }
}

TEST_F(Widgets, DrawListIsBackToFrontWithClipsAndAlpha) {
  Image* back = box("Back", {}, {200, 200});
  back->color = Color::Hex(0x0000ff);
  Image* front = box("Front", {}, {100, 100});
  front->sprite = "Chess/r_k";
  GameObject* viewObj = GameObject::Create("View", canvasObj);
  viewObj->transform()->SetSizeDelta({100, 100});
  viewObj->AddComponent<RectMask2D>();
  Image* inside = box("Inside", {0, 200}, {50, 50}, viewObj);
  (void)inside;
  GameObject* labelObj = GameObject::Create("Label", canvasObj);
  auto* group = labelObj->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Text* label = labelObj->AddComponent<Text>();
  label->text = "<color='#FF0000'>红</color>方";
  label->fontSize = 30;
  label->font = "GameFont/Regular_0";
  label->alignment = TextAnchor::MiddleRight;
  Image* fill = box("Fill", {}, {10, 10});
  fill->type = Image::Type::Filled;
  fill->fillAmount = 0.25f;
  fill->fillMethod = FillMethod::Radial360;
  GameObject* off = GameObject::Create("Off", canvasObj);
  off->AddComponent<Image>();
  off->SetActive(false);
  box("Invisible", {}, {50, 50})->color = Color::Clear();

  app.Frame();
  const auto& cmds = app.drawList().commands;
  using K = DrawCommand::Kind;
  std::vector<K> kinds;
  for (const auto& c : cmds) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Image, K::Image, K::PushClip, K::Image, K::PopClip, K::Text,
                                   K::Image}));
  EXPECT_EQ(cmds[0].image.color, Color::Hex(0x0000ff));
  EXPECT_EQ(cmds[1].image.sprite, "Chess/r_k");
  EXPECT_EQ(cmds[2].clip, (Rect{220, 430, 100, 100}));
  const DrawText& t = cmds[5].text;
  ASSERT_EQ(t.runs.size(), 2u);
  EXPECT_EQ(t.runs[0].text, "红");
  EXPECT_EQ(t.runs[0].color, Color::Hex(0xff0000));
  EXPECT_FLOAT_EQ(t.alpha, 0.5f);
  EXPECT_EQ(t.size, 30);
  EXPECT_EQ(t.font, "GameFont/Regular_0");
  EXPECT_EQ(t.anchor, TextAnchor::MiddleRight);
  EXPECT_EQ(cmds[6].image.fill, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(cmds[6].image.fillAmount, 0.25f);

  // The last sibling draws on top; moving it first puts it at the back.
  fill->transform()->SetAsFirstSibling();
  app.Frame();
  EXPECT_EQ(app.drawList().commands[0].image.fill, FillMethod::Radial360);
}

TEST_F(Widgets, RotatedAndScaledWidgetsDrawAndHitWhereTheyAre) {
  // A 200 × 20 bar turned a quarter counter-clockwise stands upright.
  Image* bar = box("Bar", {}, {200, 20});
  bar->transform()->SetLocalEulerAngles({0, 0, 90});
  GameObject* holder = GameObject::Create("Holder", canvasObj);
  holder->transform()->SetLocalScale({2, 2, 1});
  holder->transform()->SetAnchoredPosition({0, 300});
  Text* label = GameObject::Create("Label", holder)->AddComponent<Text>();
  label->text = "将军";
  label->fontSize = 20;
  GameObject* maskObj = GameObject::Create("Mask", canvasObj);
  maskObj->AddComponent<Image>()->sprite = "UI/mask";
  maskObj->AddComponent<Mask>()->showMaskGraphic = false;
  app.Frame();
  const auto& cmds = app.drawList().commands;
  ASSERT_GE(cmds.size(), 2u);
  EXPECT_FLOAT_EQ(cmds[0].image.rotationDeg, -90) << "counter-clockwise on screen";
  EXPECT_NEAR(cmds[0].image.dest.w, 200, 1e-3) << "unrotated size";
  EXPECT_EQ(hitNames({270, 480 - 90}), (Names{"Bar"}));
  EXPECT_TRUE(hitNames({270 + 90, 480}).empty());
  EXPECT_EQ(cmds[1].text.size, 40) << "text grows with its scale";
  EXPECT_EQ(cmds[1].text.box.w, 200);
  for (const auto& c : cmds) EXPECT_NE(c.image.sprite, "UI/mask") << "hidden mask graphic";
}

TEST_F(Widgets, SetNativeSizeUsesTheSpriteSize) {
  SetSpriteSizeProvider([](const std::string& s) -> std::optional<Vec2> {
    if (s == "Head/1") return Vec2{83, 175};
    return std::nullopt;
  });
  Image* img = box("Img", {}, {10, 10});
  img->sprite = "Head/1";
  img->SetNativeSize();
  EXPECT_EQ(img->transform()->sizeDelta(), (Vec2{83, 175}));
  img->sprite = "Head/none";
  img->SetNativeSize();
  EXPECT_EQ(img->transform()->sizeDelta(), (Vec2{83, 175})) << "unknown size: unchanged";
  SetSpriteSizeProvider(nullptr);
}

TEST_F(Widgets, HitQueryReturnsEverythingUnderThePointTopMostFirst) {
  box("Board", {}, {400, 400});
  box("Piece", {0, 0}, {60, 60});
  Image* marker = box("Marker", {10, 0}, {60, 60});
  Text* caption = GameObject::Create("Caption", canvasObj)->AddComponent<Text>();
  caption->text = "not a target";
  Image* ghost = box("Ghost", {}, {60, 60});
  ghost->raycastTarget = false;
  GameObject* blocked = GameObject::Create("Blocked", canvasObj);
  blocked->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  box("UnderGroup", {}, {60, 60}, blocked);
  app.Frame();

  Vec2 centre{270, 480};
  EXPECT_EQ(hitNames(centre), (Names{"Marker", "Piece", "Board"}));
  EXPECT_EQ(hitNames({270 - 25, 480}), (Names{"Piece", "Board"}));
  EXPECT_EQ(hitNames({270 + 150, 480}), (Names{"Board"}));
  ghost->raycastTarget = true;
  ghost->color = Color::Clear();
  EXPECT_EQ(hitNames(centre), (Names{"Ghost", "Marker", "Piece", "Board"}))
      << "a clear image still takes hits";
  ghost->raycastTarget = false;
  EXPECT_TRUE(hitNames({5, 5}).empty());
  marker->gameObject()->SetActive(false);
  EXPECT_EQ(hitNames(centre), (Names{"Piece", "Board"}));
  marker->gameObject()->SetActive(true);
  marker->transform()->SetAsFirstSibling();
  EXPECT_EQ(hitNames(centre), (Names{"Piece", "Board", "Marker"}));

  // A scroll viewport cuts away what lies outside it.
  GameObject* view = GameObject::Create("Viewport", canvasObj);
  view->transform()->SetSizeDelta({100, 100});
  view->transform()->SetAnchoredPosition({0, 300});
  view->AddComponent<Image>();
  ScrollRect* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = GameObject::Create("Content", view);
  content->transform()->SetSizeDelta({100, 400});
  scroll->content = content->transform();
  box("Row", {0, 100}, {100, 50}, content);
  app.Frame();
  EXPECT_TRUE(hitNames({270, 480 - 400}).empty()) << "the row sticks out above the viewport";
  EXPECT_EQ(hitNames({270, 480 - 300}), (Names{"Viewport"}));
  scroll->content->SetAnchoredPosition({0, -100});
  EXPECT_EQ(hitNames({270, 480 - 300}), (Names{"Row", "Viewport"}));
}

TEST_F(Widgets, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
  Image* img = box("Btn", {}, {100, 60});
  Button* btn = img->gameObject()->AddComponent<Button>();
  GameObject* labelObj = GameObject::Create("Text", img->gameObject());
  labelObj->AddComponent<Text>()->text = "确定";
  Image* icon = box("Icon", {20, 0}, {20, 20}, img->gameObject());
  (void)icon;
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  app.Frame();
  Vec2 c = screenCentre(img->gameObject());

  Tap(app, c);
  EXPECT_EQ(clicks, 1);
  Tap(app, {c.x + 20, c.y});  // on the icon: bubbles up to the button
  EXPECT_EQ(clicks, 2);

  // Pressed on it, released elsewhere: no click.
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerDown, c));
  app.Frame();
  EXPECT_TRUE(btn->isPressed());
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerUp, {5, 5}));
  app.Frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(btn->isPressed());

  btn->interactable = false;
  Tap(app, c);
  EXPECT_EQ(clicks, 2);
  app.Frame();
  EXPECT_EQ(img->stateTint(), btn->disabledColor);
  btn->interactable = true;

  // A group that is not interactable switches the controls below it off.
  auto* group = canvasObj->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(app, c);
  EXPECT_EQ(clicks, 2);
  group->interactable = true;

  // A close button that destroys its own panel while the click is delivered.
  Image* panel = box("Panel", {0, 200}, {300, 300});
  Image* close = box("CloseBtn", {}, {50, 50}, panel->gameObject());
  Button* closeBtn = close->gameObject()->AddComponent<Button>();
  Ref<GameObject> panelRef = panel->gameObject();
  closeBtn->onClick.AddListener([panelRef] { Destroy(panelRef.get()); });
  closeBtn->onClick.AddListener([&] { ++clicks; });
  app.Frame();
  Tap(app, screenCentre(close->gameObject()));
  EXPECT_FALSE(panelRef);
  EXPECT_EQ(clicks, 3) << "the other listener still heard the click";

  // A cover on top takes the press.
  box("Cover", {}, {540, 960});
  Tap(app, c);
  EXPECT_EQ(clicks, 3);
}

TEST_F(Widgets, SortingOrderPutsAPopupCanvasOnTop) {
  box("Base", {}, {100, 100});
  GameObject* popupObj = GameObject::Create("Popup");
  popupObj->AddComponent<Canvas>()->sortingOrder = 10;
  GameObject* dlg = GameObject::Create("Dialog", popupObj);
  dlg->transform()->SetSizeDelta({100, 100});
  dlg->AddComponent<Image>()->sprite = "UI/dialog";
  // Made before the popup, but drawn after it.
  canvas->sortingOrder = 0;
  app.Frame();
  EXPECT_EQ(hitNames({270, 480}), (Names{"Dialog", "Base"}));
  EXPECT_EQ(app.drawList().commands.back().image.sprite, "UI/dialog");
  canvas->sortingOrder = 20;
  app.Frame();
  EXPECT_EQ(hitNames({270, 480}), (Names{"Base", "Dialog"}));
}

TEST_F(Widgets, EventTriggerListenerGivesTheObject) {
  Image* img = box("Level_3", {}, {100, 100});
  EventTriggerListener* l = EventTriggerListener::Get(img->gameObject());
  EXPECT_EQ(EventTriggerListener::Get(img->gameObject()), l) << "one listener per object";
  EXPECT_EQ(EventTriggerListener::Get(nullptr), nullptr);
  std::vector<std::string> seen;
  l->onPress = [&](GameObject* g) { seen.push_back("down " + g->name); };
  l->DesPress = [&](GameObject* g) { seen.push_back("up " + g->name); };
  l->onClick = [&](GameObject* g) { seen.push_back("click " + g->name); };
  app.Frame();
  Tap(app, screenCentre(img->gameObject()));
  EXPECT_EQ(seen, (Names{"down Level_3", "up Level_3", "click Level_3"}));
}

// The rule the game board relies on: a press goes to the top-most object under the pointer
// only, also when press and release come in one frame and the click closes the dialog that
// took it (the pointer's raw state still says "pressed" in that frame).
TEST_F(Widgets, QuickClickThatClosesADialogGivesTheObjectBeneathNoPress) {
  Image* board = box("Board", {}, {400, 400});
  int boardPresses = 0;
  EventTriggerListener::Get(board->gameObject())->onPress = [&](GameObject*) { ++boardPresses; };
  Image* dialog = box("Dialog", {}, {300, 200});
  Image* cancel = box("BtnCancel", {}, {100, 50}, dialog->gameObject());
  Ref<GameObject> dialogRef = dialog->gameObject();
  cancel->gameObject()->AddComponent<Button>()->onClick.AddListener(
      [dialogRef] { Destroy(dialogRef.get()); });
  app.Frame();
  const Vec2 c = screenCentre(cancel->gameObject());
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerDown, c));
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerUp, c));
  app.Frame();
  EXPECT_FALSE(dialogRef) << "the click closed the dialog";
  EXPECT_EQ(boardPresses, 0);
  // With the dialog gone the same click is the board's.
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerDown, c));
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerUp, c));
  app.Frame();
  EXPECT_EQ(boardPresses, 1);
}

TEST_F(Widgets, TogglesInAGroupKeepOneOn) {
  GameObject* groupObj = GameObject::Create("Tabs", canvasObj);
  ToggleGroup* group = groupObj->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    Image* img = box("Tab" + std::to_string(i), {i * 120.f - 120, 0}, {100, 50}, groupObj);
    Image* mark = box("Check", {}, {20, 20}, img->gameObject());
    Toggle* t = img->gameObject()->AddComponent<Toggle>();
    t->graphic = mark;
    t->SetGroup(group);
    t->onValueChanged.AddListener(
        [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
    toggles.push_back(t);
  }
  toggles[0]->SetIsOn(true);
  EXPECT_EQ(changes, (Names{"0 on"}));
  changes.clear();
  app.Frame();
  Tap(app, screenCentre(toggles[2]->gameObject()));
  EXPECT_EQ(changes, (Names{"0 off", "2 on"}));
  EXPECT_EQ(group->ActiveToggle(), toggles[2]);
  changes.clear();
  Tap(app, screenCentre(toggles[2]->gameObject()));
  EXPECT_TRUE(toggles[2]->isOn()) << "the group keeps one on";
  EXPECT_TRUE(changes.empty());
  app.Frame();
  EXPECT_EQ(toggles[2]->graphic->stateTint().a, 1);
  EXPECT_EQ(toggles[0]->graphic->stateTint().a, 0);

  group->allowSwitchOff = true;
  Tap(app, screenCentre(toggles[2]->gameObject()));
  EXPECT_FALSE(group->AnyTogglesOn());
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes, (Names{"2 off"}));

  // A group left by its builder with none on turns its first one on when it starts.
  GameObject* g2 = GameObject::Create("Tabs2", canvasObj);
  ToggleGroup* fresh = g2->AddComponent<ToggleGroup>();
  Toggle* first = GameObject::Create("First", g2)->AddComponent<Toggle>();
  Toggle* second = GameObject::Create("Second", g2)->AddComponent<Toggle>();
  first->SetGroup(fresh);
  second->SetGroup(fresh);
  app.Frame();
  EXPECT_TRUE(first->isOn());
  EXPECT_FALSE(second->isOn());

  // A free toggle just flips.
  Image* solo = box("Sound", {0, 300}, {80, 40});
  Toggle* s = solo->gameObject()->AddComponent<Toggle>();
  app.Frame();
  Tap(app, screenCentre(solo->gameObject()));
  EXPECT_TRUE(s->isOn());
  Tap(app, screenCentre(solo->gameObject()));
  EXPECT_FALSE(s->isOn());
}

// A list of 10 rows of 100 px in a 300 px viewport: 700 px hidden.
class Scroll : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    GameObject* root = GameObject::Create("List", canvasObj);
    root->transform()->SetSizeDelta({200, 300});
    root->AddComponent<Image>();
    scroll = root->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    viewport = GameObject::Create("Viewport", root);
    viewport->transform()->StretchToParent();
    viewport->AddComponent<RectMask2D>();
    content = GameObject::Create("Content", viewport);
    Transform* ct = content->transform();
    ct->SetAnchors({0, 1}, {1, 1});
    ct->SetPivot({0.5f, 1});
    ct->SetSizeDelta({0, 1000});
    for (int i = 0; i < 10; ++i) {
      Image* row = box("Row" + std::to_string(i), {0, -50.f - 100 * i}, {200, 100}, content);
      row->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    }
    GameObject* barObj = GameObject::Create("Scrollbar", root);
    barObj->transform()->SetSizeDelta({10, 300});
    barObj->transform()->SetAnchoredPosition({105, 0});
    barObj->AddComponent<Image>();
    bar = barObj->AddComponent<Scrollbar>();
    GameObject* handle = GameObject::Create("Handle", barObj);
    handle->AddComponent<Image>();
    bar->handleRect = handle->transform();
    scroll->viewport = viewport->transform();
    scroll->content = ct;
    scroll->verticalScrollbar = bar;
    // Wake the scroll view now that its fields are set.
    scroll->SetEnabled(false);
    scroll->SetEnabled(true);
    app.Frame();
  }
  ScrollRect* scroll = nullptr;
  Scrollbar* bar = nullptr;
  GameObject* viewport = nullptr;
  GameObject* content = nullptr;
};

TEST_F(Scroll, NormalizedPositionAndScrollbarFollowTheContent) {
  std::vector<float> changes;
  scroll->onValueChanged.AddListener([&](Vec2 v) { changes.push_back(v.y); });
  app.Frame();
  EXPECT_TRUE(changes.empty()) << "standing still is no change";
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4) << "starts at the top";
  EXPECT_NEAR(bar->size(), 0.3f, 1e-4);
  EXPECT_NEAR(bar->value(), 1, 1e-4);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->transform()->anchoredPosition().y, 700, 1e-3);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->transform()->anchoredPosition().y, 350, 1e-3);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
  // Moving the bar moves the list.
  bar->SetValue(1);
  EXPECT_NEAR(content->transform()->anchoredPosition().y, 0, 1e-3);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[1], 0.5f, 1e-4);

  // Only rows inside the viewport are hit.
  Vec2 top = screenOf(viewport->transform()->worldCenter());
  EXPECT_EQ(hitNames({top.x, top.y - 100})[0], "Row0");
  EXPECT_EQ(hitNames({top.x, top.y + 140})[0], "Row2");
  EXPECT_TRUE(hitNames({top.x, top.y + 200}).empty()) << "Row3 lies below the viewport";
}

TEST_F(Scroll, DraggingMovesTheContentAndCancelsTheClick) {
  GameObject* row1 = content->transform()->Find("Row1")->gameObject();
  Button* b = row1->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Vec2 p = screenCentre(row1);
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerDown, p));
  app.Frame();
  for (int i = 1; i <= 4; ++i) {
    app.PushEvent(test::PointerAt(InputEvent::Type::PointerMove, {p.x, p.y - 50.f * i}));
    app.Frame();
  }
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_NEAR(content->transform()->anchoredPosition().y, 200, 1e-3);
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerUp, {p.x, p.y - 200}));
  app.Frame();
  EXPECT_FALSE(scroll->isDragging());
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->isPressed());
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.f / 700, 1e-4);

  // Dragged past the end, an elastic list springs back.
  scroll->SetVerticalNormalizedPosition(1);
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerDown, p));
  app.Frame();
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerMove, {p.x, p.y + 100}));
  app.Frame();
  float pulled = content->transform()->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -100) << "pulled less than the pointer moved";
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerUp, {p.x, p.y + 100}));
  app.RunFor(1);
  EXPECT_NEAR(content->transform()->anchoredPosition().y, 0, 1e-2);
}

TEST_F(Widgets, InputFieldTakesTextUntilEndOfEdit) {
  Image* bg = box("NameInput", {}, {300, 60});
  GameObject* textObj = GameObject::Create("Text", bg->gameObject());
  Text* shown = textObj->AddComponent<Text>();
  GameObject* phObj = GameObject::Create("Placeholder", bg->gameObject());
  Text* ph = phObj->AddComponent<Text>();
  ph->text = "请输入姓名";
  InputField* field = bg->gameObject()->AddComponent<InputField>();
  field->textComponent = shown;
  field->placeholder = ph;
  field->characterLimit = 4;
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
  Image* other = box("Other", {0, 300}, {100, 100});
  (void)other;
  app.Frame();

  app.PushEvent(test::TextEvent("ignored"));
  app.Frame();
  EXPECT_EQ(field->text(), "") << "no focus, no typing";
  Tap(app, screenCentre(bg->gameObject()));
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(app.wantsTextInput());
  app.PushEvent(test::TextEvent("张三"));
  app.PushEvent(test::TextEvent("丰ab"));
  app.Frame();
  EXPECT_EQ(field->text(), "张三丰a") << "cut at four characters";
  EXPECT_EQ(shown->text, "张三丰a");
  EXPECT_FALSE(ph->enabled());
  app.PushEvent(test::KeyEvent(Key::Backspace));
  app.PushEvent(test::KeyEvent(Key::Backspace));
  app.Frame();
  EXPECT_EQ(field->text(), "张三");
  app.PushEvent(test::KeyEvent(Key::Return));
  app.Frame();
  EXPECT_EQ(ended, (Names{"张三"}));
  EXPECT_FALSE(field->isFocused());

  // Focus again, then press somewhere else: the edit ends there.
  Tap(app, screenCentre(bg->gameObject()));
  app.PushEvent(test::TextEvent("x"));
  app.Frame();
  Tap(app, screenCentre(other->gameObject()));
  EXPECT_EQ(ended, (Names{"张三", "张三x"}));
  EXPECT_FALSE(app.wantsTextInput());
  field->SetText("");
  app.Frame();
  EXPECT_TRUE(ph->enabled());
}

TEST_F(Widgets, KeysReachGameCodeForOneFrame) {
  app.PushEvent(test::KeyEvent(Key::Escape));
  app.Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Key::Home));
  app.Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  app.PushEvent(test::PointerAt(InputEvent::Type::PointerDown, {10, 950}));
  app.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition().y, 10) << "world space, y up";
}

}  // namespace
}  // namespace plat
