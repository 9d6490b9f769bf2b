// The shop's two templates, "prefabs/Shop/ShopPanel" and "prefabs/Shop/ShowBigPanl", from the
// shared scene makers and the shop's art (assets/UI/shop, tools/art/gen_shop.py). The names the
// shop's dispatch and the scripts rely on are listed in shop_scipts.h.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "menus/menu_scene_builder.h"
#include "menus/shop_scipts.h"
#include "menus/show_big_panl.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "profile/board_skins.h"
#include "table/tips.h"
#include "ui/scene_makers.h"

namespace menus {
namespace {

using namespace scene_makers;

// Button pictures are 136 x 54 on the art's scale.
constexpr Vec2 kButtonArt{136, 54};

// Picture and button share one object, so the name given here is both the node's name and the name
// the shop dispatches presses on. The size is fixed, so callers choose just the place and the
// sprite.
plat::Button* AddButton(const std::string& name, GameObject* parent, Vec2 pos,
                        const std::string& sprite) {
  Image* image = AddArt(name, parent, pos, kButtonArt, sprite);
  plat::Button* button = image->gameObject()->AddComponent<plat::Button>();
  button->disabledColor = Color{0.7f, 0.7f, 0.7f, 1};
  return button;
}

// A price button: 0 the label, 1 the coin before it.
plat::Button* PriceButton(const std::string& name, GameObject* parent, Vec2 pos,
                          const std::string& label) {
  // The label is added before the coin because scripts reach both by child index. It sits 14 to
  // the right of centre to leave room for the coin at -52.
  plat::Button* b = AddButton(name, parent, pos, "UI/shop/btn_price");
  GameObject* go = b->gameObject();
  AddLabel("Text", go, {14, 3}, {130, 60}, label, 28, kInk);
  AddArt("Coin", go, {-52, 3}, {26, 26}, "UI/coin")->raycastTarget = false;
  return b;
}

// A rewarded-video button: 0 the countdown face (the time left), 1 the normal face.
plat::Button* VideoButton(const std::string& name, GameObject* parent, Vec2 pos) {
  plat::Button* b = AddButton(name, parent, pos, "UI/shop/btn_video");
  GameObject* go = b->gameObject();
  // Added first so that it is child 0, and hidden so that a new button shows its normal face.
  // "01:00" is just the text it starts with.
  AddLabel("Time", go, {0, 3}, {170, 60}, "01:00", 28, kCream)->gameObject()->SetActive(false);
  // An empty node holds the mark and the caption together, so switching this one object shows or
  // hides the whole normal face.
  GameObject* face = Node("Face", go, {}, {170, 60});
  AddArt("Mark", face, {-46, 3}, {28, 28}, "UI/shop/video_mark")->raycastTarget = false;
  AddLabel("Text", face, {16, 3}, {110, 60}, "观看", 28, kCream);
  return b;
}

GameObject* Card(const std::string& name, GameObject* page, Vec2 pos, Vec2 size) {
  return AddImage(name, page, pos, size, "UI/shop/card")->gameObject();
}

struct Pages {
  GameObject* gold;
  GameObject* boards;
  GameObject* props;
};

// Must run before the other page builders: its two video buttons have to be the first entries of
// BuyBtns, and BuyTitle gets its entries in the same order.
void BuildGoldPage(GameObject* page, ShopScipts* shop) {
  // These amounts feed the labels alone. Changing one here changes what the player reads, not what
  // a video pays.
  const int videoGold[] = {100, 300};
  for (int i = 0; i < 2; ++i) {
    Image* row = AddArt("AdGold" + std::to_string(i + 1), page,
                        {0, 330.0f - 150.0f * static_cast<float>(i)}, {472, 108}, "UI/shop/row");
    GameObject* r = row->gameObject();
    AddImage("Icon", r, {-235, 2}, {100, 100}, i == 0 ? "UI/shop/gold_1" : "UI/shop/gold_2")
        ->raycastTarget = false;
    AddLabel("Amount", r, {-60, 22}, {240, 44}, "金币x" + std::to_string(videoGold[i]), 30, kInk,
             TextAnchor::MiddleLeft);
    shop->BuyTitle.push_back(AddLabel("BuyTitle", r, {-60, -22}, {240, 36}, "", 22,
                                      Color{0.45f, 0.27f, 0.12f, 1}, TextAnchor::MiddleLeft));
    shop->BuyBtns.push_back(VideoButton("P1AddGold" + std::to_string(i + 1), r, {195, 0}));
  }
}

// Lays the four packs out two by two and appends their buttons after the two gold videos, at
// BuyBtns indices 2 to 5. Pack 3 (i = 2), for example, goes to the left column of the lower row,
// at (-140, -285).
void BuildPacks(GameObject* page, ShopScipts* shop) {
  const char* prices[] = {"¥1", "¥6", "¥12", "¥30"};
  // Display text again, like the prices above. The gold credited for a pack is looked up from its
  // button's name (PackGold), so the two must be kept in step.
  const int golds[] = {100, 600, 1200, 3000};
  for (int i = 0; i < 4; ++i) {
    const Vec2 at{i % 2 == 0 ? -140.0f : 140.0f, i < 2 ? -30.0f : -285.0f};
    GameObject* card = Card("Pack" + std::to_string(i + 1), page, at, {260, 248});
    AddImage("Icon", card, {0, 45}, {110, 110}, "UI/shop/gold_" + std::to_string(i + 1))
        ->raycastTarget = false;
    AddLabel("Amount", card, {0, -30}, {240, 40}, "金币x" + std::to_string(golds[i]), 28, kInk);
    plat::Button* b =
        AddButton("P1BuyGold" + std::to_string(i + 1), card, {0, -85}, "UI/shop/btn_price");
    AddLabel("Text", b->gameObject(), {0, 3}, {170, 60}, prices[i], 30, kInk);
    shop->BuyBtns.push_back(b);
  }
}

// One card a row of the boards table, two a row of cards from the page's top; when they are more
// than the page holds, the page scrolls.
void BuildBoardsPage(GameObject* page, ShopScipts* shop, std::vector<plat::Button*>& padButtons) {
  constexpr Vec2 kPage{640, 840};
  constexpr float kRowHeight = 400;
  const std::vector<BoardSkin>& boards = BoardSkins::All();
  // Rounds up, so an odd last board still gets a row: 5 boards give (5 + 1) / 2 = 3 rows.
  const int rows = static_cast<int>(boards.size() + 1) / 2;
  // Two rows need 40 + 800 = 840, exactly the page, so nothing scrolls; three rows need 1240. The
  // max keeps a short table's content as tall as the page, so its cards still start at the top.
  const float height = std::max(kPage.y, 40 + kRowHeight * static_cast<float>(rows));

  GameObject* view = Node("Boards", page, {}, kPage);
  GameObject* viewport = Node("Viewport", view);
  Stretch(viewport);
  viewport->AddComponent<plat::RectMask2D>();
  viewport->AddComponent<Image>()->color = Color{1, 1, 1, 0};  // a drag starts anywhere on it
  GameObject* content = Node("Content", viewport, {}, {0, height});
  // Anchored to the viewport's top edge across its full width, which is why the node's own width
  // is 0. With the pivot at the top as well, extra height grows downwards and the first row is
  // what shows at first.
  content->transform()->SetAnchors({0, 1}, {1, 1});
  content->transform()->SetPivot({0.5f, 1});
  plat::ScrollRect* scroll = view->AddComponent<plat::ScrollRect>();
  scroll->content = content->transform();
  scroll->viewport = viewport->transform();
  scroll->horizontal = false;
  // Clamped stops the content at its ends, so a page that just fits stays put when dragged.
  scroll->movementType = plat::ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = kRowHeight / plat::ScrollRect::kWheelStep;  // a row a wheel step

  for (size_t i = 0; i < boards.size(); ++i) {
    const BoardSkin& board = boards[i];
    const float x = i % 2 == 0 ? -145.0f : 145.0f;
    // Measured from the content's centre, so it depends on the height. With 840 the rows sit at
    // 195 and -205; with 1240 they sit at 395, -5 and -405. In both cases the first card's top
    // edge is 30 below the content's top.
    const float y = height / 2 - 225 - kRowHeight * static_cast<float>(i / 2);
    GameObject* panel = Card("Pad" + std::to_string(i + 1), content, {x, y}, {280, 390});
    // 0 the caption, 1 the board's picture (its sprite names the board), 2 the button.
    AddLabel("Name", panel, {0, 152}, {260, 40}, board.caption, 28, kInk);
    AddImage("Picture", panel, {0, 22}, {200, 222}, board.sprite);
    // Collected apart from BuyBtns because the prop buttons, built later, must come before the
    // boards there.
    padButtons.push_back(PriceButton(BoardButtonName(static_cast<int>(i)), panel, {0, -140},
                                     std::to_string(board.price)));
    // Pushed in table order, so an index into BuyPanl2Obj is also the board's row in the table.
    shop->BuyPanl2Obj.push_back(panel);
  }
}

void BuildPropsPage(GameObject* page, ShopScipts* shop) {
  struct Prop {
    const char* card;
    const char* button;
    const char* icon;
    const char* caption;
    const char* note;
    bool video;
  };
  // Row order matters: it sets the BuyBtns indices (6 to 9) and the positions of the cards. The
  // two videos must stay last, as the 9th and 10th buttons.
  const Prop props[] = {
      {"BuyHuiqi", "P3Btn1", "UI/icon_huiqi", "悔棋x1", "退回一步棋", false},
      {"BuyTips", "P3Btn2", "UI/icon_tips", "提示x1", "电脑指点一步", false},
      {"AdHuiqi", "P3Btn3", "UI/icon_huiqi", "悔棋x1", "看视频获取", true},
      {"AdTips", "P3Btn4", "UI/icon_tips", "提示x1", "看视频获取", true},
  };
  for (int i = 0; i < 4; ++i) {
    const Prop& p = props[i];
    const Vec2 at{i % 2 == 0 ? -145.0f : 145.0f, i < 2 ? 195.0f : -205.0f};
    GameObject* card = Card(p.card, page, at, {280, 390});
    AddLabel("Name", card, {0, 152}, {260, 40}, p.caption, 30, kInk);
    AddImage("Icon", card, {0, 50}, {120, 120}, p.icon)->raycastTarget = false;
    AddLabel("Note", card, {0, -50}, {260, 36}, p.note, 24, Color{0.45f, 0.27f, 0.12f, 1});
    // "200" is fixed text on the button, not read from a price field, so a change of price has to
    // be made here too.
    shop->BuyBtns.push_back(p.video ? VideoButton(p.button, card, {0, -140})
                                    : PriceButton(p.button, card, {0, -140}, "200"));
    // Tied to the row order above: rows 2 and 3 are the video cards. The fields hold the whole
    // card, not its button.
    if (i == 2) shop->AdhuiBtn = card;
    if (i == 3) shop->AdTipsBtn = card;
  }
}

void BuildTipsDialog(GameObject* root, ShopScipts* shop) {
  // No shade: the shop's buttons stay within reach while the question is open (a later press
  // replaces the pending purchase).
  GameObject* panel = Node("TipsPanel", root);
  // The panel spans the shop but carries no picture of its own; just the dialog inside it is
  // drawn.
  Stretch(panel);
  Image* dialog = AddArt("Dialog", panel, {0, 40}, {472, 312}, "UI/dialog_bg");
  GameObject* d = dialog->gameObject();
  Text* message = AddLabel("Textstr", d, {0, 50}, {540, 200}, "", 32, kInk);
  GameObject* sure = AddTextButton("BtnSure", d, {-140, -120}, {166, 66}, "UI/btn_red", "确定");
  GameObject* cancel = AddTextButton("BtnCancel", d, {140, -120}, {166, 66}, "UI/btn_gray", "取消");
  Image* close = AddArt("BtnColse", d, {290, 185}, {52, 52}, "UI/btn_close");
  Tips* tips = panel->AddComponent<Tips>();
  tips->Textstr = message;
  tips->BtnSure = sure;
  tips->BtnCancel = cancel;
  tips->BtnColse = close->gameObject();
  // Relies on AddTextButton making the label the button's first child; a change to that maker
  // would break this line.
  tips->SureText = sure->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
  tips->IsShop = true;
  // Hidden after its fields are wired. TipsPrefab therefore refers to a dialog already inside the
  // panel, waiting to be shown.
  panel->SetActive(false);
  shop->TipsPrefab = panel;
}

void BuildShopPanel(GameObject* root) {
  Stretch(root);
  AddShade(root, 0.5f);
  ShopScipts* shop = root->AddComponent<ShopScipts>();
  Image* frame = AddArt("Frame", root, {0, -10}, {512, 832}, "UI/shop/shop_panel");
  GameObject* f = frame->gameObject();
  AddLabel("Caption", f, {0, 492}, {400, 56}, "商城", 40, kInk);
  shop->Purse = AddLabel("Purse", f, {0, 440}, {600, 36}, "", 24, kInk);
  shop->CloseBtn = AddArt("BtnColse", f, {300, 505}, {52, 52}, "UI/btn_close")->gameObject();

  GameObject* tabs = Node("TopUi_Toggle", f, {0, 378}, {660, 90});
  for (int i = 0; i < 3; ++i) {
    // The tabs stand at x = -212, 0 and 212. The number in the name is the page the tab stands
    // for, and SelectMapBtns is filled in the same order.
    Image* off =
        AddArt("Toggle1 (" + std::to_string(i) + ")", tabs,
               {-212.0f + 212.0f * static_cast<float>(i), 0}, {156, 62}, "UI/shop/tab_off");
    // Added before the label, which has to be child 1 of the tab. As the toggle's graphic it
    // covers the unselected picture while the tab is on.
    Image* on = AddArt("Checkmark", off->gameObject(), {}, {156, 62}, "UI/shop/tab_on");
    on->raycastTarget = false;
    AddLabel("Text", off->gameObject(), {0, 3}, Vec2{156, 62} * kArt, "", 30, kCream);
    plat::Toggle* toggle = off->gameObject()->AddComponent<plat::Toggle>();
    toggle->graphic = on;
    shop->SelectMapBtns.push_back(off->gameObject());
  }
  shop->TopUi_Toggle = tabs;

  GameObject* viewport = Node("Pages", f, {0, -70}, {640, 840});
  // Clips to the 640-wide view. Pages are 750 apart, so the neighbours are fully out of sight at
  // rest: with MapParent at -750 the gold page's right edge is at -430, left of the view's edge at
  // -320.
  viewport->AddComponent<plat::RectMask2D>();
  GameObject* parent = Node("MapParent", viewport, {}, {640, 840});
  shop->MapParentTrans = parent;
  Pages pages{Node("GoldPage", parent, {0, 0}, {640, 840}),
              Node("BoardPage", parent, {750, 0}, {640, 840}),
              Node("PropPage", parent, {1500, 0}, {640, 840})};

  // BuyBtns in the dispatch's order: the two gold videos, the four packs, the two bought
  // props, the two prop videos (9th and 10th), then the boards.
  BuildGoldPage(pages.gold, shop);
  BuildPacks(pages.gold, shop);
  std::vector<plat::Button*> padButtons;
  BuildBoardsPage(pages.boards, shop, padButtons);
  BuildPropsPage(pages.props, shop);
  // Boards go last, from index 10 on, so adding rows to the table never shifts the indices of the
  // gold and prop buttons.
  for (plat::Button* b : padButtons) shop->BuyBtns.push_back(b);

  BuildTipsDialog(root, shop);
}

// Builds the preview from three children in a fixed order. The frame, board and close mark ignore
// raycasts, so a tap on them reaches the shade and one handler is enough.
void BuildShowBigPanl(GameObject* root) {
  Stretch(root);
  // 0: the shade that closes the preview wherever it is tapped, with the frame drawn on it.
  Image* shade = AddImage("BigPanlBtn", root, {}, {}, "UI/white", Color{0, 0, 0, 0.6f});
  Stretch(shade->gameObject());
  AddImage("Frame", shade->gameObject(), {0, 20}, {700, 772}, "UI/shop/preview_frame")
      ->raycastTarget = false;
  // 1: the board, as wide as the screen allows.
  AddImage("BigImage", root, {0, 20}, {624, 691}, "pad1")->raycastTarget = false;
  // 2: the close mark.
  AddArt("CloseMark", root, {318, 385}, {52, 52}, "UI/btn_close")->raycastTarget = false;
  root->AddComponent<ShowBigPanl>();
}

// The table opens the shop by its template's name and finds it by its object's name.
static_assert(std::string_view(kTemplateShopPanel) == GoldScripts::kShopTemplate);
// Stops the build if the template's path no longer ends in the object name the table searches for.
static_assert(std::string_view(kTemplateShopPanel).ends_with(GoldScripts::kShopObject));

}  // namespace

void RegisterShopTemplates() {
  auto add = [](const char* path, plat::TemplateBuilder builder) {
    // The check keeps the first registration, so calling this again changes nothing. The builder
    // is handed over here, not run.
    if (!plat::Templates::IsRegistered(path)) plat::Templates::Register(path, std::move(builder));
  };
  add(kTemplateShopPanel, BuildShopPanel);
  add(kTemplateShowBigPanl, BuildShowBigPanl);
}

}  // namespace menus

// ---- ShowBigPanl ----

void ShowBigPanl::Start() {
  // Looked up by name, so renaming the shade in the template would leave the preview with no way
  // to close by tapping.
  plat::Transform* button = transform()->Find("BigPanlBtn");
  if (!button) return;
  // Capturing this is tied to the object's life: the listener sits on a child of the preview and
  // goes when CloseFun destroys it.
  plat::EventTriggerListener::Get(button->gameObject())->onClick = [this](plat::GameObject*) {
    CloseFun();
  };
}

// Destroys the whole preview object, children included, rather than hiding it, so each opening
// needs a new instance.
void ShowBigPanl::CloseFun() {
  plat::Destroy(gameObject());
}
