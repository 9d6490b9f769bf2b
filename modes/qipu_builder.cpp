// The record browser's objects, on the menu's 720 x 1280 canvas (art drawn for 540 wide).
#include <string>
#include <utility>
#include <vector>

#include "modes/qipu.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "ui/scene_makers.h"

namespace modes {
namespace {

using namespace scene_makers;

// The list's geometry: nine and a half rows of 84 fill the view, so ten rows exist.
constexpr float kRowHeight = 84;
constexpr Vec2 kViewSize{600, 800};

// A captioned button sized in canvas units (the rows are laid out on the canvas, not the art).
GameObject* TextButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                       const std::string& sprite, const std::string& label, int fontSize = 30) {
  GameObject* b = AddImage(name, parent, pos, size, sprite)->gameObject();
  AddLabel("Text", b, {0, 3}, size, label, fontSize, kCream);
  return b;
}

// The seven categories, two columns of wooden plates.
GameObject* BuildCategories(GameObject* frame, Qipu* qipu) {
  GameObject* main = Node("QiPuMainPanel", frame);
  main->transform()->StretchToParent();
  AddLabel("Caption", main, {0, 420}, {500, 60}, "棋谱欣赏", 42, kInk);
  AddLabel("Hint", main, {0, 355}, {560, 40}, "选一类棋谱，按顺序欣赏名家对局", 24, kInk);
  GameObject* parent = Node("MainParent", main, {0, 30}, {600, 600});
  for (int i = 0; i < 7; ++i) {
    // Six in two columns, the seventh (the famous games) alone at the foot.
    const float x = i < 6 ? (i % 2 == 0 ? -140.0f : 140.0f) : 0.0f;
    const float y = 230.0f - 140.0f * static_cast<float>(i / 2);
    GameObject* entry = Node(std::to_string(i + 1), parent, {x, y}, {250, 110});
    GameObject* button =
        TextButton("Button", entry, {}, Vec2{166, 66} * kArt, "UI/btn_wood", "", 34);
    button->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text =
        Qipu::kCategoryNames[i];
  }
  qipu->MainParent = parent;
  qipu->ClosebtnMain =
      TextButton("ClosebtnMain", main, {0, -410}, Vec2{166, 66} * kArt, "UI/btn_gray", "返回");
  return main;
}

// The row template: number, title and open button on a title plate.
TextItem* BuildRowTemplate(GameObject* list) {
  GameObject* row =
      AddImage("TextItem", list, {}, {kViewSize.x, kRowHeight - 8}, "UI/record_title_bg")
          ->gameObject();
  row->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  row->transform()->SetPivot({0.5f, 1});
  row->transform()->SetSizeDelta({kViewSize.x, kRowHeight});
  // Gold number and cream title on the lacquer plate, between its rolled ends.
  Text* number = AddLabel("Numtext", row, {-225, 0}, {64, 60}, "001", 26, kGoldText);
  // One line that ends before 复盘; a longer title is cut with "…" when the row is filled.
  Text* title = AddLabel("Text", row, {-52, 0}, {268, 60}, "", 22, kCream, TextAnchor::MiddleLeft);
  title->horizontalOverflow = Text::Wrap::Overflow;
  GameObject* review = TextButton("ReviewBtn", row, {142, 0}, {96, 52}, "UI/btn_wood", "复盘", 22);
  GameObject* open = TextButton("GoToBtn", row, {238, 0}, {96, 52}, "UI/btn_green", "打开", 22);
  TextItem* item = row->AddComponent<TextItem>();
  item->Numtext = number;
  item->text = title;
  item->GoToBtn = open;
  item->ReviewBtn = review;
  row->SetActive(false);
  return item;
}

GameObject* BuildList(GameObject* frame, Qipu* qipu) {
  GameObject* list = Node("QipuListPanel", frame);
  list->transform()->StretchToParent();
  qipu->listTitle = AddLabel("Caption", list, {0, 420}, {500, 60}, "", 42, kInk);
  GameObject* view = Node("ScrollView", list, {0, -10}, kViewSize);
  view->AddComponent<plat::RectMask2D>();
  view->AddComponent<Image>()->color = Color{1, 1, 1, 0};  // clear, but a drag starts on it
  GameObject* content = Node("Content", view);
  content->transform()->SetAnchors({0, 1}, {1, 1});
  content->transform()->SetPivot({0.5f, 1});
  content->transform()->SetSizeDelta({0, 0});
  auto* scroll = view->AddComponent<plat::ScrollRect>();
  scroll->content = content->transform();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = plat::ScrollRect::MovementType::Elastic;
  scroll->scrollSensitivity = kRowHeight / plat::ScrollRect::kWheelStep;  // a row a wheel step
  auto* loop = view->AddComponent<LoopScrollView>();
  loop->scrollRect = scroll;
  qipu->loopScrollView = loop;
  qipu->content = content->transform();
  qipu->textItemPrefab = BuildRowTemplate(list);
  qipu->Closebtn =
      TextButton("Closebtn", list, {0, -450}, Vec2{166, 66} * kArt, "UI/btn_gray", "返回");
  list->SetActive(false);
  return list;
}

}  // namespace

Qipu* BuildRecordBrowser(GameObject* qiPuPanel, GameObject* homePanel,
                         std::function<void()> loadGameScene) {
  if (!qiPuPanel) return nullptr;
  if (Qipu* built = qiPuPanel->GetComponent<Qipu>()) return built;  // once per panel
  // Whatever the panel held before goes: hidden now, freed at the end of the frame, renamed so
  // that a search by name finds only the browser's objects.
  std::vector<GameObject*> old;
  for (int i = 0; i < qiPuPanel->transform()->childCount(); ++i)
    old.push_back(qiPuPanel->transform()->GetChild(i)->gameObject());
  for (GameObject* go : old) {
    go->SetActive(false);
    go->name = "~" + go->name;
    plat::Destroy(go);
  }
  const bool wasActive = qiPuPanel->activeSelf();
  qiPuPanel->SetActive(false);  // the component wakes when the panel is first shown

  Qipu* qipu = qiPuPanel->AddComponent<Qipu>();
  qipu->HomePanel = homePanel;
  qipu->loadGameScene = std::move(loadGameScene);
  AddShade(qiPuPanel, 0.35f);
  GameObject* frame =
      AddImage("Frame", qiPuPanel, {0, 20}, Vec2{500, 720} * kArt, "UI/menu/rank_panel")
          ->gameObject();
  qipu->QiPuMainPanel = BuildCategories(frame, qipu);
  qipu->QipuListPanel = BuildList(frame, qipu);

  GameObject* top = Node("TopObj", frame, {0, 0}, {0, 0});
  AddImage("QipuShopBtn", top, {270, 430}, {52, 52}, "UI/menu/btn_shop")
      ->gameObject()
      ->SetActive(false);  // no shop in the record browser: the button is there, and hidden
  AddImage("QipuBackBtn", top, {-270, 430}, Vec2{66, 75}, "UI/btn_back");
  qipu->TopObj = top;

  qiPuPanel->SetActive(wasActive);
  return qipu;
}

}  // namespace modes
