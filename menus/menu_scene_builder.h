// The menu scene "Scenes/MenuScene" and the templates it opens ("prefabs/...").
//
//   menus::RegisterMenuScene();                      // once, after the Application exists
//   plat::SceneManager::LoadScene(menus::kMenuSceneName);
//
// The scene, on the 720 x 1280 reference canvas of the table (the art is drawn for 540):
//   KeptManagers      DefineData, PoolManager, JsonManager, LocalizationManager, TimerTools,
//                     SoundManager: made here when no earlier scene kept them, and kept across
//                     scenes, so the values the menu hands over (the opponent, the ranked start
//                     flag) reach the table
//   Main Camera
//   GameMenuManager   the menu's controller, with PublicManagerFun
//   Canvas
//     Background
//     HomePanel       (HomePanel) Logo (ten taps: the developer switch), ggBtn, ButtonExpObj
//                     (its first child "ExpBtn", hidden), PageView (a horizontal scroll view:
//                     Viewport/Content with the pages ShopPage, BattlePage, RewardPage),
//                     PageToggles ("shop", "battle", "rewared"; GameController), MapView (the
//                     map pager pageviewtwo with its HomeMap and toggles; inactive)
//     SecondPanel     the mode panels: RankingPanel (first: RankPanel with CloseBtn,
//                     ExplainBtn, RankingBtn), CanJuPanel (the puzzle panel of modes/, its
//                     back button BackMenuPanelBtn),
//                     QiPu_PanelObj (with its back button); all hidden
//     TopMenuObj      headObj (BtnHeadImage, name, duan, level, TImage, YImage), GameScealObj,
//                     SettingBtn
//     ShopPanel       the parent of the shop
//     ShopNode        the parent of the shop's board preview
//     GGPanel         the announcement (closeGGBtn); hidden
//     GameTipObj      the parent of the coming-soon tip
//     ProGressImg     the fade before the table
//
// The mode buttons "AIBtn", "DoubleBtn", "RankingBtn", "MatchtBtn", "CanjuBtn", "QIpuBtn" are on
// BattlePage, "ShopBtn" on ShopPage and "MissionBtn" on RewardPage.
//
// Templates registered here (with the table's, RegisterGameScene):
//   prefabs/Tips/TIpLife     the tip toast (Tipslife, the same toast as the table's)
//   prefabs/Shop/ShopPanel   the shop (ShopScipts) and prefabs/Shop/ShowBigPanl, its board
//                            preview (RegisterShopTemplates, menus/shop_templates.cpp)
//   prefabs/Rank/rankRule    the ranked ladder's rules (rankRule)
//   prefabs/Menu/QuitTips    "quit the game?" (MenuQuitTips)
//   prefabs/CanJu/LevelPanel the puzzle's level panel (modes::RegisterCanJuTemplates)
#pragma once

namespace menus {

inline constexpr const char* kMenuSceneName = "Scenes/MenuScene";
inline constexpr const char* kTemplateTipLife = "prefabs/Tips/TIpLife";
inline constexpr const char* kTemplateShopPanel = "prefabs/Shop/ShopPanel";
inline constexpr const char* kTemplateRankRule = "prefabs/Rank/rankRule";
inline constexpr const char* kTemplateQuitTips = "prefabs/Menu/QuitTips";

// Registers the menu scene, its templates and the table's (idempotent).
void RegisterMenuScene();
// Makes the managers every scene uses (DefineData, PoolManager, JsonManager, LocalizationManager,
// TimerTools, SoundManager) on one object kept across scenes, those that do not exist yet.
void KeepManagers();

}  // namespace menus
