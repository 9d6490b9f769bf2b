/*
 * Runs the main menu: a press on a mode button is looked up by object name in kButtons, and the
 * row's action opens a panel or loads the table. The chosen mode travels in the static
 * DefineData::FIGHTINGSCENENUM, which BackShowPanel reads when the menu starts, to reopen the
 * panel the player left. MenuBtnFun turns SecondPanel on and hides its children before an action
 * runs, so the action need only turn on its own panel. AwaksTop refreshes the header and the
 * reward pulse. The scene builder must have filled the object references before Start binds them.
 */
#include "menus/game_menu_manager.h"

#include "bridges/android_sdk_manager.h"
#include "data/json_manager.h"
#include "data/localization_manager.h"
#include "menus/menu_scene_builder.h"
#include "menus/public_manager_fun.h"
#include "menus/setting.h"
#include "menus/shop_scipts.h"
#include "menus/show_big_panl.h"
#include "modes/qipu.h"
#include "platform/base/log.h"
#include "platform/scene/event_system.h"
#include "platform/scene/transform.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "platform/time/clock.h"
#include "profile/define_data.h"
#include "table/game_scene_builder.h"
#include "table/game_snapshot.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"
#include "table/table_ui_common.h"
#include "ui/command_method.h"
#include "ui/debug_console_hook.h"

using table_ui::ButtonSound;

namespace {

constexpr int kMode999 = 999;
constexpr const char* kSettingTemplate = "prefabs/Setting/Setting";
constexpr const char* kComingSoon = "敬请期待..";
constexpr const char* kNoRewardWaiting = "升到下一级即可领取等级奖励";

void SetActive(plat::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Hides the direct children only; go itself keeps its state, so SecondPanel can be on and yet show
// nothing.
void HideChildren(plat::GameObject* go) {
  if (!go) return;
  for (int i = 0; i < go->childCount(); ++i) go->child(i)->SetActive(false);
}

plat::GameObject* FirstChild(plat::GameObject* go) {
  return go && go->childCount() > 0 ? go->child(0) : nullptr;
}

plat::Text* TextBelow(plat::GameObject* root, const char* name) {
  plat::Transform* t = root ? root->transform()->FindRecursive(name) : nullptr;
  return t ? t->gameObject()->GetComponent<plat::Text>() : nullptr;
}

// The text that is the first child of a header object ("TImage", "YImage").
plat::Text* FirstChildText(plat::GameObject* root, const char* name) {
  // The header object is found at any depth, but its text must be child 0. The scene builder
  // therefore adds a purse's Text before its Icon and Name.
  plat::Transform* t = root ? root->transform()->FindRecursive(name) : nullptr;
  plat::GameObject* label = t ? FirstChild(t->gameObject()) : nullptr;
  return label ? label->GetComponent<plat::Text>() : nullptr;
}

}  // namespace

// ---- start ----

void GameMenuManager::Awake() {
  SoundManager::SetMenuController(this);
}

void GameMenuManager::OnEnable() {
  AwaksTop();
}

// The assignment replaces the handler the object had, so binding twice does not run the action
// twice. The handler keeps a bare this, so the button must not outlive the menu. A null go is
// skipped.
void GameMenuManager::bindClick(plat::GameObject* go, void (GameMenuManager::*fn)()) {
  if (!go) return;
  plat::EventTriggerListener::Get(go)->onClick = [this, fn](plat::GameObject*) { (this->*fn)(); };
}

void GameMenuManager::Start() {
  CommandMethod::GetIphoneDevice();
  // The menu answers the back key itself (Update); the channel's quit for the same key is held
  // up here, or it would end the program past the menu's own question. The window's close
  // button ends the program: nothing is lost at the menu.
  plat::SetQuitGuard(this,
                     [](plat::QuitReason reason) { return reason == plat::QuitReason::BackKey; });
  if (SoundManager* sound = SoundManager::Ins()) sound->PlayBGSound();
  // These buttons share one handler, which finds the action by go->name. An object renamed without
  // its row in kButtons would only reach the log line in MenuBtnFun.
  for (auto& b : MenuBtns) {
    if (!b) continue;
    plat::EventTriggerListener::Get(b.get())->onClick = [this](plat::GameObject* go) {
      MenuBtnFun(go);
    };
  }
  bindClick(BackMenuPanelBtn, &GameMenuManager::BackMenuFun);
  // ShopBtn's own handler is empty: the shop opens through the mode dispatch.
  bindClick(ggBtn, &GameMenuManager::ShowGG);
  bindClick(closeGGBtn, &GameMenuManager::CloseGG);
  bindClick(SettingBtn, &GameMenuManager::SettingBtnFun);
  bindClick(GameScealObj, &GameMenuManager::SealFun);
  if (Android_SDkManager::DEFINE_OPPO) {
    if (Checkoppo_more) {
      Checkoppo_more->SetActive(true);
      plat::EventTriggerListener::Get(Checkoppo_more.get())->onClick = [](plat::GameObject*) {};
    }
    SetActive(ggBtn, true);
  }
  // FixedUpdate rewrites these three labels, so they are looked up once and kept. Without headObj
  // they stay null and FixedUpdate skips them.
  if (headObj) {
    levelText_ = TextBelow(headObj, "level");
    copperText_ = FirstChildText(headObj, "TImage");
    goldText_ = FirstChildText(headObj, "YImage");
  }
  BackShowPanel();
  // A ranked game left unfinished (the window closed, a crash) is booked as resigned, and the
  // player is told so once.
  const std::string booked = game_snapshot::BookLeftRankedGame();
  if (!booked.empty()) ShowTip(booked);
}

// The guard is cleared with the same owner key Start set it with. The pulse loops without end, so
// it has to be stopped by hand.
void GameMenuManager::OnDestroy() {
  plat::ClearQuitGuard(this);
  tween.Kill();
}

// ---- return from a game ----

void GameMenuManager::BackShowPanel() {
  const int mode = DefineData::FIGHTINGSCENENUM;
  if (mode == table_ui::kModeAI || mode == table_ui::kModeDouble || mode == 0) return;
  SetActive(SecondPanel, true);
  SetActive(HomePanel, false);
  HideChildren(SecondPanel);
  switch (mode) {
    case table_ui::kModeCanJu:
      SetActive(CanJuPanel, true);
      SetActive(TopMenuObj, false);
      break;
    case table_ui::kModeQiPu:
      SetActive(QiPu_PanelObj, true);
      SetActive(TopMenuObj, false);
      break;
    case table_ui::kModeRank:
      SetActive(TopMenuObj, false);
      // The ranked entry has no field of its own: here and in OpenRanked it is child 0 of
      // SecondPanel, which the builder makes first.
      SetActive(FirstChild(SecondPanel), true);
      break;
    default:
      // Reached after a matched game (6) and by 999 itself. SecondPanel stays on but empty, so
      // ModePanelShown is false and the back key asks to quit.
      DefineData::FIGHTINGSCENENUM = kMode999;
      SetActive(HomePanel, true);
      break;
  }
}

// ---- the mode dispatch ----

// The game modes two by three on their page, the shop and the tasks each alone on theirs.
const GameMenuManager::MenuButton GameMenuManager::kButtons[] = {
    {"AIBtn", &GameMenuManager::PlayAgainstComputer, 1, {-165, 250}, "UI/menu/btn_ai"},
    {"DoubleBtn", &GameMenuManager::PlayTwoPlayers, 1, {165, 250}, "UI/menu/btn_double"},
    {"RankingBtn", &GameMenuManager::OpenRanked, 1, {-165, 0}, "UI/menu/btn_rank"},
    {"MatchtBtn", &GameMenuManager::PlayMatched, 1, {165, 0}, "UI/menu/btn_match"},
    {"CanjuBtn", &GameMenuManager::OpenPuzzles, 1, {-165, -250}, "UI/menu/btn_canju"},
    {"QIpuBtn", &GameMenuManager::OpenRecords, 1, {165, -250}, "UI/menu/btn_qipu"},
    {"ShopBtn", &GameMenuManager::OpenShop, 0, {0, 60}, "UI/menu/btn_shop", "金币、道具与棋盘"},
    // The daily tasks are not there yet: the player is told so.
    {"MissionBtn", &GameMenuManager::Tips, 2, {0, 60}, "UI/menu/btn_mission", "每日任务"},
    // The header's head picture (the top bar's BtnHeadImage) opens the settings.
    {"BtnHeadImage", &GameMenuManager::OpenSettingsFromHead},
    // Another name of the two-player game; no object of this menu carries it.
    {"DoubleWebl", &GameMenuManager::PlayTwoPlayers},
};

std::span<const GameMenuManager::MenuButton> GameMenuManager::Buttons() {
  return kButtons;
}

const GameMenuManager::MenuButton* GameMenuManager::ButtonNamed(std::string_view name) {
  for (const MenuButton& row : kButtons)
    if (name == row.name) return &row;
  return nullptr;
}

// The panel is emptied before the lookup. OpenPuzzles, OpenRecords and OpenRanked count on that,
// since they turn one panel on and hide none of its siblings. A null go gives an empty name, which
// matches no row and is only logged.
void GameMenuManager::MenuBtnFun(plat::GameObject* go) {
  ButtonSound();
  SetActive(SecondPanel, true);
  HideChildren(SecondPanel);
  const std::string name = go ? go->name : "";
  if (const MenuButton* row = ButtonNamed(name)) {
    (this->*row->action)();
    return;
  }
  // Any other name: nothing more.
  plat::Log("MENU: no button is named '" + name + "'");
}

void GameMenuManager::PlayAgainstComputer() {
  DefineData::FIGHTINGSCENENUM = table_ui::kModeAI;
  offerLeftGameThenLoad(table_ui::kModeAI);
}

void GameMenuManager::PlayTwoPlayers() {
  DefineData::FIGHTINGSCENENUM = table_ui::kModeDouble;
  offerLeftGameThenLoad(table_ui::kModeDouble);
}

void GameMenuManager::offerLeftGameThenLoad(int mode) {
  // A game of this mode left unfinished is offered back first ("继续上局" / "新开一局").
  plat::Transform* canvas = HomePanel ? HomePanel->transform()->parent() : nullptr;
  game_snapshot::OfferThenStart(canvas ? canvas->gameObject() : nullptr, mode, [this, mode] {
    // Written again because the callback can run after a wait for the player's answer, and a back
    // press in Update may have set another mode meanwhile.
    DefineData::FIGHTINGSCENENUM = mode;
    LoadGameScene();
  });
}

void GameMenuManager::OpenPuzzles() {
  DefineData::FIGHTINGSCENENUM = table_ui::kModeCanJu;
  SetActive(CanJuPanel, true);
  SetActive(TopMenuObj, false);
  SetActive(HomePanel, false);
}

void GameMenuManager::OpenRecords() {
  DefineData::FIGHTINGSCENENUM = table_ui::kModeQiPu;
  SetActive(QiPu_PanelObj, true);
  SetActive(TopMenuObj, false);
  SetActive(HomePanel, false);
}

void GameMenuManager::OpenRanked() {
  DefineData::FIGHTINGSCENENUM = table_ui::kModeRank;
  SetActive(TopMenuObj, false);
  SetActive(FirstChild(SecondPanel), true);
  SetActive(HomePanel, false);
}

// Loads at once, without offering a game back. The opponent's name, such as 玩家[4821], is static,
// and the DefineData instance holding the head number sits on the kept object, so both outlast
// this scene.
void GameMenuManager::PlayMatched() {
  DefineData::FIGHTINGSCENENUM = table_ui::kModeMatch;
  const std::string head =
      std::to_string(plat::Random::Range(1, DefineData::HeadImageMaxIndex + 1));
  if (DefineData* data = DefineData::Ins()) data->Randheadid = head;
  DefineData::s_romedUserid = "玩家[" + std::to_string(plat::Random::Range(1000, 9999)) + "]";
  LoadGameScene();
}

void GameMenuManager::OpenShop() {
  SetActive(TopMenuObj, false);
  if (PoolManager* pool = PoolManager::Ins()) {
    if (plat::GameObject* shop = pool->LoadPrefab(ShopPanel, menus::kTemplateShopPanel))
      shop->SetActive(true);
  }
  plat::Log("MENU: the shop opens");
}

void GameMenuManager::OpenSettingsFromHead() {
  ButtonSound();  // a second time, as the head picture always has
  if (PoolManager* pool = PoolManager::Ins()) pool->LoadPrefab(HomePanel, kSettingTemplate);
}

void GameMenuManager::onlick(plat::GameObject* go) {
  if (go && go->name == "MatchBtn") plat::Log("MatchBtn");
}

void GameMenuManager::LoadGameScene() {
  if (loading_) return;  // one fade and one load, however often it is asked
  // Nothing here sets it back, as each menu scene is built with a new manager. Update reads it too
  // and ignores the back key while the table is coming.
  loading_ = true;
  plat::Image* fade = ProGressImg.get();
  if (!fade) {
    plat::SceneManager::LoadScene(kGameSceneName);
    return;
  }
  fade->gameObject()->SetActive(true);
  fade->raycastTarget = true;  // nothing else is tapped while the table comes
  fade->transform()->SetAsLastSibling();
  // The load waits for the end of the fade. The callback captures nothing, so it does not depend
  // on this menu still being there.
  plat::DOFade(fade, 1, 0.3f).OnComplete([] { plat::SceneManager::LoadScene(kGameSceneName); });
}

// ---- header and reward pulse ----

void GameMenuManager::setActiveHomel(bool _active) {
  SetActive(HomePanel, _active);
  if (_active) SetActive(TopMenuObj, true);
  AwaksTop();
}

// Can be called repeatedly: the header is filled again and a pulse starts only when none is
// running. Call it after reward marks change, because FixedUpdate does not look at them.
void GameMenuManager::AwaksTop() {
  initHeadObj();
  AddListenerReward();
}

void GameMenuManager::initHeadObj() {
  plat::GameObject* head = headObj.get();
  if (!head) return;
  if (plat::Transform* t = head->transform()->FindRecursive("BtnHeadImage")) {
    if (auto* image = t->gameObject()->GetComponent<plat::Image>())
      image->sprite = DefineData::GetPlayerUserHeadImage();
    // Bound here because the head picture's row has no page: the pager builder skips it, so it is
    // not in MenuBtns for Start to bind.
    plat::EventTriggerListener::Get(t->gameObject())->onClick = [this](plat::GameObject* go) {
      MenuBtnFun(go);
    };
  }
  if (plat::Text* name = TextBelow(head, "name")) name->text = DefineData::GetPlayerName.Get();
  if (plat::Text* dan = TextBelow(head, "duan")) dan->text = DefineData::GetPlayerRankDan.Get();
  // Remembers the language just used, for FixedUpdate to compare. With no text table yet this is
  // an empty string, and the first real language then causes one more fill.
  const LocalizationManager* loc = LocalizationManager::Ins();
  headerLanguage_ = loc ? loc->currentLanguage : "";
}

void GameMenuManager::FixedUpdate() {
  if (const LocalizationManager* loc = LocalizationManager::Ins();
      loc && loc->currentLanguage != headerLanguage_)
    initHeadObj();
  if (copperText_) copperText_->text = "999999";
  if (goldText_) goldText_->text = std::to_string(DefineData::GetGold.Get());
  if (levelText_)
    levelText_->text =
        table_ui::L("dengjiString") + std::to_string(DefineData::GetPlayerLevel.Get());
}

// Looks at rows 0 to PlayerMaxLevel - 1 and stops at the first marked 1. Without a JsonManager the
// loop does not run and the answer is false.
bool GameMenuManager::RewardWaiting() {
  JsonManager* json = JsonManager::Ins();
  for (int row = 0; json && row < DefineData::PlayerMaxLevel; ++row)
    if (json->GetLevelValue(row) == 1) return true;
  return false;
}

void GameMenuManager::AddListenerReward() {
  plat::GameObject* seal = GameScealObj.get();
  if (!seal) return;
  if (RewardWaiting()) {
    // Each refresh comes through here; without this test a second endless pulse would start on the
    // same seal.
    if (!tween.IsActive()) {
      const float s = 1 + scaleAmount;
      tween = plat::DOScale(seal->transform(), plat::Vec3{s, s, 1}, duration)
                  .SetEase(plat::Ease::InOutSine)
                  .SetLoops(-1, plat::LoopType::Yoyo);
    }
    return;
  }
  // A pulse stopped halfway would leave the seal enlarged, so its scale is put back to 1 as well.
  seal->transform()->SetLocalScale({1, 1, 1});
  tween.Kill();
}

// ---- the developer switch ----

void GameMenuManager::OpenDebug(plat::GameObject*) {
  // lastClickTime holds the first tap of a run, not the latest, so the 3 s cover all ten taps.
  // With taps from 0 s and the sixth at 3.5 s, the count returns to 0 and that late tap does not
  // begin the new run.
  const double now = plat::Time::timeAsDouble();
  if (clickCount == 0) lastClickTime = now;
  ++clickCount;
  // A microsecond's slack: the clock counts whole microseconds, the seconds are doubles.
  const double elapsed = now - lastClickTime;
  const bool inTime = elapsed <= timeLimit + 1e-6;
  if (clickCount >= requiredClicks) {
    if (inTime) {
      showExperienceButton();
      DefineData::DEBUGAI = true;
      plat::Log("条件成立！");
      ui::OpenDebugConsole();
      ui::OpenAiTuningPanel();
    }
    ResetClicks();
  } else if (!inTime) {
    ResetClicks();
  }
}

void GameMenuManager::ResetClicks() {
  clickCount = 0;
  lastClickTime = 0;
}

void GameMenuManager::showExperienceButton() {
  plat::GameObject* holder = plat::GameObject::Find("ButtonExpObj");
  plat::GameObject* button = FirstChild(holder);
  if (!button) return;
  button->SetActive(true);
  plat::EventTriggerListener::Get(button)->onClick = [this](plat::GameObject*) {
    DefineData::GetPlayerExp += 200;
    JsonManager* json = JsonManager::Ins();
    if (json) {
      const int level = json->Getlevel(DefineData::GetPlayerExp.Get());
      DefineData::GetPlayerLevel = level;
      // Marks the rows below the new level as waiting: rows 1, 2 and 3 for level 4. Only a 0
      // becomes 1, so rows with another value keep it.
      for (int row = 1; row < level; ++row)
        if (json->GetLevelValue(row) == 0) json->SaveLevelValue(row, 1);
    }
    if (SoundManager* sound = SoundManager::Ins()) {
      // indexer starts at 1, so the first press resumes the music and the second stops it.
      if (indexer % 2 == 1) {
        sound->ResmBGM();
      } else {
        sound->StopBGM();
      }
    }
    ++indexer;
    AwaksTop();
  };
}

// ---- other handlers ----

void GameMenuManager::Tips() {
  ShowTip(kComingSoon);
}

void GameMenuManager::ShowTip(const std::string& text) {
  plat::GameObject* parent = GameTipObj.get();
  if (!parent) return;
  plat::GameObject* tip =
      plat::Templates::Instantiate(menus::kTemplateTipLife, parent->transform());
  if (plat::Text* label = PublicManagerFun::TipText(tip)) label->text = text;
}

// Asks RewardWaiting afresh instead of going by the pulse, which changes only when AwaksTop runs.
// SettingBtnFun plays the button sound itself, so the first branch does not.
void GameMenuManager::SealFun() {
  if (RewardWaiting()) {
    SettingBtnFun();
    return;
  }
  ButtonSound();
  ShowTip(kNoRewardWaiting);
}

void GameMenuManager::SettingBtnFun() {
  ButtonSound();
  if (PoolManager* pool = PoolManager::Ins()) pool->LoadPrefab(HomePanel, kSettingTemplate);
}

void GameMenuManager::ShowGG() {
  ButtonSound();
  SetActive(GGPanel, true);
}

void GameMenuManager::CloseGG() {
  ButtonSound();
  SetActive(GGPanel, false);
}

void GameMenuManager::BackMenuFun() {
  ButtonSound();
  SetActive(SecondPanel, false);
  SetActive(HomePanel, true);
  SetActive(TopMenuObj, true);
}

// ---- the back key ----

bool GameMenuManager::ModePanelShown() const {
  // A child can still be flagged active after BackMenuFun has hidden the parent, so the parent is
  // tested first. The children matter too, since the shop and tasks buttons leave SecondPanel on
  // but empty.
  plat::GameObject* second = SecondPanel.get();
  if (!second || !second->activeInHierarchy()) return false;
  for (int i = 0; i < second->childCount(); ++i)
    if (second->child(i)->activeSelf()) return true;
  return false;
}

void GameMenuManager::AskQuit() {
  if (quitTips_) {
    plat::Destroy(quitTips_.get());
    quitTips_ = nullptr;
    return;
  }
  plat::GameObject* canvas = HomePanel ? HomePanel->parentObject() : nullptr;
  if (!canvas) return;
  quitTips_ = plat::Templates::Instantiate(menus::kTemplateQuitTips, canvas->transform());
}

// One press closes one thing: the checks run from the topmost layer down and each branch returns.
// A new overlay needs its check at the place that matches its depth.
void GameMenuManager::Update() {
  if (!plat::Input::GetKeyDown(plat::Key::Escape) || loading_) return;
  // What lies over the home panel closes first: the announcement, the shop's board preview, the
  // shop, the settings.
  if (GGPanel && GGPanel->activeSelf()) {
    CloseGG();
    return;
  }
  // The shop's board preview closes before the shop.
  if (plat::GameObject* node = plat::GameObject::Find(menus::kShopNodeName)) {
    for (int i = 0; i < node->childCount(); ++i) {
      if (node->child(i)->GetComponent<ShowBigPanl>()) {
        plat::Destroy(node->child(i));
        return;
      }
    }
  }
  if (plat::GameObject* shop = ShopPanel ? FirstChild(ShopPanel) : nullptr;
      shop && shop->activeSelf()) {
    plat::Destroy(shop);
    // Also brings back the top bar that OpenShop hid.
    setActiveHomel(true);
    return;
  }
  // The settings close as their own close button does, so the header shows what was taken.
  if (Setting* setting = Setting::Current()) {
    setting->CloseBtnFun();
    return;
  }
  // A record list goes back to its categories, as the list's own 返回 does.
  if (Qipu* qipu = QiPu_PanelObj && QiPu_PanelObj->activeInHierarchy()
                       ? QiPu_PanelObj->GetComponentInChildren<Qipu>()
                       : nullptr;
      qipu && qipu->QipuListPanel && qipu->QipuListPanel->activeInHierarchy()) {
    qipu->CloseFun();
    return;
  }
  if (ModePanelShown()) {
    BackMenuFun();
    // BackMenuFun leaves the mode as it was; without this line BackShowPanel could later reopen
    // the panel just closed.
    DefineData::FIGHTINGSCENENUM = kMode999;
    return;
  }
  AskQuit();
}

// ---- HomePanel ----

void HomePanel::OnEnable() {
  // The builder makes the home panel before the top bar, so TopMenuObj can still be unset here.
  // With no menu instance there is nothing to refresh.
  GameMenuManager* menu = GameMenuManager::Ins();
  if (!menu) return;
  if (menu->TopMenuObj) menu->TopMenuObj->SetActive(true);
  menu->AwaksTop();
}
