// The parts the game scene's builder and its templates share (game_scene_builder.cpp,
// game_scene_templates.cpp): the 540-to-720 art scale, the colours, the template paths and the
// small makers of objects. Internal to the builder: nothing else includes it.
#pragma once

#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_graphics.h"

namespace game_scene_detail {

using plat::Color;
using plat::GameObject;
using plat::Image;
using plat::Text;
using plat::TextAnchor;
using plat::Vec2;
using plat::Vec3;

// The art is drawn for a 540-wide screen; the canvas counts 720.
inline constexpr float kArt = 4.0f / 3.0f;
// Distance between two board points on the canvas (56 px of the board picture).
inline constexpr float kCell = 56 * kArt;

inline constexpr Color kCream{1.0f, 0.94f, 0.78f, 1};
inline constexpr Color kGoldText{1.0f, 0.84f, 0.47f, 1};
inline constexpr Color kInk{0.24f, 0.14f, 0.08f, 1};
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

// ---- small makers ----

inline GameObject* Node(const std::string& name, GameObject* parent, Vec2 pos = {},
                        Vec2 size = {0, 0}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetAnchoredPosition(pos);
  go->transform()->SetSizeDelta(size);
  return go;
}

inline Image* AddImage(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                       const std::string& sprite, Color color = Color::White()) {
  Image* image = Node(name, parent, pos, size)->AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

// An image at the picture's own size on the 540 scale, carried to the canvas.
inline Image* AddArt(const std::string& name, GameObject* parent, Vec2 pos, Vec2 artSize,
                     const std::string& sprite) {
  return AddImage(name, parent, pos, artSize * kArt, sprite);
}

inline Text* AddText(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                     const std::string& text, int fontSize, Color color = kInk,
                     TextAnchor anchor = TextAnchor::MiddleCenter) {
  Text* t = Node(name, parent, pos, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = anchor;
  return t;
}

inline void Stretch(GameObject* go) {
  go->transform()->StretchToParent();
}

// Half the canvas height: what a position measured from the middle of the 720 x 1280 canvas
// gives up when it is measured from the top or the foot instead.
inline constexpr float kTop = 640;
// Holds an object to the top (or the foot) of its parent; its position counts from there.
inline void ToTop(GameObject* go) {
  go->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
}
inline void ToFoot(GameObject* go) {
  go->transform()->SetAnchors({0.5f, 0}, {0.5f, 0});
}

// A full-screen shade that also keeps taps off whatever lies below it.
inline Image* AddShade(GameObject* parent, float alpha) {
  Image* shade = AddImage("Shade", parent, {}, {}, "UI/white", Color{0, 0, 0, alpha});
  Stretch(shade->gameObject());
  return shade;
}

// Registers the templates the table opens (game_scene_templates.cpp).
void RegisterGameTemplates();

}  // namespace game_scene_detail
