// Input as the backends deliver it to the scene layer, in screen pixels (see types.h).
#pragma once

#include <string>

#include "platform/base/types.h"

namespace plat {

enum class Key {
  Unknown,
  Escape,  // the back key
  Home,
  Return,
  Up,
  Down,
  Left,
  Right,
  Backspace,
  Delete,
  Tab,
  Backquote,  // opens the debug console
};

struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    Scroll,  // the mouse wheel: `wheel` holds its steps, `position` where the pointer is
    KeyDown,
    TextInput,  // `text` holds UTF-8 typed by the user
    Resize,     // `size` is the new screen size
    Pause,      // the application lost focus / was minimised
    Resume,
    Quit,
  };
  Type type = Type::PointerDown;
  Vec2 position;  // pointer events
  Vec2 wheel;     // Scroll: steps to the right (x) and away from the user (y)
  Key key = Key::Unknown;
  std::string text;
  Vec2 size;
};

}  // namespace plat
