// The small makers the scene builders share: an object at a place and size, an image, a picture
// at its own size on the art's scale, a text (and one that takes no taps), a captioned button, a
// full-screen shade, anchoring to the top or foot, and the arrow of a move (a shaft and a head
// spanned between two points).
//
//   using namespace scene_makers;
//   Image* frame = AddArt("Frame", panel, {0, 40}, {472, 312}, "UI/dialog_bg");
//   AddText("Title", frame->gameObject(), {0, 120}, {400, 50}, "排位赛", 34);
//
// Sizes and positions are in canvas units: the scenes lay out on a 720 x 1280 canvas, the art is
// drawn for a 540-wide screen, so a picture's own size is carried over by kArt.
#pragma once

#include <cmath>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_graphics.h"

namespace scene_makers {

using plat::Color;
using plat::GameObject;
using plat::Image;
using plat::Text;
using plat::TextAnchor;
using plat::Vec2;

// The art is drawn for a 540-wide screen; the canvas counts 720.
inline constexpr float kArt = 4.0f / 3.0f;
// Half the canvas height: what a position measured from the middle of the canvas gives up when
// it is measured from the top or the foot instead.
inline constexpr float kTop = 640;

// The palette of the wood-and-lacquer screens.
inline constexpr Color kCream{1.0f, 0.94f, 0.78f, 1};
inline constexpr Color kGoldText{1.0f, 0.84f, 0.47f, 1};
inline constexpr Color kInk{0.24f, 0.14f, 0.08f, 1};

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

// A text that takes no taps: a caption over a button or a row lets the tap reach what is under
// it (a tap bubbles up to the button anyway; a caption that overhangs its button must not catch
// taps meant for its neighbours).
inline Text* AddLabel(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                      const std::string& text, int fontSize, Color color = kInk,
                      TextAnchor anchor = TextAnchor::MiddleCenter) {
  Text* t = AddText(name, parent, pos, size, text, fontSize, color, anchor);
  t->raycastTarget = false;
  return t;
}

// A button picture at its own size on the 540 scale with a cream caption across it.
inline GameObject* AddTextButton(const std::string& name, GameObject* parent, Vec2 pos,
                                 Vec2 artSize, const std::string& sprite, const std::string& label,
                                 int fontSize = 30) {
  Image* b = AddArt(name, parent, pos, artSize, sprite);
  AddLabel("Text", b->gameObject(), {0, 3}, artSize * kArt, label, fontSize, kCream);
  return b->gameObject();
}

inline void Stretch(GameObject* go) {
  go->transform()->StretchToParent();
}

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

// A rectangle from a to b, `thick` wide (a plain image turned about its centre).
inline void Span(plat::Image* image, Vec2 a, Vec2 b, float thick) {
  const Vec2 d{b.x - a.x, b.y - a.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  plat::Transform* t = image->transform();
  t->SetAnchoredPosition({(a.x + b.x) / 2, (a.y + b.y) / 2});
  t->SetSizeDelta({len, thick});
  t->SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 180.0f / 3.14159265f});
}

// An arrow from a to b of a shaft and a head. The shaft stops where the head begins; the head's
// tip stops short of the point's centre, so a piece standing there stays readable.
inline void SpanArrow(plat::Image* shaft, plat::Image* head, Vec2 a, Vec2 b) {
  const Vec2 d{b.x - a.x, b.y - a.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  const Vec2 u{d.x / len, d.y / len};
  const Vec2 tip{b.x - u.x * 8, b.y - u.y * 8};
  const Vec2 base{tip.x - u.x * 30, tip.y - u.y * 30};
  Span(shaft, a, {base.x + u.x * 2, base.y + u.y * 2}, 10);
  Span(head, base, tip, 30);
}

}  // namespace scene_makers
