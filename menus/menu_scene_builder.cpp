/*
 * Builds the menu scene in code and writes the objects GameMenuManager works with into its fields.
 * The order of the calls matters: the home panel comes first because the mode panels are handed
 * its reference, and later children of the canvas lie over earlier ones. Many objects are found
 * again by name or child position, so both are part of the contract with the menu code.
 * RegisterMenuScene makes the scene and its templates known by name, to be built when asked for,
 * while KeepManagers puts the managers that outlive a scene on an object of their own.
 */
#include "menus/menu_scene_builder.h"

#include <string>
#include <string_view>
#include <utility>

#include "data/json_manager.h"
#include "data/localization_manager.h"
#include "data/timer_tools.h"
#include "menus/game_menu_manager.h"
#include "menus/page_view.h"
#include "menus/promo_panels.h"
#include "menus/public_manager_fun.h"
#include "menus/ranking_panel.h"
#include "menus/setting.h"
#include "menus/shop_scipts.h"
#include "modes/can_ju_panel.h"
#include "modes/qipu.h"
#include "modes/review_screen.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "profile/define_data.h"
#include "table/game_scene_builder.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"
#include "table/tips.h"
#include "ui/scene_makers.h"
#include "ui/small_components.h"

namespace menus {
namespace {

using plat::Color;
using plat::GameObject;
using plat::Image;
using plat::Text;
using plat::TextAnchor;
using plat::Vec2;
using scene_makers::AddArt;
using scene_makers::AddImage;
using scene_makers::AddLabel;
using scene_makers::AddShade;
using scene_makers::AddTextButton;
using scene_makers::kArt;
using scene_makers::kCream;
using scene_makers::kGoldText;
using scene_makers::kInk;
using scene_makers::kTop;
using scene_makers::Node;
using scene_makers::Stretch;
using scene_makers::ToFoot;
using scene_makers::ToTop;

constexpr Color kDanRed{0.62f, 0.12f, 0.08f, 1};

// ---- the home panel ----

// The pager's pages: 0 the shop, 1 the game modes, 2 the tasks.
GameObject* BuildPager(GameObject* home, GameMenuManager* menu) {
  GameObject* pager = Node("PageView", home, {0, -40}, {720, 960});
  GameObject* viewport = Node("Viewport", pager);
  Stretch(viewport);
  // Cuts off the neighbouring pages: the content, 2160 wide, is three times the viewport's width.
  viewport->AddComponent<plat::RectMask2D>();
  viewport->AddComponent<Image>()->color = Color{1, 1, 1, 0};  // clear, but a swipe starts on it
  GameObject* content = Node("Content", viewport, {}, {2160, 0});
  // The content hangs from the viewport's left edge, with its pivot on its own left side. Page n
  // is therefore in view at an x of -720 * n, which gives -720 for page 1.
  content->transform()->SetAnchors({0, 0}, {0, 1});
  content->transform()->SetPivot({0, 0.5f});
  // Page 1 shows at the start.
  content->transform()->SetAnchoredPosition({-720, 0});
  const char* pageNames[] = {"ShopPage", "BattlePage", "RewardPage"};
  GameObject* pages[3];
  for (int i = 0; i < 3; ++i) {
    // The centres lie at 360, 1080 and 1800 from the content's left edge. With the content at
    // -720, page 1 comes to 1080 - 720 = 360, the middle of the viewport.
    pages[i] = Node(pageNames[i], content, {360.0f + 720.0f * static_cast<float>(i), 0}, {720, 0});
    pages[i]->transform()->SetAnchors({0, 0}, {0, 1});
  }

  // The buttons of the mode dispatch, each from its row: its name, picture and place.
  for (const GameMenuManager::MenuButton& row : GameMenuManager::Buttons()) {
    if (row.page == GameMenuManager::kNoPage) continue;
    // Keeps the index inside the pages array. A row with a bad page is logged and left out, and
    // the rest of the menu is still built.
    if (row.page < 0 || row.page >= 3) {
      plat::LogError(std::string("MENU: the button ") + row.name + " is on no home page");
      continue;
    }
    GameObject* page = pages[row.page];
    Image* b = AddArt(row.name, page, row.pos, {240, 180}, row.sprite);
    if (row.caption)
      AddLabel("Caption", page, {row.pos.x, row.pos.y - 180}, {600, 50}, row.caption, 28, kCream);
    // Start binds the buttons in this list, so one left out of it would not answer a press.
    menu->MenuBtns.push_back(b->gameObject());
    if (std::string_view(row.name) == "ShopBtn") menu->ShopBtn = b->gameObject();
  }

  plat::ScrollRect* scroll = pager->AddComponent<plat::ScrollRect>();
  scroll->content = content->transform();
  scroll->viewport = viewport->transform();
  scroll->vertical = false;
  scroll->inertia = false;
  scroll->movementType = plat::ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = 0;  // the pages turn by swipes and toggles, not by the wheel
  return pager;
}

// A toggle is two pictures, one over the other: the off picture carries the Toggle, and the on
// picture is the graphic it shows while selected. The on picture takes no taps, so they reach the
// object beneath.
plat::Toggle* PageToggle(const std::string& name, GameObject* parent, Vec2 pos,
                         const std::string& art) {
  Image* off = AddArt(name, parent, pos, {150, 64}, "UI/menu/tab_" + art + "_off");
  Image* on = AddArt("Checkmark", off->gameObject(), {}, {150, 64}, "UI/menu/tab_" + art + "_on");
  on->raycastTarget = false;
  plat::Toggle* toggle = off->gameObject()->AddComponent<plat::Toggle>();
  toggle->graphic = on;
  return toggle;
}

// The toggles enter toggleArray in page order, 0 the shop, 1 the game modes, 2 the tasks, and
// stand at x -220, 0 and 220.
void BuildToggles(GameObject* home, PageView* pager) {
  GameObject* bar = Node("PageToggles", home, {0, 70}, {720, 90});
  ToFoot(bar);
  AddArt("TabBar", bar, {}, {540, 72}, "UI/menu/tab_bar")->raycastTarget = false;
  // Names and art are kept apart because the third toggle's object name and its art file are
  // spelled differently.
  const char* names[] = {"shop", "battle", "rewared"};
  const char* art[] = {"shop", "battle", "reward"};
  for (int i = 0; i < 3; ++i)
    pager->toggleArray.push_back(
        PageToggle(names[i], bar, {-220.0f + 220.0f * static_cast<float>(i), 0}, art[i]));
  bar->AddComponent<GameController>()->pageView = pager;
}

// The map variant of the pager: not shown by this menu (the pages above serve it), kept with its
// map and toggles for the layouts that slide a wide picture instead.
void BuildMapPager(GameObject* home) {
  GameObject* view = Node("MapView", home, {}, {720, 900});
  view->AddComponent<Image>()->color = Color{1, 1, 1, 0};  // a swipe starts anywhere on it
  GameObject* map = Node("HomeMap", view, {0, -50}, {2100, 900});
  AddImage("Map", map, {}, {2100, 900}, "UI/menu/menu_bg")->raycastTarget = false;
  pageviewtwo* pager = view->AddComponent<pageviewtwo>();
  pager->HomeMap = map->transform();
  GameObject* bar = Node("MapToggles", view, {0, -400}, {720, 90});
  const char* names[] = {"shop", "battle", "rewared"};
  const char* art[] = {"shop", "battle", "reward"};
  for (int i = 0; i < 3; ++i)
    pager->toggleArray.push_back(
        PageToggle(names[i], bar, {-220.0f + 220.0f * static_cast<float>(i), 0}, art[i]));
  view->SetActive(false);
}

GameObject* BuildHome(GameObject* canvas, GameMenuManager* menu) {
  GameObject* home = Node("HomePanel", canvas);
  Stretch(home);
  home->AddComponent<HomePanel>();

  // A y written less kTop is paired with a ToTop call on the same object, here and in the top bar.
  // Changing one without the other moves the object.
  Image* logo = AddArt("Logo", home, {0, 470 - kTop}, {300, 92}, "UI/menu/logo");
  ToTop(logo->gameObject());
  // Ten quick taps on the title: the developer switch.
  plat::EventTriggerListener::Get(logo->gameObject())->onClick = [menu](GameObject* go) {
    menu->OpenDebug(go);
  };

  Image* gg = AddArt("ggBtn", home, {300, 470 - kTop}, {64, 64}, "UI/menu/btn_gg");
  ToTop(gg->gameObject());
  menu->ggBtn = gg->gameObject();
  // More games: the button of one channel build, shown only there.
  GameObject* more =
      AddTextButton("Checkoppo_more", home, {300, 390 - kTop}, {90, 44}, "UI/btn_wood", "更多", 22);
  ToTop(more);
  more->SetActive(false);
  menu->Checkoppo_more = more;

  // PageView is added once the scroll view and pages exist, and before BuildToggles, which fills
  // its toggleArray.
  GameObject* pagerObj = BuildPager(home, menu);
  PageView* pager = pagerObj->AddComponent<PageView>();
  BuildToggles(home, pager);
  BuildMapPager(home);
  // The developer's experience button, over the pages.
  GameObject* exp = Node("ButtonExpObj", home, {-290, 150}, {80, 80});
  ToFoot(exp);
  // The button starts off while its holder stays on: showExperienceButton finds the holder by name
  // and turns on its first child.
  AddTextButton("ExpBtn", exp, {}, {90, 44}, "UI/btn_green", "经验", 22)->SetActive(false);

  return home;
}

// ---- the mode panels ----

GameObject* BuildRankingPanel(GameObject* second, GameMenuManager* menu) {
  GameObject* panel = Node("RankingPanel", second);
  Stretch(panel);
  AddShade(panel, 0.35f);
  RankingPanel* ranking = panel->AddComponent<RankingPanel>();
  Image* frame = AddArt("Frame", panel, {0, 20}, {500, 720}, "UI/menu/rank_panel");
  GameObject* f = frame->gameObject();
  AddLabel("Caption", f, {0, 420}, {500, 60}, "排位赛", 42, kInk);
  ranking->CondiTionText = AddLabel("CondiTionText", f, {0, 300}, {500, 56}, "", 40, kDanRed);
  ranking->PlayerScoreText = AddLabel("PlayerScoreText", f, {0, 200}, {500, 80}, "", 64, kInk);
  Image* barBg = AddArt("DanBar", f, {0, 90}, {380, 30}, "UI/menu/dan_bar_bg");
  Image* fill =
      AddArt("m_ScoreSliderFill", barBg->gameObject(), {}, {380, 30}, "UI/menu/dan_bar_fill");
  // A filled image shows part of itself by a fill amount, so the bar can show progress without
  // being resized.
  fill->type = Image::Type::Filled;
  fill->fillMethod = plat::FillMethod::Horizontal;
  fill->raycastTarget = false;
  ranking->m_ScoreSliderFill = fill;
  // The label's size is multiplied by kArt to cover the bar, whose own {380, 30} goes to AddArt
  // unscaled.
  ranking->SliderText =
      AddLabel("SliderText", barBg->gameObject(), {0, 0}, Vec2{380, 30} * kArt, "", 24, kCream);
  ranking->SliderText2 = AddLabel("SliderText2", f, {0, 20}, {560, 44}, "", 28, kInk);
  AddLabel("Note", f, {0, -90}, {600, 100}, "胜局加分，负局扣分\n段位越高，对手越强", 26, kInk);

  ranking->sprites = {"UI/menu/btn_matching_idle", "UI/menu/btn_matching_busy"};
  GameObject* match =
      AddTextButton("RankingBtn", f, {0, -290}, {240, 80}, ranking->sprites[0], "开始匹配", 32);
  // Relies on AddTextButton naming its label child Text; under another name this lookup would find
  // nothing.
  match->transform()->Find("Text")->gameObject()->GetComponent<Text>()->color = kInk;
  AddArt("CloseBtn", f, {310, 450}, {52, 52}, "UI/btn_close");
  AddTextButton("ExplainBtn", f, {-230, 420}, {90, 44}, "UI/btn_wood", "规则", 24);
  ranking->RankPanel = panel;
  // Copied at this moment, so BuildHome's result must already be stored in menu->HomePanel, or the
  // ranked panel would keep a null.
  ranking->HomePanel = menu->HomePanel;
  ranking->rankRuleTemplate = kTemplateRankRule;
  panel->SetActive(false);
  return panel;
}

// ---- the top bar ----

GameObject* BuildTopBar(GameObject* canvas, GameMenuManager* menu) {
  Image* bar = AddArt("TopMenuObj", canvas, {0, 580 - kTop}, {540, 100}, "UI/menu/head_bar");
  GameObject* top = bar->gameObject();
  ToTop(top);
  bar->raycastTarget = false;
  // GameMenuManager searches below this object for BtnHeadImage, name, duan, level, TImage and
  // YImage, so the names here and there must change together.
  GameObject* head = Node("headObj", top, {}, {720, 133});
  AddImage("BtnHeadImage", head, {-300, 0}, {96, 96}, "Head/1");
  AddImage("HeadFrame", head, {-300, 0}, {96, 96}, "UI/head_frame")->raycastTarget = false;
  AddLabel("name", head, {-150, 28}, {190, 34}, "", 26, kCream, TextAnchor::MiddleLeft);
  AddLabel("duan", head, {-150, -2}, {190, 28}, "", 21, kGoldText, TextAnchor::MiddleLeft);
  AddLabel("level", head, {-150, -30}, {190, 26}, "", 18, kCream, TextAnchor::MiddleLeft);
  // Each purse: its icon, the count just right of it (never under it) and what it counts.
  const char* purses[] = {"TImage", "YImage"};
  const char* icons[] = {"UI/menu/copper", "UI/coin"};
  const char* names[] = {"铜钱", "金币"};
  for (int i = 0; i < 2; ++i) {
    GameObject* purse =
        Node(purses[i], head, {60.0f + 150.0f * static_cast<float>(i), 8}, {140, 44});
    // Must be the purse's first child: FirstChildText takes child 0, and with the icon in that
    // place the count would stay empty.
    AddLabel("Text", purse, {26, 0}, {104, 40}, "", 24, kGoldText, TextAnchor::MiddleLeft);
    AddArt("Icon", purse, {-54, 0}, {30, 30}, icons[i])->raycastTarget = false;
    AddLabel("Name", purse, {26, -30}, {104, 22}, names[i], 16, kCream, TextAnchor::MiddleLeft);
  }
  // The 奖 seal takes taps: to the waiting reward, or a word on when the next one comes.
  Image* seal = AddArt("GameScealObj", top, {-290, -110}, {56, 56}, "UI/menu/seal");
  Image* setting = AddArt("SettingBtn", top, {300, 0}, {52, 52}, "UI/menu/btn_set");
  menu->headObj = head;
  menu->GameScealObj = seal->gameObject();
  menu->SettingBtn = setting->gameObject();
  return top;
}

// Built once and hidden; ShowGG and CloseGG only switch the panel on and off.
GameObject* BuildAnnouncement(GameObject* canvas, GameMenuManager* menu) {
  GameObject* panel = Node("GGPanel", canvas);
  Stretch(panel);
  AddShade(panel, 0.5f);
  Image* frame = AddArt("Frame", panel, {0, 20}, {460, 560}, "UI/menu/gg_panel");
  GameObject* f = frame->gameObject();
  AddLabel("Caption", f, {0, 300}, {500, 60}, "公告", 40, kInk);
  AddLabel(
      "Text", f, {0, 20}, {520, 420},
      "欢迎来到中国象棋！\n\n人机对战、双人对战随时开局；\n排位赛赢棋升段，匹配对局与棋友过招。"
      "\n\n残局闯关：五百五十道古谱残局等你破解；\n棋谱欣赏：名家对局逐步回放。",
      26, kInk, TextAnchor::UpperLeft);
  Image* close = AddArt("closeGGBtn", f, {290, 350}, {52, 52}, "UI/btn_close");
  menu->GGPanel = panel;
  menu->closeGGBtn = close->gameObject();
  panel->SetActive(false);
  return panel;
}

// ---- the scene ----

void BuildMenuScene(plat::Scene&) {
  // What the table needs of the menu outlives the scene; the login scene has usually made it.
  KeepManagers();

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<plat::Camera>()->backgroundColor = Color{0.16f, 0.11f, 0.08f, 1};

  GameObject* menuObj = GameObject::Create("GameMenuManager");
  // Made before the interface because the builders below write their objects straight into its
  // fields, and its Start needs them filled.
  GameMenuManager* menu = menuObj->AddComponent<GameMenuManager>();
  menuObj->AddComponent<PublicManagerFun>();

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<plat::Canvas>()->renderMode = plat::Canvas::RenderMode::ScreenSpaceOverlay;
  plat::CanvasScaler* scaler = canvas->AddComponent<plat::CanvasScaler>();
  canvas->AddComponent<CanvasManage>();  // a four-by-three screen matches the height
  // Places and sizes on the canvas are in this 720 by 1280 space. With a match of 0 the scale
  // follows the screen's width, so a taller screen gains height and the pictures keep their
  // proportion to the width.
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 0;
  canvas->transform()->SetSizeDelta({720, 1280});

  Image* background = AddImage("Background", canvas, {}, {}, "UI/menu/menu_bg");
  Stretch(background->gameObject());
  background->raycastTarget = false;

  menu->HomePanel = BuildHome(canvas, menu);

  GameObject* second = Node("SecondPanel", canvas);
  Stretch(second);
  // Must stay the first child made in SecondPanel, since the menu opens the ranked entry as child
  // 0.
  BuildRankingPanel(second, menu);
  // The panel gets the load as a callback, so a puzzle starts through LoadGameScene and shares its
  // guard against a second load.
  menu->CanJuPanel =
      modes::BuildCanJuPanel(second, menu->HomePanel, [menu] { menu->LoadGameScene(); });
  menu->BackMenuPanelBtn =
      menu->CanJuPanel->transform()->FindRecursive("BackMenuPanelBtn")->gameObject();
  GameObject* qipu = Node("QiPu_PanelObj", second);
  Stretch(qipu);
  qipu->SetActive(false);
  modes::BuildRecordBrowser(qipu, menu->HomePanel, [menu] { menu->LoadGameScene(); });
  menu->QiPu_PanelObj = qipu;
  // Off at the start, which is the layout BackShowPanel leaves alone for modes 0 to 2.
  second->SetActive(false);
  menu->SecondPanel = second;

  // Made after SecondPanel, so the bar lies over the mode panels; the shop, announcement, tips and
  // fade follow in rising order.
  menu->TopMenuObj = BuildTopBar(canvas, menu);

  // Only an empty slot of full size: OpenShop loads the shop template into it, and Update takes
  // its first child as the open shop.
  GameObject* shop = Node("ShopPanel", canvas);
  Stretch(shop);
  menu->ShopPanel = shop;
  // Where the shop opens its board preview, over the shop.
  Stretch(Node(kShopNodeName, canvas));
  BuildAnnouncement(canvas, menu);
  GameObject* tips = Node("GameTipObj", canvas, {0, -200}, {720, 200});
  menu->GameTipObj = tips;

  // Black with alpha 0 and not taking taps, so it lies over the whole menu unnoticed until
  // LoadGameScene makes it catch taps and fades it in.
  Image* fade = AddImage("ProGressImg", canvas, {}, {}, "UI/white", Color{0, 0, 0, 0});
  Stretch(fade->gameObject());
  fade->raycastTarget = false;
  menu->ProGressImg = fade;
}

// ---- templates ----

void BuildTipLifeTemplate(GameObject* root) {
  root->transform()->SetSizeDelta(Vec2{400, 100} * kArt);
  Image* frame = AddArt("TipImage", root, {}, {400, 100}, "Effect/tip_frame");
  frame->raycastTarget = false;
  AddLabel("Text", frame->gameObject(), {0, 0}, Vec2{370, 90} * kArt, "", 32, Color::White());
  root->AddComponent<::Tipslife>()->obj = frame->gameObject();
}

void BuildRankRuleTemplate(GameObject* root) {
  Stretch(root);
  AddShade(root, 0.5f);
  Image* frame = AddArt("Frame", root, {0, 20}, {460, 560}, "UI/menu/gg_panel");
  GameObject* f = frame->gameObject();
  AddLabel("Caption", f, {0, 300}, {500, 60}, "排位规则", 40, kInk);
  // The limits in this text are fixed words, not read from the code that counts the score, so a
  // change of the limits there has to be repeated here.
  AddLabel("Text", f, {0, 10}, {540, 460},
           "1. 每局对手为水平相近的棋友。\n2. 胜局加分，负局扣分，和棋不变。\n"
           "3. 积分达到段位上限即升段：\n   业余三级 20、业余二级 50、业余一级 150、\n"
           "   三级棋士 400、二级棋士 800、一级棋士 1800、\n   大师 3000，以上为特级大师。\n"
           "4. 段位越高，每局得失分越多，对手越强。",
           24, kInk, TextAnchor::UpperLeft);
  Image* close = AddArt("CloseBtn", f, {290, 350}, {52, 52}, "UI/btn_close");
  root->AddComponent<rankRule>()->CloseBtn = close->gameObject();
}

// AskQuit makes this under the canvas, where the stretched root lays its shade over the menu and
// the dialog lies over the shade.
void BuildQuitTemplate(GameObject* root) {
  Stretch(root);
  AddShade(root, 0.5f);
  Image* dialog = AddArt("Dialog", root, {0, 40}, {472, 312}, "UI/dialog_bg");
  GameObject* d = dialog->gameObject();
  AddLabel("Textstr", d, {0, 50}, {540, 200}, "确定退出游戏吗？", 32, kInk);
  GameObject* sure = AddTextButton("BtnSure", d, {-140, -120}, {166, 66}, "UI/btn_red", "确定");
  GameObject* cancel = AddTextButton("BtnCancel", d, {140, -120}, {166, 66}, "UI/btn_gray", "取消");
  AddArt("BtnColse", d, {290, 185}, {52, 52}, "UI/btn_close");
  MenuQuitTips* tips = root->AddComponent<MenuQuitTips>();
  tips->BtnSure = sure;
  tips->BtnCancel = cancel;
}

}  // namespace

// Makes only the managers that have no instance yet and puts them on one kept object. With all six
// present a call does nothing, so more than one scene can call it.
void KeepManagers() {
  if (!DefineData::Ins() || !PoolManager::Ins() || !JsonManager::Ins() ||
      !LocalizationManager::Ins() || !TimerTools::Ins() || !SoundManager::Ins()) {
    GameObject* kept = GameObject::Create("KeptManagers");
    kept->AddComponent<DontDestroy>();  // kept from its waking on, with the scene's objects
    // Each manager is tested by itself: if only TimerTools is missing, the new object carries
    // DontDestroy and TimerTools alone.
    if (!DefineData::Ins()) kept->AddComponent<DefineData>();
    if (!PoolManager::Ins()) kept->AddComponent<PoolManager>();
    if (!JsonManager::Ins()) kept->AddComponent<JsonManager>();
    if (!LocalizationManager::Ins()) kept->AddComponent<LocalizationManager>();
    if (!TimerTools::Ins()) kept->AddComponent<TimerTools>();
    // Made by its own factory under the kept object's transform, so it stays as long as its parent
    // does.
    if (!SoundManager::Ins()) SoundManager::CreateInScene(kept->transform());
  }
}

// Has to run before the menu scene is loaded by name or one of these templates is made by path.
void RegisterMenuScene() {
  RegisterGameScene();
  modes::RegisterCanJuTemplates();
  RegisterShopTemplates();
  RegisterSettingTemplates();
  RegisterPromoTemplates();
  review::RegisterReviewScene();  // 复盘 of the result panels and the record browser
  if (!plat::SceneManager::IsRegistered(kMenuSceneName))
    plat::SceneManager::Register(kMenuSceneName, BuildMenuScene);
  auto add = [](const char* path, plat::TemplateBuilder builder) {
    if (!plat::Templates::IsRegistered(path)) plat::Templates::Register(path, std::move(builder));
  };
  // ShowTip makes the first of these, the ranked panel is handed the path of the second, and
  // AskQuit makes the third.
  add(kTemplateTipLife, BuildTipLifeTemplate);
  add(kTemplateRankRule, BuildRankRuleTemplate);
  add(kTemplateQuitTips, BuildQuitTemplate);
}

}  // namespace menus
