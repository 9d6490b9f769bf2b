#include "table/game_scene_builder.h"

#include <initializer_list>
#include <string>

#include "bridges/activity.h"
#include "bridges/channel_sdk_manager.h"
#include "data/json_manager.h"
#include "data/localization_manager.h"
#include "data/timer_tools.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "profile/board_skins.h"
#include "profile/define_data.h"
#include "table/ai_game_menu.h"
#include "table/camrea_controller.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/game_scene_parts.h"
#include "table/gold_scripts.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"
#include "table/tag.h"

namespace {

using namespace game_scene_detail;

// ---- the board ----

// Piece object names and their pictures, in the board controller's map order.
struct PieceKind {
  const char* typeName;
  const char* sprite;
  int count;
  bool red;
};
constexpr PieceKind kPieceKinds[] = {
    {"Image_BlackItem_Ju", "Chess/BlackItem_Ju", 2, false},
    {"Image_BlackItem_Ma", "Chess/BlackItem_Ma", 2, false},
    {"Image_BlackItem_Xiang", "Chess/BlackItem_Xiang", 2, false},
    {"Image_BlackItem_Shi", "Chess/BlackItem_Shi", 2, false},
    {"Image_BlackItem_Shuai", "Chess/BlackItem_Shuai", 1, false},
    {"Image_BlackItem_Pao", "Chess/BlackItem_Pao", 2, false},
    {"Image_BlackItem_Bin", "Chess/BlackItem_Bin", 5, false},
    {"Image_RedItem_Ju", "Chess/RedItem_Ju", 2, true},
    {"Image_RedItem_Ma", "Chess/RedItem_Ma", 2, true},
    {"Image_RedItem_Xiang", "Chess/RedItem_Xiang", 2, true},
    {"Image_RedItem_Shi", "Chess/RedItem_Shi", 2, true},
    {"Image_RedItem_Shuai", "Chess/RedItem_Shuai", 1, true},
    {"Image_RedItem_Pao", "Chess/RedItem_Pao", 2, true},
    {"Image_RedItem_Bin", "Chess/RedItem_Bin", 5, true},
};

// Where the two child images of a piece rest: the shadow a little right and below the face.
constexpr Vec3 kShadowRest{2 * kArt, -3 * kArt, 0};
constexpr Vec3 kFaceRest{0, 0, 0};

Vec2 PointPosition(int x, int y) {
  return {kCell * static_cast<float>(x - 7), kCell * (7.5f - static_cast<float>(y))};
}

struct BoardRefs {
  GameObject* pad = nullptr;
  GameObject* chess = nullptr;
  GameObject* movePos = nullptr;
  GameObject* beginMarker = nullptr;
  GameObject* endMarker = nullptr;
};

BoardRefs BuildBoard(GameObject* canvas) {
  BoardRefs refs;
  Image* padImage = AddImage("Pad", canvas, {0, 0}, Vec2{520, 576} * kArt, "pad1");
  refs.pad = padImage->gameObject();

  // The 90 points: each image is the point's target marker, hidden (clear white) until a
  // selected piece may go there. The marker is drawn under the pieces.
  GameObject* pos = Node("Pos", refs.pad);
  for (int x = DefineData::FILE_LEFT; x <= DefineData::FILE_RIGHT; ++x) {
    for (int y = DefineData::RANK_TOP; y <= DefineData::RANK_BOTTOM; ++y) {
      Image* point =
          AddImage("ImagePos_" + std::to_string(x) + "_" + std::to_string(y), pos,
                   PointPosition(x, y), Vec2{64, 64} * kArt, "Chess/target", Color{1, 1, 1, 0});
      point->raycastTarget = true;
    }
  }

  // The 32 pieces, all hidden until a game draws the board.
  refs.chess = Node("Chess", refs.pad);
  for (const PieceKind& kind : kPieceKinds) {
    for (int i = 1; i <= kind.count; ++i) {
      GameObject* piece =
          Node(kind.typeName + std::to_string(i), refs.chess, {}, Vec2{56, 56} * kArt);
      piece->tag = kind.red ? "red" : "black";
      piece->AddComponent<Tag>();
      Image* shadow =
          AddArt("Shadow", piece, {kShadowRest.x, kShadowRest.y}, {64, 64}, "Chess/shadow");
      shadow->raycastTarget = false;
      Image* face = AddArt("Face", piece, {kFaceRest.x, kFaceRest.y}, {56, 56}, kind.sprite);
      face->raycastTarget = false;
      piece->SetActive(false);
    }
  }

  // Where the last moved piece came from and where it landed, drawn over the pieces.
  Image* from = AddArt("mMoveItemBeginPos_People", refs.pad, {}, {64, 64}, "Chess/last_from");
  from->raycastTarget = false;
  from->gameObject()->SetActive(false);
  Image* to = AddArt("mMoveItemEndPos_People", refs.pad, {}, {64, 64}, "Chess/last_to");
  to->raycastTarget = false;
  to->gameObject()->SetActive(false);
  refs.beginMarker = from->gameObject();
  refs.endMarker = to->gameObject();

  // The resting places of a piece's two images (nothing drawn).
  refs.movePos = Node("MovePosItem", refs.pad);
  Node("ShadowRest", refs.movePos, {kShadowRest.x, kShadowRest.y});
  Node("FaceRest", refs.movePos, {kFaceRest.x, kFaceRest.y});
  return refs;
}

// ---- the bottom menu ----

// A round button of the menu (label drawn in the picture) with its prop count and video mark.
GameObject* MenuButton(const std::string& name, GameObject* menu, float x,
                       const std::string& sprite) {
  Image* button = AddArt(name, menu, {x, 0}, {88, 100}, sprite);
  return button->gameObject();
}

// The count badge and the video mark of the undo and hint buttons.
void PropMarks(GameObject* button, plat::Ref<Text>& count, plat::Ref<GameObject>& video) {
  GameObject* badge = Node(button->name == "huiqi" ? "HuiQi_num" : "TipsNum", button,
                           Vec2{30, 28} * kArt, Vec2{30, 30} * kArt);
  Image* bg = badge->AddComponent<Image>();
  bg->sprite = "UI/badge";
  bg->raycastTarget = false;
  Text* t = badge->AddComponent<Text>();
  t->text = "0";
  t->fontSize = 20;
  t->color = Color::White();
  t->alignment = TextAnchor::MiddleCenter;
  count = t;
  GameObject* mark = Node(button->name == "huiqi" ? "HuiQiVideo" : "TipsQiVideo", button,
                          Vec2{30, 28} * kArt, Vec2{34, 34} * kArt);
  Image* icon = AddArt("adImage", mark, {}, {34, 34}, "UI/video_icon");
  icon->raycastTarget = false;
  mark->SetActive(false);
  video = mark;
}

// ---- the head panels ----

GameObject* HeadPanel(const std::string& name, GameObject* parent, Vec2 pos,
                      const std::string& head, const std::string& picture) {
  Image* panel = AddImage(name, parent, pos, {320, 118}, "UI/head_panel");
  GameObject* go = panel->gameObject();
  AddImage(head, go, {-96, 0}, {86, 86}, picture);
  AddImage("HeadFrame", go, {-96, 0}, {86, 86}, "UI/head_frame")->raycastTarget = false;
  AddText("text_2", go, {52, 20}, {216, 36}, "", 20, kCream);
  AddText("text_1", go, {52, -20}, {216, 36}, "60秒", 22, kGoldText);
  return go;
}

// ---- the level menu ----

GameObject* LevelToggle(const std::string& name, GameObject* parent, Vec2 pos,
                        const std::string& label) {
  Image* bg = AddArt(name, parent, pos, {196, 66}, "UI/toggle_off");
  GameObject* go = bg->gameObject();
  Image* on = AddArt("Checkmark", go, {}, {196, 66}, "UI/toggle_on");
  on->raycastTarget = false;
  AddText("Label", go, {}, Vec2{196, 66} * kArt, label, 28, kInk);
  plat::Toggle* toggle = go->AddComponent<plat::Toggle>();
  toggle->graphic = on;
  return go;
}

GameObject* BuildLevelPanel(GameObject* canvas) {
  GameObject* panel = Node("AILevelPanel", canvas);
  Stretch(panel);
  AddShade(panel, 0.55f);
  Image* frame = AddArt("LevelFrame", panel, {0, 0}, {492, 612}, "UI/level_panel");
  GameObject* f = frame->gameObject();
  AddText("Caption", f, {0, 300}, {500, 60}, "人机对战", 40, kInk);
  AddText("LevelCaption", f, {0, 215}, {500, 40}, "选择难度", 28, kButtonLabel);
  GameObject* levels = Node("LEVELU_Toggle", f, {0, 90}, {600, 220});
  const char* names[] = {"初级", "中级", "高级", "大师"};
  for (int i = 0; i < 4; ++i) {
    float x = (i % 2 == 0) ? -140.0f : 140.0f;
    float y = (i < 2) ? 55.0f : -55.0f;
    LevelToggle("Toggle" + std::to_string(i + 1), levels, {x, y}, names[i]);
  }
  AddText("ColourCaption", f, {0, -60}, {500, 40}, "选择先后", 28, kButtonLabel);
  GameObject* colours = Node("FIRST_Toggle", f, {0, -140}, {600, 110});
  LevelToggle("Toggle1", colours, {-140, 0}, "执红先行");
  LevelToggle("Toggle2", colours, {140, 0}, "执黑后行");
  Image* start = AddArt("OnClickStart", f, {0, -300}, {246, 78}, "UI/btn_big_red");
  AddText("Text", start->gameObject(), {0, 4}, Vec2{246, 78} * kArt, "开始对局", 34, kCream);
  AIGameMenu* menu = panel->AddComponent<AIGameMenu>();
  menu->OnClickStart = start->gameObject();
  menu->LEVELU_Toggle = levels;
  menu->FIRST_Toggle = colours;
  return panel;
}

// ---- the scene, region by region ----

// The camera: its background shows only where nothing is drawn.
void BuildCamera() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  plat::Camera* cam = camera->AddComponent<plat::Camera>();
  cam->backgroundColor = Color{0.16f, 0.11f, 0.08f, 1};
  camera->AddComponent<CamreaController>();
}

// Managers that an earlier scene may already have kept alive.
void BuildManagers() {
  GameObject* managers = GameObject::Create("Managers");
  if (!DefineData::Ins()) managers->AddComponent<DefineData>();
  if (!PoolManager::Ins()) managers->AddComponent<PoolManager>();
  if (!JsonManager::Ins()) managers->AddComponent<JsonManager>();
  if (!LocalizationManager::Ins()) managers->AddComponent<LocalizationManager>();
  if (!TimerTools::Ins()) managers->AddComponent<TimerTools>();
  if (!SoundManager::Ins()) SoundManager::CreateInScene(managers->transform());
  if (!SDK::ChannelSDKManager::Instance)
    GameObject::Create(std::string(SDK::kChannelManagerObjectName))
        ->AddComponent<SDK::ChannelSDKManager>();
}

// The canvas over the whole screen, its background and the interface on it. The interface fits
// the canvas to the screen's shape (GamePadUI::FitToScreen): the whole 720 x 1280 table stays in
// view, and the background and the bars reach every edge.
GameObject* BuildCanvas(GamePadUI*& ui) {
  GameObject* canvasObj = GameObject::Create("Canvas");
  canvasObj->AddComponent<plat::Canvas>()->renderMode =
      plat::Canvas::RenderMode::ScreenSpaceOverlay;
  plat::CanvasScaler* scaler = canvasObj->AddComponent<plat::CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  scaler->screenMatchMode = plat::CanvasScaler::ScreenMatchMode::Expand;
  canvasObj->transform()->SetSizeDelta({720, 1280});

  Image* background = AddImage("Background", canvasObj, {}, {}, "UI/table_bg");
  Stretch(background->gameObject());
  background->raycastTarget = false;

  ui = canvasObj->AddComponent<GamePadUI>();
  ui->CanvasScaler = scaler;
  ui->canvasScaler = scaler;
  return canvasObj;
}

// Held to the top of the screen: the title with the gold count below it, and the back button.
void BuildTitleRow(GameObject* canvas, GamePadUI* ui) {
  Image* titles = AddImage("Titles", canvas, {0, 585 - kTop}, {300, 76}, "UI/title_bg");
  ToTop(titles->gameObject());
  Text* titleText = AddText("Text", titles->gameObject(), {0, 2}, {300, 76}, "", 32, kCream);
  // A tap on the gold opens the shop (GoldScripts): a clear hit area over the coin and count,
  // with a plus that says so.
  Image* gold =
      AddImage("Gold", titles->gameObject(), {0, -82}, {200, 44}, "UI/white", Color{1, 1, 1, 0});
  AddArt("Coin", gold->gameObject(), {-60, 0}, {32, 32}, "UI/coin")->raycastTarget = false;
  Text* goldNum = AddText("GoldNum", gold->gameObject(), {30, 0}, {120, 44}, "0", 26, kGoldText,
                          TextAnchor::MiddleLeft);
  goldNum->raycastTarget = false;
  Image* plus = AddArt("AddGold", gold->gameObject(), {100, 0}, {26, 26}, "UI/badge");
  plus->raycastTarget = false;
  AddText("Text", plus->gameObject(), {0, 1}, Vec2{26, 26} * kArt, "+", 24, Color::White())
      ->raycastTarget = false;
  gold->gameObject()->AddComponent<GoldScripts>();

  // A puzzle's difficulty, left of the plaque (shown by the puzzle mode only).
  GameObject* stars = Node("TitleStars", titles->gameObject(), {-250, 0}, {160, 30});
  for (int i = 0; i < 5; ++i) {
    AddImage("Star" + std::to_string(i + 1), stars, {-64.0f + 32.0f * static_cast<float>(i), 0},
             {28, 28}, "UI/promo/star_off")
        ->raycastTarget = false;
  }
  stars->SetActive(false);

  Image* back = AddArt("BackBtn", canvas, {326, 600 - kTop}, {42, 42}, "UI/btn_close");
  ToTop(back->gameObject());

  ui->Titles = titles->gameObject();
  ui->Titlesstr = titleText;
  ui->TitleStars = stars;
  ui->GoldNum = goldNum;
  ui->BackBtn = back->gameObject();
}

// The opponent's panel held to the top, the player's to the foot (ranked and matched games).
void BuildHeadPanels(GameObject* canvas, GamePadUI* ui) {
  GameObject* heads = Node("HeadPanel", canvas);
  Stretch(heads);
  GameObject* opponent =
      HeadPanel("HeadPanelPlayer2", heads, {138, 500 - kTop}, "payer_2", "Head/computerHead");
  ToTop(opponent);
  GameObject* player =
      HeadPanel("HeadPanelPlayer1", heads, {-172, -460 + kTop}, "payer_1", "Head/1");
  ToFoot(player);
  ui->HeadPanelObj = heads;
  ui->HeadPanelPlayerObj1 = player;
  ui->HeadPanelPlayerObj2 = opponent;
}

// The bottom menu: a shade over the foot of the screen, then the bar and its buttons. Made
// before the board, which is drawn over it where the ranked layout brings the bar up to it.
void BuildBottomMenu(GameObject* canvas, GamePadUI* ui) {
  Image* shade = AddImage("MenuShade", canvas, {0, -560 + kTop}, {720, 180}, "UI/white",
                          Color{0, 0, 0, 0.18f});
  // Across the whole foot, however wide the screen.
  shade->transform()->SetAnchors({0, 0}, {1, 0});
  shade->transform()->SetSizeDelta({0, 180});
  shade->raycastTarget = false;
  // The buttons sit 63 below the menu's own origin so that the places the ranked and the record
  // layouts move the menu to (170 higher; the top of the screen) keep them clear of the board and
  // on the screen.
  GameObject* downMenu = Node("DownMenu", canvas, {0, -500 + kTop}, {720, 170});
  ToFoot(downMenu);
  // The bar's ends are set for the mode and the screen's width (GamePadUI::FitMenuBar).
  Image* menuBg = AddArt("MenuBg", downMenu, {-360, -63}, {540, 124}, "UI/menu_bar");
  menuBg->transform()->SetPivot({0, 0.5f});
  menuBg->raycastTarget = false;
  GameObject* menuPanel = Node("MenuPanel", downMenu, {0, -63}, {720, 140});
  const char* buttonNames[] = {"exit", "huiqi", "tips", "restart", "setting"};
  const char* buttonSprites[] = {"UI/btn_exit", "UI/btn_huiqi", "UI/btn_tips", "UI/btn_restart",
                                 "UI/btn_setting"};
  // Five places 120 apart. The AI and two-player games close the row up to four buttons and
  // the puzzles use all five; the row sits between the two, a little right of the middle with
  // five buttons and a little left with four.
  for (int i = 0; i < 5; ++i) {
    GameObject* b = MenuButton(buttonNames[i], menuPanel, -210.0f + 120.0f * static_cast<float>(i),
                               buttonSprites[i]);
    if (i == 1) PropMarks(b, ui->HuiQi_num, ui->HuiQiVideo);
    if (i == 2) PropMarks(b, ui->TipsNum, ui->TipsQiVideo);
  }
  ui->MenuPanelObj = menuPanel;
  ui->DoUiSettingPanel = downMenu;
  ui->DoUiSettingbg = menuBg->gameObject();
  ui->DoUiSettingObj = shade->gameObject();
  ui->NewUIBtn = kTemplateNewUIBtn;
  ui->PublicSprite = {"UI/btn_renshu"};
}

// The board in the middle, between the title row and the menu, and its skins.
void BuildTable(GameObject* canvas, GamePad* pad, GamePadUI* ui) {
  BoardRefs board = BuildBoard(canvas);
  pad->ChessObj = board.chess;
  pad->MovePosItem = board.movePos;
  pad->mMoveItemBeginPos_People = board.beginMarker;
  pad->mMoveItemEndPos_People = board.endMarker;
  ui->ChessObj = board.chess;
  ui->PadImageObj = board.pad->GetComponent<Image>();
  ui->PadSprites = BoardSkins::Pictures();
  ui->ShowAni = Node("ShowAni", canvas, {0, 0}, {10, 10});

  // The step hint of the puzzles: the piece to move and its point, marked over the pieces, and
  // the button that asks for each step, above the bottom menu at the right.
  const Color teach{0.35f, 0.95f, 0.45f, 1};
  Image* from = AddArt("StepHintFrom", board.pad, {}, {72, 72}, "Chess/select_glow");
  Image* to = AddArt("StepHintTo", board.pad, {}, {72, 72}, "Chess/select_glow");
  for (Image* mark : {from, to}) {
    mark->color = teach;
    mark->raycastTarget = false;
    mark->gameObject()->SetActive(false);
  }
  GameObject* button = AddTextButton("StepHint", canvas, {270, -440 + kTop}, {130, 44},
                                     "UI/btn_green", "分步提示", 24);
  ToFoot(button);
  button->SetActive(false);
  ui->StepHintBtn = button;
  ui->StepHintFrom = from->gameObject();
  ui->StepHintTo = to->gameObject();

  // A puzzle's reply that escapes the mate: its arrow, over the pieces but see-through and deaf
  // to taps, and one line on the river, drawn under the pieces so that none is ever hidden.
  const Color escape{0.85f, 0.15f, 0.12f, 0.8f};
  GameObject* arrow = Node("EscapeArrow", board.pad);
  Image* shaft = AddImage("Shaft", arrow, {}, {1, 1}, "", escape);
  Image* head = AddImage("Head", arrow, {}, {30, 30}, "UI/review/arrow_head", escape);
  shaft->raycastTarget = false;
  head->raycastTarget = false;
  arrow->SetActive(false);
  Image* line =
      AddImage("EscapeLine", board.pad, {0, 0}, {330, 40}, "", Color{0.2f, 0.1f, 0.05f, 0.7f});
  line->raycastTarget = false;
  AddLabel("Text", line->gameObject(), {0, 0}, {330, 40}, "", 26, kCream);
  line->transform()->SetSiblingIndex(board.chess->transform()->GetSiblingIndex());
  line->gameObject()->SetActive(false);
  ui->EscapeArrow = arrow;
  ui->EscapeShaft = shaft;
  ui->EscapeHead = head;
  ui->EscapeLine = line->gameObject();
}

// Record replay: the record's title, the move strip and the three replay buttons.
void BuildReplayControls(GameObject* canvas, GamePadUI* ui) {
  Image* qipuTitle = AddImage("QipuTitle", canvas, {0, 436}, {640, 75}, "UI/record_title_bg");
  AddText("Text", qipuTitle->gameObject(), {0, 2}, {620, 75}, "", 30, kCream);
  qipuTitle->gameObject()->SetActive(false);

  GameObject* qipu = Node("QipuDownlist", canvas, {0, -520 + kTop}, {720, 300});
  ToFoot(qipu);
  Image* strip = AddArt("MoveStrip", qipu, {0, 95}, {540, 60}, "UI/move_strip");
  GameObject* viewport = Node("Viewport", strip->gameObject(), {}, {700, 80});
  viewport->AddComponent<plat::RectMask2D>();
  Image* viewportHit = viewport->AddComponent<Image>();
  viewportHit->color = Color{1, 1, 1, 0};  // clear, but a drag starts on it
  GameObject* content = Node("Down_Content", viewport, {-350, 0}, {0, 70});
  content->transform()->SetPivot({0, 0.5f});
  Image* item = AddArt("Down_item", content, {0, 0}, {110, 50}, "UI/move_item");
  // Held at the strip's left end, so the entries stay put while the strip grows to hold them;
  // the first starts at that end, so the strip's width (entries times their width) holds the
  // last one whole when the strip is scrolled to its end.
  item->transform()->SetAnchors({0, 0.5f}, {0, 0.5f});
  item->transform()->SetAnchoredPosition({110 * kArt / 2, 0});
  AddText("Text", item->gameObject(), {0, 0}, Vec2{110, 50} * kArt, "", 24, kInk);
  item->gameObject()->SetActive(false);
  plat::ScrollRect* scroll = strip->gameObject()->AddComponent<plat::ScrollRect>();
  scroll->content = content->transform();
  scroll->viewport = viewport->transform();
  scroll->vertical = false;
  AddArt("onClickQiPuLastStep", qipu, {-200, -40}, {88, 100}, "UI/btn_prev");
  Image* autoBtn = AddArt("onClickQiPuAuto", qipu, {0, -40}, {88, 100}, "UI/btn_auto");
  AddText("Text", autoBtn->gameObject(), {0, -47}, {117, 32}, "自动", 24, kCream);
  AddArt("onClickQiPuNextStep", qipu, {200, -40}, {88, 100}, "UI/btn_next");
  qipu->SetActive(false);

  ui->QipuTitle = qipuTitle->gameObject();
  ui->QipuDownlistObj = qipu;
  ui->Down_item = item->gameObject();
  ui->Down_Content = content;
}

// Over everything: the parent of the matchmaking and result panels, the shop's node, the log
// button and the fade. The way back stays within reach over the level menu (the result panels
// still cover it).
void BuildOverlays(GameObject* canvas, GamePadUI* ui) {
  ui->BackBtn->transform()->SetAsLastSibling();

  GameObject* publicPanel = Node("PublicPanel", canvas);
  Stretch(publicPanel);
  // The shop from the gold count, and its board preview.
  Stretch(Node(GoldScripts::kShopNode, canvas));

  Text* logBtn = AddText("LogBtn", canvas, {-320, -630 + kTop}, {60, 20}, "日志", 14, kCream);
  ToFoot(logBtn->gameObject());
  logBtn->raycastTarget = true;
  logBtn->gameObject()->SetActive(false);  // a control for the developer's builds

  Image* fade = AddImage("ProGressImg", canvas, {}, {}, "UI/white", Color{0, 0, 0, 0});
  Stretch(fade->gameObject());
  fade->raycastTarget = false;

  ui->PublicPanelObj = publicPanel;
  ui->LogBtn = logBtn->gameObject();
  ui->ProGressImg = fade;
  ui->_AnimtorPrefab = {kTemplateChi,     kTemplateJiangjun,   kTemplateJuesha,
                        kTemplateTipLife, kTemplateJiangjunTw, kTemplateJueshaTw};
  ui->TipsPrefab = kTemplateTips;
  ui->WinOrLossPanelPrefab = kTemplateWinOrLoss;
}

// ---- the scene ----

void BuildGameScene(plat::Scene&) {
  BuildCamera();
  BuildManagers();
  GamePad* pad = GameObject::Create("GamePad")->AddComponent<GamePad>();
  GamePadUI* ui = nullptr;
  GameObject* canvas = BuildCanvas(ui);
  // In drawing order, back to front.
  BuildTitleRow(canvas, ui);
  BuildHeadPanels(canvas, ui);
  BuildBottomMenu(canvas, ui);
  BuildTable(canvas, pad, ui);
  BuildReplayControls(canvas, ui);
  ui->AILevelPanel = BuildLevelPanel(canvas);
  BuildOverlays(canvas, ui);
}

}  // namespace

void RegisterGameScene() {
  if (plat::SceneManager::IsRegistered(kGameSceneName)) return;
  plat::SceneManager::Register(kGameSceneName, BuildGameScene);
  game_scene_detail::RegisterGameTemplates();
}
