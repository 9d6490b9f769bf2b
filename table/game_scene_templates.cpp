// The templates the game table opens ("prefabs/..."; the list is in game_scene_builder.h): the
// effects and the tip toast, the confirmation dialog, the resign button, the matchmaking
// presentation and the two result panels. The settings panel the table's settings button opens
// comes with the menus (menus::RegisterSettingTemplates).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/scene/animator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "table/animation.h"
#include "table/game_match_panel.h"
#include "table/game_scene_parts.h"
#include "table/new_win_or_lose.h"
#include "table/sound_manager.h"
#include "table/table_ui_common.h"
#include "table/tips.h"
#include "table/win_or_loss.h"

namespace {

using namespace game_scene_detail;

// ---- effect templates ----

// A clip that pops the effect in, holds it and fades it out.
std::shared_ptr<plat::AnimationClip> PopClip(const std::string& name, float length) {
  auto clip = std::make_shared<plat::AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->pose = [length](plat::Animator& a, float t) {
    float scale = 1;
    if (t < 0.15f) {
      scale = 0.4f + (t / 0.15f) * 0.8f;  // 0.4 -> 1.2
    } else if (t < 0.25f) {
      scale = 1.2f - ((t - 0.15f) / 0.1f) * 0.2f;  // settles at 1
    }
    a.transform()->SetLocalScale({scale, scale, 1});
    float fadeFrom = length - 0.3f;
    float alpha = t < fadeFrom ? 1 : std::max(0.0f, 1 - (t - fadeFrom) / 0.3f);
    if (auto* img = a.gameObject()->GetComponent<Image>()) img->color.a = alpha;
  };
  return clip;
}

void EffectTemplate(GameObject* root, const std::string& sprite, Vec2 artSize,
                    std::shared_ptr<plat::AnimationClip> clip, Vec2 pos = {0, 0}) {
  root->transform()->SetAnchoredPosition(pos);
  root->transform()->SetSizeDelta(artSize * kArt);
  Image* img = root->AddComponent<Image>();
  img->sprite = sprite;
  img->raycastTarget = false;
  plat::Animator* animator = root->AddComponent<plat::Animator>();
  animator->clips.push_back(std::move(clip));
  root->AddComponent<Animation>();
}

void BuildMateTemplate(GameObject* root, bool tw) {
  auto clip = std::make_shared<plat::AnimationClip>();
  clip->name = "jueshaanim";
  clip->length = 1.6f;
  if (tw) {
    clip->sprites = {"Effect/juesha_tw"};
  } else {
    for (int i = 0; i < 8; ++i) clip->sprites.push_back("Effect/jueshaanim_" + std::to_string(i));
  }
  clip->sprites.push_back(tw ? "Effect/juesha_tw" : "Effect/juesha");
  EffectTemplate(root, clip->sprites.front(), {460, 240}, clip);
}

void BuildTipLifeTemplate(GameObject* root) {
  root->transform()->SetAnchoredPosition({0, 0});
  root->transform()->SetSizeDelta(Vec2{400, 100} * kArt);
  Image* frame = AddArt("TipImage", root, {}, {400, 100}, "Effect/tip_frame");
  frame->raycastTarget = false;
  AddText("Text", frame->gameObject(), {0, 0}, Vec2{370, 90} * kArt, "", 32, Color::White());
  Tipslife* life = root->AddComponent<Tipslife>();
  life->obj = frame->gameObject();
}

// ---- dialogs and panels ----

GameObject* TextButton(const std::string& name, GameObject* parent, Vec2 pos,
                       const std::string& sprite, const std::string& label) {
  Image* b = AddArt(name, parent, pos, {166, 66}, sprite);
  AddText("Text", b->gameObject(), {0, 3}, Vec2{166, 66} * kArt, label, 30, kCream);
  return b->gameObject();
}

void BuildTipsTemplate(GameObject* root) {
  Stretch(root);
  AddShade(root, 0.5f);
  Image* dialog = AddArt("Dialog", root, {0, 40}, {472, 312}, "UI/dialog_bg");
  GameObject* d = dialog->gameObject();
  Text* message = AddText("Textstr", d, {0, 50}, {540, 200}, "", 32, kInk);
  GameObject* sure = TextButton("BtnSure", d, {-140, -120}, "UI/btn_red", "确定");
  GameObject* cancel = TextButton("BtnCancel", d, {140, -120}, "UI/btn_gray", "取消");
  Image* close = AddArt("BtnColse", d, {290, 185}, {52, 52}, "UI/btn_close");
  Tips* tips = root->AddComponent<Tips>();
  tips->Textstr = message;
  tips->BtnSure = sure;
  tips->BtnCancel = cancel;
  tips->BtnColse = close->gameObject();
  tips->SureText = sure->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
}

void BuildNewUIBtnTemplate(GameObject* root) {
  // The resign button: its picture and size are set where it is made; the label sits where the
  // other menu buttons carry theirs. Drawn on the 540 scale like the rest of the art.
  root->transform()->SetLocalScale({kArt, kArt, 1});
  root->transform()->SetSizeDelta({88, 100});
  root->AddComponent<Image>();
  AddText("Text", root, {0, -36}, {88, 26}, "", 18, kCream);
}

// ---- matchmaking ----

// Hides its object once the leader is hidden (a frame behind it).
class FollowActive : public plat::Component {
 public:
  plat::Ref<GameObject> leader;
  void OnCloned(const plat::CloneMap& map) override { table_ui::Remap(leader, map); }
  void LateUpdate() override {
    if (leader && !leader->activeSelf()) gameObject()->SetActive(false);
  }
};

// "pipeianim": the VS mark beats twice, then the two doors slide apart and the VS mark fades.
std::shared_ptr<plat::AnimationClip> MatchClip() {
  auto clip = std::make_shared<plat::AnimationClip>();
  clip->name = "pipeianim";
  clip->length = 2.0f;
  clip->pose = [](plat::Animator& a, float t) {
    plat::Transform* root = a.transform();
    const float open = std::clamp((t - 1.0f) / 0.8f, 0.0f, 1.0f);
    const float eased = open * open * (3 - 2 * open);
    if (plat::Transform* left = root->Find("LeftDoor"))
      left->SetAnchoredPosition({-135 - 300 * eased, 0});
    if (plat::Transform* right = root->Find("RightDoor"))
      right->SetAnchoredPosition({135 + 300 * eased, 0});
    if (plat::Transform* vs = root->Find("VS")) {
      const float beat = t < 0.8f ? std::fabs(std::sin(t / 0.4f * 3.14159265f)) : 0;
      const float scale = 1 + 0.25f * beat;
      vs->SetLocalScale({scale, scale, 1});
      if (auto* img = vs->gameObject()->GetComponent<Image>()) img->color.a = 1 - eased;
    }
  };
  return clip;
}

// One side of the VS screen: head picture in its frame and the name under it.
void MatchSide(GameObject* door, Vec2 pos, plat::Ref<Image>& head, plat::Ref<Text>& name) {
  GameObject* side = Node("Side", door, pos, {240, 190});
  head = AddImage("Head", side, {0, 30}, {112, 112}, "");
  AddImage("HeadFrame", side, {0, 30}, {112, 112}, "UI/head_frame")->raycastTarget = false;
  name = AddText("Name", side, {0, -55}, {240, 34}, "", 22, kCream);
}

void BuildGameMatchPanelTemplate(GameObject* root) {
  Stretch(root);
  // Nothing under the doors is tapped while they are shut.
  Image* blocker = AddImage("Blocker", root, {}, {}, "UI/white", Color{0, 0, 0, 0});
  Stretch(blocker->gameObject());
  GameMatchPanel* panel = root->AddComponent<GameMatchPanel>();

  GameObject* content = Node("Content", root, {0, 0}, {540, 960});
  content->transform()->SetLocalScale({kArt, kArt, 1});
  GameObject* ani = Node("StartAmni", content, {0, 0}, {540, 960});
  Image* left = AddImage("LeftDoor", ani, {-135, 0}, {270, 960}, "UI/match_door_left");
  Image* right = AddImage("RightDoor", ani, {135, 0}, {270, 960}, "UI/match_door_right");
  // The player on the left door, the opponent on the right, each in its door's lattice window.
  MatchSide(left->gameObject(), {0, 200}, panel->PlayerHeadImage, panel->PlayerNameText);
  MatchSide(right->gameObject(), {0, 200}, panel->ComputerHeadImage, panel->ComputerNameText);
  AddImage("VS", ani, {0, 200}, {150, 117}, "UI/match_vs")->raycastTarget = false;
  plat::Animator* animator = ani->AddComponent<plat::Animator>();
  animator->clips.push_back(MatchClip());
  ani->AddComponent<MatchAni>();

  // The search time on a plaque, and the way out.
  Image* plaque = AddImage("TimePlaque", content, {0, -80}, {220, 64}, "UI/title_bg");
  panel->StartTimes =
      AddText("StartTimes", plaque->gameObject(), {0, 2}, {220, 64}, "01:00", 30, kCream);
  Image* cancel = AddImage("Cannel", content, {0, -330}, {166, 66}, "UI/btn_gray");
  AddText("Text", cancel->gameObject(), {0, 3}, {166, 66}, "取消", 26, kCream);
  panel->Cannel = cancel->gameObject();
  panel->LeftDoor = left->gameObject();
  panel->RightDoor = right->gameObject();
  panel->StartAmni = ani;
  // The plaque goes with the countdown text once the opponent is found.
  plaque->gameObject()->AddComponent<FollowActive>()->leader = panel->StartTimes->gameObject();
}

void BuildWinOrLossTemplate(GameObject* root) {
  Stretch(root);
  AddShade(root, 0.6f);
  GameObject* content = Node("Content", root, {0, 40}, {540, 760});
  content->transform()->SetLocalScale({kArt, kArt, 1});
  Image* board = AddImage("PadImageObj", content, {0, 10}, {520, 576}, "");
  board->color = Color::White();
  Image* title = AddImage("PadImageTitle", content, {0, 320}, {380, 150}, "");
  // Why the game ended, between the board picture (once shrunk) and the buttons.
  Text* reason = AddText("ReasonText", content, {0, -266}, {520, 58}, "", 20, kCream);
  Image* backBtn = AddImage("BackBtn", content, {-180, -330}, {166, 66}, "UI/btn_gray");
  AddText("Text", backBtn->gameObject(), {0, 2}, {166, 66}, "返回", 26, kCream);
  Image* reviewBtn = AddImage("ReviewBtn", content, {0, -330}, {166, 66}, "UI/btn_wood");
  AddText("Text", reviewBtn->gameObject(), {0, 2}, {166, 66}, "复盘", 26, kCream);
  Image* nextBtn = AddImage("NextBtn", content, {180, -330}, {166, 66}, "UI/btn_red");
  AddText("Text", nextBtn->gameObject(), {0, 2}, {166, 66}, "", 26, kCream);
  nextBtn->gameObject()->SetActive(false);
  WinOrLoss* panel = root->AddComponent<WinOrLoss>();
  panel->sprtesss = {"Result/win",       "Result/lose",   "Result/blackwin", "Result/redwin",
                     "Result/draw",      "Result/win_tw", "Result/lose_tw",  "Result/blackwin_tw",
                     "Result/redwin_tw", "Result/draw_tw"};
  panel->PadImageObj = board;
  panel->PadImageTitle = title;
  panel->BackBtn = backBtn->gameObject();
  panel->NextBtn = nextBtn->gameObject();
  panel->ReviewBtn = reviewBtn->gameObject();
  panel->ReasonText = reason;
}

// A rotating burst of light behind the result title.
class SpinForever : public plat::Component {
 public:
  float degreesPerSecond = 30;
  void Update() override {
    plat::Vec3 e = transform()->localEulerAngles();
    e.z -= degreesPerSecond * plat::Time::deltaTime();
    transform()->SetLocalEulerAngles(e);
  }
};

void BuildNewWinOrLoseTemplate(GameObject* root) {
  Stretch(root);
  AddShade(root, 0.65f);
  GameObject* content = Node("Content", root, {0, 0}, {540, 960});
  content->transform()->SetLocalScale({kArt, kArt, 1});
  NewWinOrlose* panel = root->AddComponent<NewWinOrlose>();

  // The win and loss animations: the title over its turning rays.
  const char* aniNames[] = {"WinAni", "LoseAni"};
  const char* rays[] = {"Result/rays", "Result/rays_gray"};
  const char* titles[] = {"Result/win", "Result/lose"};
  for (int i = 0; i < 2; ++i) {
    GameObject* ani = Node(aniNames[i], content, {0, 300}, {480, 480});
    Image* r = AddImage("Rays", ani, {}, {480, 480}, rays[i]);
    r->raycastTarget = false;
    r->gameObject()->AddComponent<SpinForever>();
    AddImage("Title", ani, {0, 0}, {380, 150}, titles[i])->raycastTarget = false;
    ani->SetActive(false);
    panel->AniObjArray[static_cast<size_t>(i)] = ani;
  }

  // The numbers panel.
  Image* numbers = AddImage("SHelli4", content, {0, -110}, {492, 432}, "Result/panel_win");
  GameObject* n = numbers->gameObject();
  panel->SHelli4 = n;
  const char* headlines[] = {"恭喜获胜", "", "再接再厉", ""};
  for (int i = 0; i < 4; ++i) {
    bool gold = i % 2 == 1;
    Text* t = AddText(std::string("winOrloseText") + std::to_string(i), n,
                      gold ? Vec2{90, 122} : Vec2{0, 178}, gold ? Vec2{200, 44} : Vec2{400, 50},
                      headlines[i], gold ? 30 : 36, gold ? kGoldText : kCream,
                      gold ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter);
    t->gameObject()->SetActive(false);
    panel->winOrloseText[static_cast<size_t>(i)] = t;
  }
  Image* coin = AddImage("Coin", n, {-40, 122}, {48, 48}, "Result/coin_win");
  coin->gameObject()->SetActive(false);
  panel->winOrLoseSprite = coin;
  AddImage("Image (1)", n, {0, 92}, {420, 10}, "Result/line_win");
  const char* statNames[] = {"BattleTimesText", "PlayerRoundText", "PlayerLastPieceText",
                             "ComputerLastPicesText"};
  plat::Ref<Text>* statRefs[] = {&panel->BattleTimesText, &panel->PlayerRoundText,
                                 &panel->PlayerLastPieceText, &panel->ComputerLastPicesText};
  for (int i = 0; i < 4; ++i) {
    Text* t = AddText(statNames[i], n, {0, 62.0f - 34.0f * static_cast<float>(i)}, {400, 32}, "",
                      22, kCream, TextAnchor::MiddleLeft);
    // The value in a column of its own, clear of the longest label ("对手剩余棋子").
    AddText(NewWinOrlose::kValueColumn, t->gameObject(), {60, 0}, {200, 32}, "", 22, kCream,
            TextAnchor::MiddleLeft);
    t->gameObject()->SetActive(false);
    *statRefs[i] = t;
  }
  AddImage("Image (2)", n, {0, -72}, {420, 10}, "Result/line_win");
  // Experience: level, bar, gain and percentage.
  Text* level = AddText("m_ExpText1", n, {-170, -100}, {80, 30}, "", 22, kCream);
  Image* expBg = AddImage("m_ExpBgSliderImg", n, {10, -100}, {250, 18}, "UI/bar_bg");
  Image* expFill =
      AddImage("m_ExpSliderFillImg", expBg->gameObject(), {}, {250, 18}, "UI/bar_fill_exp");
  expFill->type = Image::Type::Filled;
  expFill->fillMethod = plat::FillMethod::Horizontal;
  Text* gain = AddText("m_ExpText2", n, {170, -100}, {80, 30}, "", 22, kGoldText);
  Text* pct = AddText("m_ExpText3", expBg->gameObject(), {0, 0}, {250, 18}, "", 14, kCream);
  for (plat::Graphic* g : std::initializer_list<plat::Graphic*>{level, expBg, expFill, gain, pct})
    g->gameObject()->SetActive(false);
  expBg->gameObject()->SetActive(false);
  panel->m_ExpText1 = level;
  panel->m_ExpBgSliderImg = expBg;
  panel->m_ExpSliderFillImg = expFill;
  panel->m_ExpText2 = gain;
  panel->m_ExpText3 = pct;
  AddImage("Image (3)", n, {0, -128}, {420, 10}, "Result/line_win");
  // The dan block of ranked games.
  GameObject* dan = Node("PlayerDanObj", n, {0, -165}, {460, 50});
  Text* danName = AddText("playerlevel", dan, {-170, 0}, {110, 30}, "", 22, kCream);
  Image* danBg = AddImage("m_DanBgSliderImg", dan, {10, 0}, {250, 18}, "UI/bar_bg");
  Image* danFill =
      AddImage("m_DanSliderFillImg", danBg->gameObject(), {}, {250, 18}, "UI/bar_fill_dan");
  danFill->type = Image::Type::Filled;
  danFill->fillMethod = plat::FillMethod::Horizontal;
  Text* change = AddText("palyerScoreten", dan, {170, 0}, {80, 30}, "", 22, kGoldText);
  Text* score = AddText("m_SliderText", danBg->gameObject(), {0, 0}, {250, 18}, "", 14, kCream);
  for (plat::Graphic* g : std::initializer_list<plat::Graphic*>{danName, danFill, change, score})
    g->gameObject()->SetActive(false);
  danBg->gameObject()->SetActive(false);
  dan->SetActive(false);
  panel->playerlevel = danName;
  panel->m_DanBgSliderImg = danBg;
  panel->m_DanSliderFillImg = danFill;
  panel->palyerScoreten = change;
  panel->m_SliderText = score;
  panel->PlayerDanObj = dan;
  n->SetActive(false);

  panel->winOrLoseImage = {"Result/panel_win", "Result/panel_lose"};
  panel->winOrLoseLines = {"Result/line_win", "Result/line_lose"};
  panel->winOrLoseCionImage = {"Result/coin_win", "Result/coin_lose"};

  // Tapping anywhere once the numbers are shown leads back to the menu.
  // Under the numbers panel: the 复盘 button, then the invitation under it.
  Text* invite =
      AddText("OnClickText", content, {0, -420}, {500, 40}, "点击任意位置返回", 24, kCream);
  invite->gameObject()->SetActive(false);
  panel->OnClickText = invite;
  Image* closer = AddImage("CloseBtnImage", root, {}, {}, "UI/white", Color{1, 1, 1, 0});
  Stretch(closer->gameObject());
  closer->gameObject()->SetActive(false);
  panel->CloseBtnImage = closer->gameObject();
  // Over the tap-anywhere closer, under the invitation: the review of the game just played.
  Image* review = AddImage("ReviewBtn", root, {0, -486}, Vec2{166, 66} * kArt, "UI/btn_wood");
  AddText("Text", review->gameObject(), {0, 2}, Vec2{166, 66} * kArt, "复盘", 34, kCream);
  review->gameObject()->SetActive(false);
  panel->ReviewBtn = review->gameObject();
}

}  // namespace

void game_scene_detail::RegisterGameTemplates() {
  plat::Templates::Register(kTemplateNewWinOrLose, BuildNewWinOrLoseTemplate);
  plat::Templates::Register(kTemplateWinOrLoss, BuildWinOrLossTemplate);
  plat::Templates::Register(kTemplateTips, BuildTipsTemplate);
  plat::Templates::Register(kTemplateNewUIBtn, BuildNewUIBtnTemplate);
  plat::Templates::Register(kTemplateChi, [](GameObject* root) {
    EffectTemplate(root, "Effect/chi", {200, 200}, PopClip("chianim", 0.8f));
  });
  plat::Templates::Register(kTemplateJiangjun, [](GameObject* root) {
    EffectTemplate(root, "Effect/jiangjun", {420, 200}, PopClip("jiangjunanim", 1.2f));
  });
  plat::Templates::Register(kTemplateJiangjunTw, [](GameObject* root) {
    EffectTemplate(root, "Effect/jiangjun_tw", {420, 200}, PopClip("jiangjunanim", 1.2f));
  });
  plat::Templates::Register(kTemplateJuesha,
                            [](GameObject* root) { BuildMateTemplate(root, false); });
  plat::Templates::Register(kTemplateJueshaTw,
                            [](GameObject* root) { BuildMateTemplate(root, true); });
  plat::Templates::Register(kTemplateTipLife, BuildTipLifeTemplate);
  plat::Templates::Register(kTemplateGameMatchPanel, BuildGameMatchPanelTemplate);
}
