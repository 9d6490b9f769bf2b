// The parts the game scene's builder and its templates share (game_scene_builder.cpp,
// game_scene_templates.cpp): the board's cell, the template paths and, from ui/scene_makers.h,
// the art scale, the palette and the small makers. Internal to the builder: nothing else
// includes it.
#pragma once

#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_graphics.h"
#include "ui/scene_makers.h"

namespace game_scene_detail {

// The art scale, the palette and the small makers (Node, AddImage, AddArt, AddText, Stretch,
// ToTop, ToFoot, AddShade) are the ones every scene builder uses.
using namespace scene_makers;
using plat::Vec3;

// Distance between two board points on the canvas (56 px of the board picture).
inline constexpr float kCell = 56 * kArt;

inline constexpr Color kButtonLabel{0.45f, 0.27f, 0.12f, 1};

inline constexpr const char* kTemplateNewWinOrLose = "prefabs/NewWinOrLose/NewWinOrLose";
inline constexpr const char* kTemplateWinOrLoss = "prefabs/WinOrLoss/WinOrLoss";
inline constexpr const char* kTemplateTips = "prefabs/Tips/Tips";
inline constexpr const char* kTemplateNewUIBtn = "prefabs/NewUIBtn";
inline constexpr const char* kTemplateSetting = "prefabs/Setting/Setting";
inline constexpr const char* kTemplateChi = "prefabs/Effect/chi";
inline constexpr const char* kTemplateJiangjun = "prefabs/Effect/jiangjun";
inline constexpr const char* kTemplateJuesha = "prefabs/Effect/juesha";
inline constexpr const char* kTemplateTipLife = "prefabs/Effect/TipLife";
inline constexpr const char* kTemplateJiangjunTw = "prefabs/Effect/jiangjun_tw";
inline constexpr const char* kTemplateJueshaTw = "prefabs/Effect/juesha_tw";
inline constexpr const char* kTemplateGameMatchPanel = "prefabs/MatchAni/GameMatchPanel";

// Registers the templates the table opens (game_scene_templates.cpp).
void RegisterGameTemplates();

}  // namespace game_scene_detail
