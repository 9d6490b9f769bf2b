#include "modes/can_ju_panel.h"

#include <cmath>
#include <string>
#include <utility>

#include "modes/can_ju.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "ui/scene_makers.h"

namespace modes {
namespace {

using namespace scene_makers;

// The path: five levels a row, turning at each end, rising from the foot of the content.
constexpr int kPerRow = 5;
constexpr float kRowStep = 165;
constexpr float kColumnStep = 120;
constexpr float kFoot = 120;
constexpr float kContentHeight = kFoot + 21 * kRowStep + 230;

GameObject* BuildTop(GameObject* panel) {
  Image* bar = AddArt("CanJuTop", panel, {0, -67}, {540, 100}, "UI/menu/head_bar");
  bar->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  bar->raycastTarget = false;
  GameObject* top = bar->gameObject();
  // Child 0 the shop, child 1 the way back.
  AddArt("CanJuShopBtn", top, {290, 0}, {48, 48}, "UI/coin");
  AddArt("BackMenuPanelBtn", top, {-300, 0}, {66, 75}, "UI/btn_back");
  AddText("Title", top, {0, 4}, {400, 70}, "残局闯关", 44, kCream);
  return top;
}

void BuildLevels(GameObject* content) {
  // Stepping stones between neighbours, drawn first so the levels stand on the path.
  for (int n = 1; n < CanJu::CHALLENGE_OnePage_Max_Level; ++n) {
    const Vec2 a = CanJuButtonPlace(n), b = CanJuButtonPlace(n + 1);
    // Where the path turns up to the next row, two stones between the caption below and the
    // piece above; along a row, three.
    const bool turn = n % kPerRow == 0;
    static constexpr float kAlong[] = {0.25f, 0.5f, 0.75f};
    static constexpr float kUp[] = {0.4f, 0.6f};
    const float* steps = turn ? kUp : kAlong;
    const int count = turn ? 2 : 3;
    for (int k = 0; k < count; ++k) {
      const float t = steps[k];
      Image* dot = AddImage("Path", content, a + (b - a) * t, {22, 14}, "UI/canju/path_dot");
      dot->transform()->SetAnchors({0.5f, 0}, {0.5f, 0});
      dot->raycastTarget = false;
    }
  }
  for (int n = 1; n <= CanJu::CHALLENGE_OnePage_Max_Level; ++n) {
    // Clear, but it takes the tap over the plate and the picture standing on it.
    Image* button = AddImage("ButtonLeve" + std::to_string(n), content, CanJuButtonPlace(n),
                             {100, 200}, "UI/white", Color{1, 1, 1, 0});
    GameObject* b = button->gameObject();
    b->transform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    AddImage("Plate", b, {}, {83, 43}, "UI/canju/yuanpan")->raycastTarget = false;
    AddImage("State", b, {0, 65}, {83, 175}, "UI/canju/level_locked")->raycastTarget = false;
    Text* caption = AddText("Caption", b, {0, -43}, {100, 40}, "", 24);
    caption->horizontalOverflow = Text::Wrap::Overflow;
    // Child 3: the seal of a puzzle once solved without any hint, beside its token.
    Image* seal = AddImage(kNoHintMark, b, {40, 62}, {34, 34}, "UI/promo/star_on");
    seal->raycastTarget = false;
    seal->gameObject()->SetActive(false);
  }
}

plat::ScrollRect* BuildScroll(GameObject* panel, CanJu* canju) {
  GameObject* view = Node("LevelScroll", panel);
  Stretch(view);
  view->transform()->SetOffsetMin({0, 150});
  view->transform()->SetOffsetMax({0, -140});
  GameObject* viewport = Node("Viewport", view);
  Stretch(viewport);
  viewport->AddComponent<plat::RectMask2D>();
  viewport->AddComponent<Image>()->color = Color{1, 1, 1, 0};  // a drag starts anywhere on it
  GameObject* content = Node("Content", viewport, {}, {0, kContentHeight});
  content->transform()->SetAnchors({0, 1}, {1, 1});
  content->transform()->SetPivot({0.5f, 1});
  BuildLevels(content);

  Image* track = AddImage("Scrollbar", view, {-8, 0}, {10, 0}, "UI/white", Color{0, 0, 0, 0.2f});
  track->transform()->SetAnchors({1, 0}, {1, 1});
  GameObject* area = Node("Sliding Area", track->gameObject());
  Stretch(area);
  Image* handle = AddImage("Handle", area, {}, {}, "UI/white", Color{0.95f, 0.8f, 0.5f, 0.7f});
  plat::Scrollbar* bar = track->gameObject()->AddComponent<plat::Scrollbar>();
  bar->handleRect = handle->transform();
  bar->direction = plat::Scrollbar::Direction::BottomToTop;

  plat::ScrollRect* scroll = view->AddComponent<plat::ScrollRect>();
  scroll->content = content->transform();
  scroll->horizontal = false;
  scroll->movementType = plat::ScrollRect::MovementType::Clamped;
  scroll->verticalScrollbar = bar;
  canju->scrollRect = scroll;
  return scroll;
}

void BuildPageBar(GameObject* panel, CanJu* canju) {
  GameObject* bar = Node("PageBar", panel, {0, 75}, {720, 130});
  bar->transform()->SetAnchors({0.5f, 0}, {0.5f, 0});
  AddImage("Board", bar, {}, {720, 130}, "UI/menu/head_bar")->raycastTarget = false;
  canju->BtnPageOn =
      AddArt("BtnPageOn", bar, {-300, 0}, {66, 75}, "UI/canju/btn_page_prev")->gameObject();
  AddTextButton("PageTop", bar, {-150, 0}, {110, 52}, "UI/btn_wood", "顶部", 24);
  AddTextButton("PageGoitem", bar, {0, 0}, {120, 56}, "UI/btn_red", "当前关", 26);
  AddTextButton("PageDown", bar, {150, 0}, {110, 52}, "UI/btn_wood", "底部", 24);
  canju->BtnPageDn =
      AddArt("BtnPageDn", bar, {300, 0}, {66, 75}, "UI/canju/btn_page_next")->gameObject();
}

void BuildLevelPanelTemplate(GameObject* root) {
  Stretch(root);
  Image* shade = AddImage("Shade", root, {}, {}, "UI/white", Color{0, 0, 0, 0.5f});
  Stretch(shade->gameObject());
  // Child 0 of the copy is the shade: the texts and buttons are found below it by name.
  GameObject* d =
      AddArt("Dialog", shade->gameObject(), {0, 30}, {369, 459}, "UI/level_panel")->gameObject();
  CanJuLevelPanel* panel = root->AddComponent<CanJuLevelPanel>();
  panel->TileLevel = AddText("TileLevel", d, {0, 225}, {400, 64}, "", 44);
  // The puzzle's difficulty: five stars, the lit ones first.
  GameObject* stars = Node(kLevelStars, d, {0, 176}, {200, 36});
  for (int i = 0; i < 5; ++i) {
    AddImage("Star" + std::to_string(i + 1), stars, {-80.0f + 40.0f * static_cast<float>(i), 0},
             {34, 34}, "UI/promo/star_off")
        ->raycastTarget = false;
  }
  AddText("Reward", d, {0, 130}, {400, 44}, "首次通关奖励", 28);
  const char* names[] = {"goldnum", "huiqinum", "tishinum"};
  const char* icons[] = {"UI/coin", "UI/icon_huiqi", "UI/icon_tips"};
  const char* labels[] = {"金币", "悔棋", "提示"};
  plat::Ref<Text>* fields[] = {&panel->GoldNum, &panel->HuiQiNum, &panel->TishiNum};
  for (int i = 0; i < 3; ++i) {
    const float x = -150.0f + 150.0f * static_cast<float>(i);
    Image* cell = AddArt("Cell", d, {x, 20}, {96, 96}, "UI/reward_cell");
    cell->raycastTarget = false;
    AddArt("Icon", cell->gameObject(), {0, 8}, {48, 48}, icons[i])->raycastTarget = false;
    AddText("Label", cell->gameObject(), {0, -42}, {120, 30}, labels[i], 20, kCream);
    *fields[i] = AddText(names[i], d, {x, -80}, {140, 40}, "", 28);
  }
  panel->Sure =
      AddTextButton("ButtonSure", d, {100, -220}, {140, 56}, "UI/btn_red", "开始挑战", 28);
  panel->Pass = AddTextButton("ButtonPass", d, {-100, -220}, {140, 56}, "UI/btn_gray", "返回", 28);
  panel->Colse = AddArt("ButtonColse", d, {215, 270}, {52, 52}, "UI/btn_close")->gameObject();
}

}  // namespace

Vec2 CanJuButtonPlace(int n) {
  const int i = n - 1;
  const int row = i / kPerRow;
  int col = i % kPerRow;
  if (row % 2 == 1) col = kPerRow - 1 - col;
  // A gentle sway, so the path winds rather than runs in ruled lines.
  const float sway = 28.0f * std::sin(static_cast<float>(row) * 1.3f);
  const float lift = (col % 2 == 1) ? 26.0f : 0.0f;
  return {-240.0f + kColumnStep * static_cast<float>(col) + sway,
          kFoot + kRowStep * static_cast<float>(row) + lift};
}

GameObject* BuildCanJuPanel(GameObject* parent, GameObject* homePanel,
                            std::function<void()> loadGameScene) {
  GameObject* panel = Node("CanJuPanel", parent);
  Stretch(panel);
  panel->SetActive(false);  // it wakes when the player opens it
  AddImage("Background", panel, {}, {}, "UI/canju/canju_bg")->raycastTarget = true;
  panel->transform()->Find("Background")->StretchToParent();
  CanJu* canju = panel->AddComponent<CanJu>();
  BuildScroll(panel, canju);
  canju->TopMenuObj = BuildTop(panel);
  BuildPageBar(panel, canju);
  canju->HomePanel = homePanel;
  canju->LevelPanelObj = kTemplateCanJuLevelPanel;
  canju->Sprites = {"UI/canju/level_open", "UI/canju/level_solved", "UI/canju/level_locked",
                    "UI/canju/level_open_tw"};
  canju->yuanpan = "UI/canju/yuanpan";
  canju->loadGameScene = std::move(loadGameScene);
  return panel;
}

void RegisterCanJuTemplates() {
  if (!plat::Templates::IsRegistered(kTemplateCanJuLevelPanel))
    plat::Templates::Register(kTemplateCanJuLevelPanel, BuildLevelPanelTemplate);
}

}  // namespace modes
