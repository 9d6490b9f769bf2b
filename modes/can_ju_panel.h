// The puzzle panel's objects, for the menu scene that hosts it.
//
//   GameObject* panel = modes::BuildCanJuPanel(secondPanel, homePanel, [menu] { menu->Load(); });
//   modes::RegisterCanJuTemplates();   // the level panel "prefabs/CanJu/LevelPanel"
//
// CanJuPanel (CanJu; built hidden)
//   Shade, Background
//   CanJuTop          the panel's top bar (TopMenuObj): CanJuShopBtn, BackMenuPanelBtn, Title
//   LevelScroll       the scroll view: Viewport/Content with the path and "ButtonLeve1".."110"
//                     (each: Plate, State, Caption, NoHintMark), Scrollbar
//   PageBar           BtnPageOn, PageTop, PageGoitem, PageDown, BtnPageDn
#pragma once

#include <functional>

#include "platform/scene/game_object.h"

namespace modes {

inline constexpr const char* kTemplateCanJuLevelPanel = "prefabs/CanJu/LevelPanel";
// A level button's fourth child: shown when the puzzle was once solved without any hint.
inline constexpr const char* kNoHintMark = "NoHintMark";
// The level panel's row of five stars ("Star1".."Star5"): the puzzle's difficulty.
inline constexpr const char* kLevelStars = "Stars";

// Level n of a page stands here on the content, measured from its foot (n = 1..110).
plat::Vec2 CanJuButtonPlace(int n);

plat::GameObject* BuildCanJuPanel(plat::GameObject* parent, plat::GameObject* homePanel,
                                  std::function<void()> loadGameScene);
void RegisterCanJuTemplates();

}  // namespace modes
