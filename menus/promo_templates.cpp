// The templates of the rating prompt and the promotion panels, on the 720 x 1280 canvas (the art
// is drawn for 540):
//
//   prefabs/haoping/Comment         (panel_Comment) Shade, Frame: Caption, Headline (ImageAry[0],
//                                   the lettered "comment" picture), Line, BtnStarObj (star1 …
//                                   star5, then StarTips, which is no star), closebtn (hidden)
//   prefabs/haoping/QKIrate         (QKIrateScipt) Shade, Frame: Caption, IrImage, GotoIrate,
//                                   Close (hidden)
//   prefabs/WxMoreGame/SharedGame   (WXShaedGame) Shade, Frame: Caption, CloseSharedpanelBtn,
//                                   List (a clipped scroll view) with Content: item1 … item12,
//                                   each Badge, Name, Button
//   prefabs/WxMoreGame/SharedGame2  the hint card for adding the game to the player's mini games:
//   prefabs/WxMoreGame/SharedGame3  the same for the desktop; Shade, Card: Caption, Steps, Button
//   prefabs/WxMoreGame/AddDesk      (AddDesk) over the whole canvas, taking no taps itself:
//                                   sharedGameBtn1, sharedGameBtn2, moregame down the right edge,
//                                   the hint marks AddDesk1 and AddDesk2 over the first two
#include <string>

#include "bridges/ad_sdk_harmony.h"
#include "menus/promo_panels.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "table/sound_manager.h"
#include "ui/scene_makers.h"

namespace menus {
namespace {

using namespace scene_makers;

constexpr Color kMuted{0.42f, 0.28f, 0.16f, 1};
constexpr Color kLacquer{0.6f, 0.12f, 0.08f, 1};

void BuildComment(GameObject* root) {
  Stretch(root);
  AddShade(root, 0.55f);
  auto* panel = root->AddComponent<panel_Comment>();
  GameObject* frame =
      AddArt("Frame", root, {0, 40}, {460, 400}, "UI/promo/comment_panel")->gameObject();
  AddLabel("Caption", frame, {0, 195}, {400, 56}, "评价游戏", 34, kCream);
  // The lettered picture is swapped in at its own size; the scale carries it to the canvas.
  Image* headline = AddImage("Headline", frame, {0, 75}, {440, 150}, "AllCountry/to/zh-CN/comment");
  headline->transform()->SetLocalScale({0.95f, 0.95f, 1});
  headline->raycastTarget = false;
  AddLabel("Line", frame, {0, -35}, {560, 44}, "喜欢这盘棋吗？给我们评个分吧", 26, kInk);

  GameObject* stars = Node("BtnStarObj", frame, {0, -125}, {560, 100});
  for (int i = 1; i <= 5; ++i) {
    // Dark until tapped: a tap lights the stars up to the one tapped.
    AddArt("star" + std::to_string(i), stars, {static_cast<float>(i - 3) * 105, 0}, {64, 64},
           panel_Comment::kStarOff);
  }
  AddLabel("StarTips", stars, {0, -70}, {560, 34}, "轻点星星评分", 22, kMuted);

  GameObject* close = AddArt("closebtn", frame, {285, 240}, {52, 52}, "UI/btn_close")->gameObject();
  close->SetActive(false);
  panel->BtnStarObj = stars;
  panel->CloseBtn = close;
  panel->ImageAry = {headline};
}

void BuildIrate(GameObject* root) {
  Stretch(root);
  AddShade(root, 0.55f);
  auto* invite = root->AddComponent<QKIrateScipt>();
  GameObject* frame =
      AddArt("Frame", root, {0, 40}, {460, 420}, "UI/promo/irate_panel")->gameObject();
  AddLabel("Caption", frame, {0, 215}, {400, 56}, "给我们评分", 36, kLacquer);
  Image* picture = AddArt("IrImage", frame, {0, 50}, {380, 150}, "UI/promo/irate_invite");
  picture->raycastTarget = false;
  GameObject* rate =
      AddTextButton("GotoIrate", frame, {0, -150}, {170, 56}, "UI/promo/btn_rate", "去评价");
  GameObject* close = AddArt("Close", frame, {285, 255}, {52, 52}, "UI/btn_close")->gameObject();
  close->SetActive(false);
  invite->Sprites = {"UI/btn_green", "UI/promo/irate_thanks"};
  invite->IrImage = picture;
  invite->Close = close;
  invite->GotoIrate = rate;
}

// The maker's other games, in the order of the identifier list.
constexpr const char* kGameNames[12] = {"楚河汉界", "马踏连营", "炮打翻山", "飞相过河",
                                        "士守九宫", "帅府风云", "小兵过河", "卒子争先",
                                        "将军令",   "象棋残局", "揭棋乱斗", "连环马"};

void BuildSharedGame(GameObject* root) {
  Stretch(root);
  AddShade(root, 0.6f);
  auto* scroller = root->AddComponent<WXShaedGame>();
  GameObject* frame =
      AddArt("Frame", root, {0, 0}, {470, 640}, "UI/promo/more_panel")->gameObject();
  AddLabel("Caption", frame, {0, 385}, {400, 56}, "更多好玩", 38, kLacquer);
  AddArt("CloseSharedpanelBtn", frame, {290, 385}, {52, 52}, "UI/btn_close");

  // A window of 560 on a list that travels ±380 either way: 560 + 760 of rows.
  GameObject* view = Node("List", frame, {0, -25}, {580, 560});
  view->AddComponent<plat::RectMask2D>();
  view->AddComponent<Image>()->color = Color{1, 1, 1, 0};  // clear, but a drag starts on it
  constexpr float kRow = 110;
  GameObject* content = Node("Content", view, {0, 0}, {560, 12 * kRow});
  for (int i = 0; i < 12; ++i) {
    const float y = 6 * kRow - kRow / 2 - static_cast<float>(i) * kRow;
    GameObject* item =
        AddArt("item" + std::to_string(i + 1), content, {0, y}, {400, 78}, "UI/promo/game_row")
            ->gameObject();
    AddArt("Badge", item, {-205, 0}, {60, 60}, "UI/promo/game_" + std::to_string(i + 1))
        ->raycastTarget = false;
    AddLabel("Name", item, {-20, 0}, {260, 50}, kGameNames[i], 28, kInk, TextAnchor::MiddleLeft);
    AddTextButton("Button", item, {190, 0}, {110, 44}, "UI/promo/btn_play", "去玩", 26);
  }
  plat::ScrollRect* scroll = view->AddComponent<plat::ScrollRect>();
  scroll->content = content->transform();
  scroll->viewport = view->transform();
  scroll->horizontal = false;
  scroller->ContentObj = content;
  scroller->scrollRect = scroll;
}

void BuildHintCard(GameObject* root, const char* caption, const char* steps) {
  Stretch(root);
  AddShade(root, 0.6f);
  GameObject* card = AddArt("Card", root, {0, 60}, {420, 300}, "UI/promo/guide_card")->gameObject();
  AddLabel("Caption", card, {0, 145}, {480, 50}, caption, 30, kCream);
  AddLabel("Steps", card, {0, 10}, {500, 150}, steps, 26, kInk);
  AddTextButton("Button", card, {0, -130}, {150, 48}, "UI/btn_wood", "我知道了", 26);
}

void BuildSharedGame2(GameObject* root) {
  BuildHintCard(root, "添加到我的小程序", "点右上角「···」\n选「添加到我的小程序」\n下次一点就来");
}

void BuildSharedGame3(GameObject* root) {
  BuildHintCard(root, "添加到桌面", "点右上角「···」\n选「添加到桌面」\n桌面一点就来");
}

void BuildAddDesk(GameObject* root) {
  Stretch(root);
  auto* group = root->AddComponent<AddDesk>();
  struct Btn {
    const char* name;
    const char* sprite;
    float y;
  };
  const Btn buttons[] = {{"sharedGameBtn1", "UI/promo/btn_add", 260},
                         {"sharedGameBtn2", "UI/promo/btn_desk", 130},
                         {"moregame", "UI/promo/btn_more", 0}};
  GameObject* made[3] = {};
  for (int i = 0; i < 3; ++i) {
    made[i] = AddArt(buttons[i].name, root, {300, buttons[i].y}, {84, 84}, buttons[i].sprite)
                  ->gameObject();
  }
  auto hint = [&](const char* name, GameObject* over, const char* text) {
    GameObject* mark =
        AddImage(name, over, {0, 62}, {120, 34}, "UI/white", Color{0.66f, 0.13f, 0.1f, 0.9f})
            ->gameObject();
    mark->GetComponent<Image>()->raycastTarget = false;
    AddLabel("Text", mark, {0, 0}, {120, 34}, text, 20, kCream);
    return mark;
  };
  group->AddBtn1 = made[0];
  group->AddBtn2 = made[1];
  group->AddDesk1 = hint("AddDesk1", made[0], "加小程序");
  group->AddDesk2 = hint("AddDesk2", made[1], "加到桌面");
}

}  // namespace

void RegisterPromoTemplates() {
  auto add = [](const char* path, plat::TemplateBuilder builder) {
    if (!plat::Templates::IsRegistered(path)) plat::Templates::Register(path, std::move(builder));
  };
  add(kTemplateComment, BuildComment);
  add(kTemplateIrate, BuildIrate);
  add(kTemplateSharedGame, BuildSharedGame);
  add(kTemplateSharedGame2, BuildSharedGame2);
  add(kTemplateSharedGame3, BuildSharedGame3);
  add(kTemplateAddDesk, BuildAddDesk);
  // A closed rewarded video hands the sound back to whichever music the scene plays.
  SDKManager::ADSDKHarmony::ResumeMusic = [] {
    if (SoundManager* s = SoundManager::Ins()) s->ResmBGM();
  };
}

}  // namespace menus
