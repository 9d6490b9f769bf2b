// What one frame draws: the contract between the scene layer, which builds the list from the
// visible widgets (back to front), and the render backends (SDL window or headless surface),
// which turn it into pixels. Coordinates are screen pixels (see types.h).
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

namespace plat {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// How an image is cut by its fill amount (1 = whole image).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A stretch of text in one colour; markup such as <color='#RRGGBB'>…</color> is already
// resolved into runs by the scene layer.
struct TextRun {
  std::string text;  // UTF-8
  Color color;
};

struct DrawImage {
  std::string sprite;     // resource path ("Head/1"); empty draws a plain rectangle of `color`
  Rect dest;              // unrotated destination rectangle
  Color color;            // tint and alpha, multiplied with the sprite
  float rotationDeg = 0;  // clockwise, about the centre of dest
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top
};

struct DrawText {
  std::vector<TextRun> runs;
  Rect box;
  std::string font;  // resource path ("GameFont/Regular_0"); empty: the default font
  int size = 24;     // pixel height
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool wrap = true;  // wrap at the box width; false lets lines overflow
  float lineSpacing = 1;
  float alpha = 1;  // group alpha on top of each run's colour
};

struct DrawCommand {
  enum class Kind { Image, Text, PushClip, PopClip };
  Kind kind = Kind::Image;
  DrawImage image;  // Kind::Image
  DrawText text;    // Kind::Text
  Rect clip;  // Kind::PushClip: later commands are cut to this rectangle (nested clips intersect)
};

struct DrawList {
  Vec2 screenSize;  // the screen the game sees, in pixels
  Rect viewport;    // where the game's camera draws; outside it is letterbox black
  Color clearColor = Color::Black();
  std::vector<DrawCommand> commands;  // back to front

  void Clear() { commands.clear(); }
};

}  // namespace plat
