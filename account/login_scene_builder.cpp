/*
 * Builds the login scene as a tree of objects and hands the parts the controller needs to a Login
 * component through its public fields. RegisterLoginScene only stores BuildLoginScene under the
 * scene's name; the tree is made when the scene manager calls it. The builder makes the lasting
 * managers first, then the camera, Login, the canvas and a stage that refits itself to the screen,
 * and helper functions fill the stage with the loading, agreement and notice parts. The Login
 * pointer is the one thing these steps share, so it has to exist before any widget is made.
 */
#include "account/login_scene_builder.h"

#include <algorithm>
#include <string>

#include "account/dialog_real_name.h"
#include "account/login.h"
#include "bridges/activity.h"
#include "bridges/channel_sdk_manager.h"
#include "data/json_manager.h"
#include "data/localization_manager.h"
#include "data/timer_tools.h"
#include "menus/menu_scene_builder.h"
#include "menus/policy_pages.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"
#include "ui/scene_makers.h"
#include "ui/small_components.h"

namespace account {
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
using scene_makers::AddText;
using scene_makers::AddTextButton;
using scene_makers::kCream;
using scene_makers::kGoldText;
using scene_makers::kInk;
using scene_makers::Node;
using scene_makers::Stretch;
using scene_makers::ToFoot;
using scene_makers::ToTop;

// The notice a channel without its own rating shows.
constexpr const char* kShilingDefaultText =
    "1、本游戏是一款棋类游戏，适用于年满8周岁及以上的用户，建议未成年人在家长监护下使用游戏产品。\n"
    "2、本游戏基于中国象棋玩法设计。主要操作方法即操作下棋进行象棋比赛，根据规则完成对局目标。"
    "游戏设有竞技对抗比赛，鼓励玩家提升和挑战自我。\n"
    "3、游戏中有用户实名认证系统，认证为未成年人无法进行游戏。\n"
    "4、本游戏以中国象棋为主题，需要玩家进行适量思考，有助于提升玩家的逻辑思维能力；能够带给玩家积"
    "极"
    "愉悦的情绪体验，增强玩家的自信心。";

// Both foot captions use this text, harmonyText with a prefix in front, so an edit here changes
// the two together.
constexpr const char* kHealthAdvice =
    "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
    "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。";

// The stage the login scene lays out on: the 720 x 1280 canvas of the other scenes, scaled to
// fit inside the login canvas (which counts screen pixels once Login has started) and grown
// along the longer side, so a tall phone gets a taller stage and a four-by-three screen a wider
// one. It fits itself before each frame's layout, from the screen and the canvas scaler as they
// are then, so no frame is drawn with a stale fit.
class LoginStage : public plat::Component {
 public:
  // Gives the stage a fit as it wakes; LateUpdate then repeats the test, which costs little while
  // nothing has changed.
  void Awake() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  // Works in canvas units: the screen divided by the scaler's factor gives the room, and the
  // tighter of the two ratios gives the stage's scale. A room of 1080 x 2400 gives min(1.5, 1.875)
  // = 1.5 and a stage of 720 x 1600; a room of 1536 x 2048 gives 1.6 and 960 x 1280. Neither side
  // falls below the 720 x 1280 design size, so the fixed positions keep their space.
  void Fit() {
    const Vec2 screen{static_cast<float>(plat::Screen::width()),
                      static_cast<float>(plat::Screen::height())};
    // Looks up through the parents, so the stage has to stay below the canvas that carries the
    // scaler. With no scaler found, one canvas unit counts as one pixel.
    const auto* scaler = GetComponentInParent<plat::CanvasScaler>();
    float k = scaler ? scaler->ScaleFor(screen) : 1;
    // Written as a negated test so that a NaN factor also falls back to 1, as zero and negative
    // ones do; the divisions below need a positive number.
    if (!(k > 0)) k = 1;
    const Vec2 room{screen.x / k, screen.y / k};
    // An empty room keeps the last fit and avoids a scale of zero, by which the size would then be
    // divided. An unchanged room returns early and leaves the transform alone.
    if (room.x <= 0 || room.y <= 0 || (room.x == seen_.x && room.y == seen_.y)) return;
    seen_ = room;
    const float s = std::min(room.x / 720.0f, room.y / 1280.0f);
    transform()->SetLocalScale({s, s, 1});
    // Dividing by the scale undoes it, so the scaled stage covers exactly the room: 720 x 1600 at
    // 1.5 is 1080 x 2400 again.
    transform()->SetSizeDelta({room.x / s, room.y / s});
  }
  // The room of the last fit. Zero is a size Fit refuses, so the first usable room always counts
  // as new.
  Vec2 seen_{0, 0};
};

// A line of text that opens a page when tapped.
GameObject* AddLink(const std::string& name, GameObject* parent, Vec2 pos, const std::string& text,
                    int size, Color color) {
  Text* t = AddText(name, parent, pos, {220, 44}, text, size, color);
  t->raycastTarget = true;  // texts take no taps unless asked to
  return t->gameObject();
}

void BuildKeptManagers() {
  menus::KeepManagers();
  // The channel manager: made here, started only once the player lets the chain run. Kept by
  // DontDestroy as it wakes (an object moved out of a scene while the scene is being built
  // would never wake).
  if (!SDK::ChannelSDKManager::Instance) {
    GameObject* channel = GameObject::Create(std::string(SDK::kChannelManagerObjectName));
    channel->AddComponent<DontDestroy>();
    channel->AddComponent<SDK::ChannelSDKManager>();
  }
}

void BuildAgreementPanel(GameObject* stage, Login* login) {
  GameObject* panel = Node("UserAgreementPanel", stage);
  Stretch(panel);
  AddShade(panel, 0.55f);
  Image* frame = AddArt("Frame", panel, {0, 20}, {460, 560}, "UI/menu/gg_panel");
  GameObject* f = frame->gameObject();
  // TextLanuage is filled by position: 0 is the title, 1 the body, 2 the link line, 3 the refuse
  // caption and 4 the agree caption. Keep these slots when parts are moved.
  login->TextLanuage[0] =
      AddLabel("Title", f, {0, 300}, {540, 60}, "游戏服务协议和隐私政策", 36, kInk);
  login->TextLanuage[1] = AddLabel(
      "Body", f, {0, 110}, {520, 260},
      "感谢您使用本游戏，您使用本游戏应当阅读并同意游戏平台服务协议和隐私保护政策；如果您拒绝，"
      "将无法进入游戏。",
      28, kInk, TextAnchor::UpperLeft);
  login->TextLanuage[2] =
      AddLabel("LinkLine", f, {0, -60}, {540, 44}, "点击查看 服务协议 和 隐私政策", 26, kInk);
  login->UserBtn =
      AddLink("User", f, {-120, -115}, "《服务协议》", 26, Color{0.62f, 0.12f, 0.08f, 1});
  login->PrivacyBtn =
      AddLink("Privacy", f, {120, -115}, "《隐私政策》", 26, Color{0.62f, 0.12f, 0.08f, 1});

  Image* box = AddArt("Toggle", f, {-170, -185}, {40, 40}, "UI/login/tick_box");
  Image* tick = AddArt("Checkmark", box->gameObject(), {}, {40, 40}, "UI/check");
  // The tick covers the whole box, so it must let taps through to the box, which carries the
  // toggle.
  tick->raycastTarget = false;
  plat::Toggle* toggle = box->gameObject()->AddComponent<plat::Toggle>();
  toggle->graphic = tick;
  login->AgreeToggle = toggle;
  AddLabel("Label", f, {20, -185}, {320, 44}, "我已阅读并同意", 26, kInk, TextAnchor::MiddleLeft);

  GameObject* refuse = AddTextButton("Refused", f, {-140, -290}, {166, 66}, "UI/btn_gray", "拒绝");
  GameObject* agree = AddTextButton("Agree", f, {140, -290}, {166, 66}, "UI/btn_red", "同意");
  // Relies on AddTextButton naming its caption child "Text"; the result is used without a test, so
  // a rename there has to be followed here.
  login->TextLanuage[3] = refuse->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  login->TextLanuage[4] = agree->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  login->RefusedBtn = refuse;
  login->AgreeBtn = agree;
  login->UserAgreementPanel = panel;
  // Nothing in the game shows the agreement: the first start hides it, so it starts hidden.
  panel->SetActive(false);
}

void BuildShilingPanel(GameObject* stage, Login* login) {
  GameObject* panel = Node("ShiLingPanel", stage);
  Stretch(panel);
  AddShade(panel, 0.55f);
  Image* frame = AddArt("Frame", panel, {0, 20}, {480, 660}, "UI/login/shiling_panel");
  GameObject* f = frame->gameObject();
  AddLabel("Caption", f, {0, 375}, {500, 60}, "适龄提示", 40, kInk);
  login->shilingImage = AddArt("shilingImage", f, {0, 245}, {96, 120}, kShilingDefaultSprite);
  login->shilingImage->raycastTarget = false;
  login->shilingText = AddLabel("shilingText", f, {0, -70}, {580, 470}, kShilingDefaultText, 23,
                                kInk, TextAnchor::UpperLeft);
  login->shilingPanelBtnSure =
      AddTextButton("shilingPanelBtnSure", f, {0, -365}, {166, 66}, "UI/btn_red", "确定");
  // Only the path of the other picture is handed over; the image above starts with the default
  // one.
  login->shiling16 = kShiling16Sprite;
  login->ShiLingPanel = panel;
  panel->SetActive(false);
}

void BuildLoading(GameObject* stage, Login* login) {
  GameObject* backdrop = Node("LoadingBackground", stage);
  Stretch(backdrop);
  // This shade takes no taps itself, so it dims the scene without blocking what lies beneath.
  AddShade(backdrop, 0.35f)->raycastTarget = false;
  AddLabel("Text", backdrop, {0, -300}, {600, 50}, "正在登录，请稍候…", 30, kCream);
  login->LoadingBackground = backdrop;

  GameObject* bar = Node("LoadingBar", stage, {0, 250}, {720, 120});
  ToFoot(bar);
  Image* back = AddArt("Back", bar, {0, 10}, {440, 28}, "UI/login/load_bar_bg");
  back->raycastTarget = false;
  Image* fill = AddArt("m_LoadImg", back->gameObject(), {}, {440, 28}, "UI/login/load_bar_fill");
  // Progress is shown by uncovering the picture, not by resizing it: a fillAmount of 0.25 shows
  // 110 of the 440 units. It starts at 0, in step with the "0/100" counter.
  fill->type = Image::Type::Filled;
  fill->fillMethod = plat::FillMethod::Horizontal;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  login->m_LoadImg = fill;
  login->Loandnum = AddLabel("Loandnum", bar, {0, -35}, {300, 40}, "0/100", 26, kGoldText);
  login->LoadingBar = bar;
  bar->SetActive(false);
}

void BuildLoginScene(plat::Scene&) {
  BuildKeptManagers();

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<plat::Camera>()->backgroundColor = Color{0.16f, 0.11f, 0.08f, 1};

  // The controller comes before the widgets, so its fields fill up step by step and are complete
  // only when this function returns.
  Login* login = GameObject::Create("Login")->AddComponent<Login>();

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<plat::Canvas>()->renderMode = plat::Canvas::RenderMode::ScreenSpaceOverlay;
  plat::CanvasScaler* scaler = canvas->AddComponent<plat::CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 0;
  // Login can change the scaling through this pointer; LoginStage asks the same component on every
  // fit and so follows the change.
  login->CanvasScaler = scaler;

  Image* background = AddImage("BackGround", canvas, {}, {}, "UI/login/login_bg");
  Stretch(background->gameObject());
  background->raycastTarget = false;
  Image* tallBackground = AddImage("BackGround_X", canvas, {}, {}, "UI/login/login_bg_x");
  Stretch(tallBackground->gameObject());
  tallBackground->raycastTarget = false;
  // Both backgrounds fill the canvas, so they are alternatives: the normal one starts visible, and
  // Login holds both objects to switch them.
  tallBackground->gameObject()->SetActive(false);
  login->BackGround = background->gameObject();
  login->BackGround_X = tallBackground->gameObject();

  GameObject* stage = Node("Stage", canvas, {}, {720, 1280});
  // The size given above is only a start; the first fit replaces it.
  stage->AddComponent<LoginStage>();

  Image* logo = AddArt("Logo", stage, {0, -220}, {360, 110}, "UI/menu/logo");
  // The stage's height varies with the screen, so the logo is tied to the top edge to keep its
  // distance from it.
  ToTop(logo->gameObject());
  logo->raycastTarget = false;
  Image* shiling = AddArt("shiling", stage, {-290, -80}, {72, 88}, "UI/login/shiling_btn");
  ToTop(shiling->gameObject());
  login->ShiLingBtn = shiling->gameObject();

  GameObject* account =
      AddTextButton("AccountBtn", stage, {0, -250}, {246, 78}, "UI/btn_big_red", "账号登录", 34);
  account->SetActive(false);
  login->AcountBtn = account;
  Image* qq = AddArt("QQ", stage, {-130, -380}, {64, 64}, "UI/login/btn_qq");
  Image* wx = AddArt("WX", stage, {130, -380}, {64, 64}, "UI/login/btn_wx");
  qq->gameObject()->SetActive(false);
  wx->gameObject()->SetActive(false);
  login->Login_QQ_Btn = qq->gameObject();
  login->Login_WX_Btn = wx->gameObject();

  const Color link{1.0f, 0.84f, 0.47f, 1};
  GameObject* links = Node("Links", stage, {0, 150}, {720, 50});
  ToFoot(links);
  // The link boxes are 220 wide, so centres at -110 and 110 make them meet in the middle without
  // overlapping.
  login->YYB_UserBtn = AddLink("YYB_UserBtn", links, {-110, 0}, "《用户协议》", 24, link);
  login->YYB_PrivacyBtn = AddLink("YYB_PrivacyBtn", links, {110, 0}, "《隐私政策》", 24, link);

  // With positions taken as centres above the foot, the strips stack without overlap: captions 30
  // to 120, links 125 to 175, loading bar 190 to 310.
  GameObject* captions = Node("Captions", stage, {0, 75}, {720, 90});
  ToFoot(captions);
  login->otherText =
      AddLabel("otherText", captions, {}, {700, 90}, kHealthAdvice, 20, kCream)->gameObject();
  // Shares its box with otherText, so the two are alternatives, and Login gets both objects to
  // switch them.
  login->harmonyText = AddLabel("harmonyText", captions, {}, {700, 90},
                                "鸿蒙版 · " + std::string(kHealthAdvice), 20, kCream)
                           ->gameObject();

  // The overlays follow the buttons and links, and the tip parent comes last. Sibling order
  // decides what lies on top, so keep it when adding parts.
  BuildLoading(stage, login);
  BuildAgreementPanel(stage, login);
  BuildShilingPanel(stage, login);

  GameObject* compliance = Node("ComplianceNode", stage);
  Stretch(compliance);
  // Switched off before the dialog is built, so the dialog's parts are added under an inactive
  // parent.
  compliance->SetActive(false);
  BuildDialogRealName(compliance);
  login->ComplianceNode = compliance;

  login->GameTipObj = Node("GameTipObj", stage, {0, -200}, {720, 200});

  login->userUrl = menus::ShippedPageUrl(menus::kServicesPage);
  login->privacyUrl = menus::ShippedPageUrl(menus::kPrivacyPage);
}

}  // namespace

void RegisterLoginScene() {
  menus::RegisterMenuScene();
  // The test lets this function be called again without registering the name twice.
  if (!plat::SceneManager::IsRegistered(kLoginSceneName))
    plat::SceneManager::Register(kLoginSceneName, BuildLoginScene);
}

}  // namespace account
