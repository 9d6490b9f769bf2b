// GameMenuManager: the main menu's controller. It shows the player's header, opens each game
// mode and, back from a game, reopens the panel of the mode the player came from.
//
//   Start            screen class, menu music, button bindings, BackShowPanel
//   BackShowPanel    by DefineData::FIGHTINGSCENENUM: 0-2 home as built; 3 puzzles, 4 records,
//                    5 the ranked entry; anything else home, and the mode becomes 999
//   Buttons          the menu's buttons, one row each (kButtons): the object's name, what a
//                    press does and, for a button of the home pages, where the scene's builder
//                    puts it. A new button is one row and its action.
//   MenuBtnFun(go)   the mode dispatch: runs the row of the button's name:
//                      AIBtn 1, DoubleBtn/DoubleWebl 2 and MatchtBtn 6 (a made-up opponent)
//                      load the table; CanjuBtn 3, QIpuBtn 4 and RankingBtn 5 open their
//                      panels; ShopBtn opens the shop; BtnHeadImage the settings; MissionBtn
//                      the coming-soon tip
//   AwaksTop         header (head picture, name, dan; gold and level every fixed step) and the
//                    reward pulse on GameScealObj while a level reward waits
//   OpenDebug        ten taps within 3 s: the developer switch (DEBUGAI and the experience
//                    button, +200 experience a press, music on and off by turns)
//   Update           the back key: on the home panel it asks before quitting; in a mode panel
//                    it goes back home
//
// HomePanel (the component of the home panel object) refreshes the header and brings the top
// bar back whenever the home panel is shown.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/scene/ui_graphics.h"
#include "platform/tween/tween.h"

class GameMenuManager : public plat::Singleton_<GameMenuManager> {
 public:
  // One button of the mode dispatch. A row with a page is made by the menu scene's builder
  // (art of 240 x 180, a caption line 180 below it when it has one) and bound to MenuBtnFun; the
  // others are made elsewhere (the header's BtnHeadImage) or are names with no object of their
  // own ("DoubleWebl").
  static constexpr int kNoPage = -1;
  struct MenuButton {
    const char* name;                   // the object's name: the dispatch goes by it
    void (GameMenuManager::*action)();  // what a press does, after the button sound and the
                                        // empty SecondPanel
    int page = kNoPage;                 // the home page: 0 the shop, 1 the game modes, 2 the tasks
    plat::Vec2 pos{};                   // on its page
    const char* sprite = nullptr;
    const char* caption = nullptr;  // the line under it, or none
  };
  // Every row, in the order the builder makes them (MenuBtns follows it).
  static std::span<const MenuButton> Buttons();
  // The row of a button's name, or null.
  static const MenuButton* ButtonNamed(std::string_view name);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void setActiveHomel(bool _active);
  void AwaksTop();
  void LoadGameScene();
  void MenuBtnFun(plat::GameObject* go);
  void BackShowPanel();
  void Tips();
  // A one-line tip under GameTipObj, as the coming-soon tip is shown.
  void ShowTip(const std::string& text);
  // The 奖 seal: a waiting level reward opens the personal page where it is taken; with none
  // waiting, a tip says the next level brings one.
  void SealFun();
  void SettingBtnFun();
  void ShowGG();
  void CloseGG();
  void BackMenuFun();
  void OpenDebug(plat::GameObject* go);
  void ResetClicks();
  void onlick(plat::GameObject* go);  // logs "MatchBtn" for that name only

  void initHeadObj();
  void AddListenerReward();
  // Opens the quit question (once; a second back press closes it again).
  void AskQuit();
  // A mode panel (a child of SecondPanel) is showing.
  bool ModePanelShown() const;

  plat::Ref<plat::GameObject> HomePanel;
  plat::Ref<plat::GameObject> SecondPanel;
  plat::Ref<plat::GameObject> CanJuPanel;
  plat::Ref<plat::GameObject> QiPu_PanelObj;
  plat::Ref<plat::GameObject> ShopPanel;
  plat::Ref<plat::GameObject> TopMenuObj;
  plat::Ref<plat::GameObject> GameTipObj;
  plat::Ref<plat::GameObject> headObj;
  plat::Ref<plat::Image> ProGressImg;
  std::vector<plat::Ref<plat::GameObject>> MenuBtns;  // the seven mode buttons
  plat::Ref<plat::GameObject> BackMenuPanelBtn;
  plat::Ref<plat::GameObject> ShopBtn;
  plat::Ref<plat::GameObject> ggBtn;
  plat::Ref<plat::GameObject> closeGGBtn;
  plat::Ref<plat::GameObject> Checkoppo_more;
  plat::Ref<plat::GameObject> GGPanel;
  plat::Ref<plat::GameObject> GameScealObj;
  plat::Ref<plat::GameObject> SettingBtn;
  float scaleAmount = 0.2f;
  float duration = 1;
  plat::Tween tween;
  int clickCount = 0;
  double lastClickTime = 0;
  int indexer = 1;
  static constexpr double timeLimit = 3.0;
  static constexpr int requiredClicks = 10;

 private:
  // Whether a level reward waits to be taken (a row of the level table marked 1).
  static bool RewardWaiting();
  void bindClick(plat::GameObject* go, void (GameMenuManager::*fn)());
  // What the buttons do (the rows of kButtons).
  void PlayAgainstComputer();
  void PlayTwoPlayers();
  // Loads the table for mode, after offering back a game of it left unfinished.
  void offerLeftGameThenLoad(int mode);
  void OpenPuzzles();
  void OpenRecords();
  void OpenRanked();
  void PlayMatched();
  void OpenShop();
  void OpenSettingsFromHead();
  static const MenuButton kButtons[];
  void showExperienceButton();
  plat::Ref<plat::GameObject> quitTips_;
  plat::Ref<plat::Text> levelText_, copperText_, goldText_;
  // The language the header's words were filled in ("" before the text table is there): the
  // scene's first OnEnable can come before the table, and the header is filled again once it has.
  std::string headerLanguage_;
  bool loading_ = false;
};

class HomePanel : public plat::Component {
 public:
  void OnEnable() override;
};
