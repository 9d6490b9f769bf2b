// The settings panel's two templates, on the 720 x 1280 canvas (the art is drawn for 540):
//
//   prefabs/Setting/Setting     (Setting) Shade, Frame, PublicPanelObj (the reward tips)
//     Frame        Caption, CloseBtn, HeadSprite (its HeadFrame), Name (playername), Dan,
//                  Stats (the eight statistics with their captions), RewardCaption, RewardBg,
//                  RewardScroll (a sideways scroll view: the bar reultVaule with its fill
//                  m_LevelRewardSliderFillImg, then GameObjectContent), MusicCaption,
//                  EffectCaption, LEVELU_Toggle ("Toggle1 (0)", "Toggle1 (1)"), Privacy, Server,
//                  CustomerObj
//   prefabs/Setting/rewarditem  one cell of the strip: RewardObj (Text, Level, reward,
//                  rewardedImage, rewared) and RewardPos (Levelpos), the marker on the bar
#include "menus/setting.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "ui/scene_makers.h"

namespace menus {
namespace {

using namespace scene_makers;

constexpr Color kDanRed{0.62f, 0.12f, 0.08f, 1};
constexpr Color kMuted{0.42f, 0.28f, 0.16f, 1};

// A switch: the "off" picture with the "on" picture over it while on.
void AddSwitch(const std::string& name, GameObject* parent, Vec2 pos) {
  Image* off = AddArt(name, parent, pos, {100, 34}, "UI/setting/switch_off");
  Image* on = AddArt("Checkmark", off->gameObject(), {}, {100, 34}, "UI/setting/switch_on");
  on->raycastTarget = false;
  off->gameObject()->AddComponent<plat::Toggle>()->graphic = on;
}

// Two statistics a row, each a caption and its value; the values go to textsRate in the
// order of `slots`.
void BuildStats(GameObject* frame, Setting* setting) {
  AddArt("StatsBg", frame, {0, 140}, {440, 152}, "UI/setting/stats_bg")->raycastTarget = false;
  struct Cell {
    const char* caption;
    int slot;
  };
  const Cell cells[4][2] = {
      {{"匹配对局", 0}, {"匹配胜率", 2}},
      {{"排位对局", 1}, {"排位胜率", 3}},
      {{"人机对局", 4}, {"人机胜率", 6}},
      {{"当前段位", 5}, {nullptr, -1}},
  };
  setting->textsRate.assign(8, nullptr);
  for (int row = 0; row < 4; ++row) {
    const float y = 212 - 48.0f * static_cast<float>(row);
    for (int col = 0; col < 2; ++col) {
      const Cell& c = cells[row][col];
      if (!c.caption) continue;
      const float x = col == 0 ? -215.0f : 65.0f;
      AddLabel(std::string("Caption") + std::to_string(c.slot), frame, {x, y}, {130, 40}, c.caption,
               24, kMuted, TextAnchor::MiddleLeft);
      setting->textsRate[static_cast<size_t>(c.slot)] =
          AddLabel("Rate" + std::to_string(c.slot), frame, {x + 130, y}, {110, 40}, "", 26, kInk,
                   TextAnchor::MiddleLeft);
    }
  }
}

// The strip: a sideways scroll view whose viewport hangs from its top-left corner, so the
// cells' and the bar's places read as they are set.
void BuildStrip(GameObject* frame, Setting* setting) {
  AddLabel("RewardCaption", frame, {0, 8}, {400, 44}, "等级奖励", 30, kInk);
  AddArt("RewardBg", frame, {0, -118}, {440, 168}, "UI/setting/strip_bg")->raycastTarget = false;
  GameObject* view = Node("RewardScroll", frame, {-285, -17}, {570, 205});
  view->transform()->SetPivot({0, 1});
  view->AddComponent<plat::RectMask2D>();
  view->AddComponent<Image>()->color = Color{1, 1, 1, 0};  // clear, but a drag starts on it

  Image* bar = AddImage("reultVaule", view, {}, {0, Setting::kBarHeight}, "UI/setting/bar_bg");
  bar->transform()->SetAnchors({0, 1}, {0, 1});
  bar->transform()->SetPivot({0, 0.5f});
  bar->raycastTarget = false;
  Image* fill = AddImage("m_LevelRewardSliderFillImg", bar->gameObject(), {},
                         {0, Setting::kBarHeight}, "UI/setting/bar_fill");
  fill->type = Image::Type::Filled;
  fill->fillMethod = plat::FillMethod::Horizontal;
  fill->raycastTarget = false;

  GameObject* content = Node("GameObjectContent", view, {}, {0, 150});
  content->transform()->SetAnchors({0, 1}, {0, 1});
  content->transform()->SetPivot({0, 1});

  plat::ScrollRect* scroll = view->AddComponent<plat::ScrollRect>();
  scroll->content = content->transform();
  scroll->viewport = view->transform();
  scroll->vertical = false;
  scroll->scrollSensitivity = 2;  // a wheel step moves half a cell

  setting->GameObjectContent = content;
  setting->contentRectTransform = content->transform();
  setting->reultVaule = bar;
  setting->m_LevelRewardSliderFillImg = fill;
}

void BuildSettingPanel(GameObject* root) {
  Stretch(root);
  AddShade(root, 0.55f);
  Setting* setting = root->AddComponent<Setting>();
  Image* frameImage = AddArt("Frame", root, {0, -50}, {500, 690}, "UI/setting/panel_bg");
  GameObject* frame = frameImage->gameObject();

  AddLabel("Caption", frame, {0, 414}, {400, 60}, "个人中心", 40, kCream);
  setting->CloseBtn = AddArt("CloseBtn", frame, {292, 414}, {52, 52}, "UI/btn_close")->gameObject();

  // The player: head, name line and dan.
  setting->HeadSprite = AddImage("HeadSprite", frame, {-225, 300}, {112, 112}, "Head/1");
  AddImage("HeadFrame", frame, {-225, 300}, {112, 112}, "UI/head_frame")->raycastTarget = false;
  setting->playername =
      AddLabel("Name", frame, {20, 322}, {380, 44}, "", 30, kInk, TextAnchor::MiddleLeft);
  Text* dan = AddLabel("Dan", frame, {20, 276}, {380, 36}, "", 26, kDanRed, TextAnchor::MiddleLeft);
  BuildStats(frame, setting);
  setting->textsRate[7] = dan;

  BuildStrip(frame, setting);

  // The switches and the pages.
  AddLabel("MusicCaption", frame, {-215, -282}, {150, 44}, "背景音乐", 26, kInk);
  AddLabel("EffectCaption", frame, {85, -282}, {150, 44}, "游戏音效", 26, kInk);
  GameObject* toggles = Node("LEVELU_Toggle", frame, {0, -282}, {620, 60});
  AddSwitch("Toggle1 (0)", toggles, {-75, 0});
  AddSwitch("Toggle1 (1)", toggles, {225, 0});
  setting->LEVELU_Toggle = toggles;
  setting->Privacy =
      AddTextButton("Privacy", frame, {-150, -365}, {150, 48}, "UI/btn_wood", "隐私政策", 26);
  setting->Server =
      AddTextButton("Server", frame, {150, -365}, {150, 48}, "UI/btn_wood", "服务协议", 26);
  setting->CustomerObj =
      AddLabel("CustomerObj", frame, {0, -416}, {600, 34}, "如需帮助，请联系客服", 22, kMuted)
          ->gameObject();

  setting->rewaredBGSprite = {"UI/setting/level_dot_off", "UI/setting/level_dot_on"};
  setting->rewaredsSprite = {"UI/setting/icon_hint", "UI/setting/icon_gold",
                             "UI/setting/icon_undo"};
  // Tips over everything of the panel.
  setting->PublicPanelObj = Node("PublicPanelObj", root, {0, -200}, {720, 200});
}

void BuildRewardItem(GameObject* root) {
  // Hung from the content's top-left corner, where the strip counts its places from.
  root->transform()->SetAnchors({0, 1}, {0, 1});
  root->transform()->SetSizeDelta({Setting::kCellStep - 10, 150});
  Image* card = AddImage("RewardObj", root, {0, 2}, {120, 120}, "UI/setting/reward_card");
  GameObject* c = card->gameObject();
  AddImage("reward", c, {0, 8}, {60, 60}, "UI/setting/icon_hint")->raycastTarget = false;
  AddLabel("Text", c, {0, -40}, {110, 30}, "", 24, kGoldText);
  AddLabel("Level", c, {-36, 40}, {36, 24}, "", 17, kCream);
  Image* dim = AddImage("rewardedImage", c, {}, {120, 120}, "UI/setting/card_taken");
  dim->raycastTarget = false;
  dim->gameObject()->SetActive(false);
  Image* stamp = AddImage("rewared", c, {18, -8}, {84, 84}, "UI/setting/stamp_taken");
  stamp->raycastTarget = false;
  stamp->transform()->SetLocalEulerAngles({0, 0, 18});
  stamp->gameObject()->SetActive(false);
  // The marker on the bar, 90 below the cell's middle.
  Image* pos = AddImage("RewardPos", root, {0, -90}, {44, 44}, "UI/setting/level_dot_off");
  AddLabel("Levelpos", pos->gameObject(), {0, 1}, {44, 44}, "", 20, kCream);
}

}  // namespace

void RegisterSettingTemplates() {
  if (!plat::Templates::IsRegistered(Setting::kTemplate))
    plat::Templates::Register(Setting::kTemplate, BuildSettingPanel);
  if (!plat::Templates::IsRegistered(Setting::kRewardItemTemplate))
    plat::Templates::Register(Setting::kRewardItemTemplate, BuildRewardItem);
}

}  // namespace menus
