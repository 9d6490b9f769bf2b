// The puzzle panel: five pages of 110 level buttons climbing a path from the foot of the page,
// the level panel of a chosen puzzle, and the start of the puzzle at the table.
//
//   OnEnable          every showing: fresh solved flags, the page of the current puzzle scrolled
//                     to it, the puzzle depth for the computer
//   Start             once: the scroll bar at the foot, the page and top-bar buttons bound
//   GetConetItem      index of the first unsolved puzzle after a solved one (0: none)
//   UpdatePage(p)     draws page p on the 110 buttons "ButtonLeve1".."ButtonLeve110"
//   PageOnFun/DnFun   previous / next page (BtnPageOn, BtnPageDn)
//   PageTopOrDownFun  "PageTop" top, "PageDown" foot, "PageGoitem" the current puzzle
//   Nevigate          scrolls so that an item is centred in the viewport
//   GotoLevel(go)     the level panel of the tapped button (its number read from the caption),
//                     with the puzzle's stars
//   GotoLevelFun(n)   LEVELNUM = n, the table through the menu's loading
//
// Puzzle n (1-based) is row n - 1 of the puzzle list, button (n - 1) % 110 + 1 of page
// (n - 1) / 110 + 1. A page shows rows past the end of a shorter list as locked. A solved
// puzzle once won without any hint shows the seal NoHintMark on its button.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "data/json_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"

class CanJu : public plat::Component {
 public:
  static constexpr int CHALLENGE_OnePage_Max_Level = 110;
  static constexpr int kPageCount = 5;

  void OnEnable() override;
  void Start() override;

  int GetConetItem() const;
  void UpdatePage(int curPage);
  void PageTopOrDownFun(plat::GameObject* go);
  void PageOnFun();
  void PageDnFun();
  void Nevigate(plat::Transform* item, bool isOnClick);
  void GotoLevel(plat::GameObject* go);
  void GotoLevelFun(int levelNum);
  void ColseLevePanel();
  void BackMuenBtn();
  void Goshop();

  // The level button "ButtonLeve" + i (1..110), or null.
  plat::GameObject* LevelButton(int i) const;

  int PageNum = kPageCount;
  JsonManager::ChallengeList* m_pChaView = nullptr;  // JsonManager's list, not a copy
  plat::Ref<plat::ScrollRect> scrollRect;
  plat::Ref<plat::Transform> viewport;
  plat::Ref<plat::Transform> content;
  plat::Ref<plat::GameObject> BtnPageOn;
  plat::Ref<plat::GameObject> BtnPageDn;
  plat::Ref<plat::GameObject> TopMenuObj;  // child 0 the shop button, child 1 the back button
  plat::Ref<plat::GameObject> HomePanel;
  std::string LevelPanelObj;  // the level panel's template
  plat::Ref<plat::GameObject> ObjGoPanel;
  // [0] open, [1] solved, [2] locked, [3] open in Traditional Chinese
  std::array<std::string, 4> Sprites;
  std::string yuanpan;
  plat::Ref<plat::GameObject> WitchLevelObj;
  static inline bool isCanJuOnClickPos = false;
  // The menu's scene loading (the fade, then the table); set by the menu that hosts the panel.
  std::function<void()> loadGameScene;

 private:
  bool solved(int n) const;  // puzzle n (1-based) is solved
  void setScrollBar(float value);
  void bindNavigation();
  // The level panel's row of stars: the first `stars` lit; hidden for a puzzle without stars.
  static void showStars(plat::GameObject* row, int stars);
  mutable std::array<plat::Ref<plat::GameObject>, CHALLENGE_OnePage_Max_Level> buttons_;
};

// The level panel template's component: its texts and buttons. Closing hides it; the start
// is bound by the puzzle panel (GotoLevelFun).
class CanJuLevelPanel : public plat::Singleton_<CanJuLevelPanel> {
 public:
  void Start() override;
  void OnCloned(const plat::CloneMap& map) override;
  void BackMenuFun();
  void BackMenuFunOpen() {}

  plat::Ref<plat::Text> TileLevel;
  plat::Ref<plat::Text> TishiNum;
  plat::Ref<plat::Text> HuiQiNum;
  plat::Ref<plat::Text> GoldNum;
  plat::Ref<plat::GameObject> Sure;
  plat::Ref<plat::GameObject> Pass;
  plat::Ref<plat::GameObject> Colse;
};
