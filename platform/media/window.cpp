#include "platform/media/window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "platform/base/log.h"

namespace plat {
namespace {

// The event type of Wake, registered once with SDL (0 until then).
std::atomic<Uint32> gWakeEvent{0};

Key keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKQUOTE:
      return Key::Backquote;
    default:
      return Key::Unknown;
  }
}

}  // namespace

WindowRenderer::WindowRenderer(Options options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(std::string("RES: no display: ") + SDL_GetError());
    return;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(options.size.x), static_cast<int>(options.size.y),
                             SDL_WINDOW_RESIZABLE);
  if (!window_) {
    LogError(std::string("RES: cannot open the window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    LogError(std::string("RES: cannot draw into the window: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_StopTextInput();
  if (gWakeEvent.load() == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type != static_cast<Uint32>(-1)) gWakeEvent.store(type);
  }
  Attach(sdlRenderer_);
}

WindowRenderer::~WindowRenderer() {
  Detach();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

Vec2 WindowRenderer::outputSize() const {
  int w = 0, h = 0;
  if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void WindowRenderer::Present() {
  if (sdlRenderer_) SDL_RenderPresent(sdlRenderer_);
  redraw_ = false;
}

bool WindowRenderer::WaitForEvent(double seconds) {
  if (!window_) return false;
  if (!(seconds < static_cast<double>(std::numeric_limits<int>::max() / 1000))) {
    return SDL_WaitEvent(nullptr) == 1;
  }
  // Whole milliseconds, rounded up: waking a little late is fine, early would spin.
  const int ms = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000));
  return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

void WindowRenderer::Wake() {
  const Uint32 type = gWakeEvent.load();
  if (type == 0) return;
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

void WindowRenderer::SetEventFilter(std::function<bool(const SDL_Event&)> filter) {
  filter_ = std::move(filter);
}

void WindowRenderer::SetTextInput(bool on) {
  if (on == textInput_) return;
  textInput_ = on;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

std::vector<InputEvent> WindowRenderer::PollEvents() {
  std::vector<InputEvent> out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ++eventsSeen_;
    if (filter_ && filter_(e)) continue;
    InputEvent ie;
    switch (e.type) {
      case SDL_QUIT:
        ie.type = InputEvent::Type::Quit;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) continue;
        ie.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                : InputEvent::Type::PointerUp;
        ie.position =
            OutputToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        ie.type = InputEvent::Type::PointerMove;
        ie.position =
            OutputToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_MOUSEWHEEL: {
        ie.type = InputEvent::Type::Scroll;
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        ie.wheel = {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)};
        if (ie.wheel.x == 0 && ie.wheel.y == 0) continue;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        ie.position = OutputToScreen({static_cast<float>(x), static_cast<float>(y)});
        break;
      }
      case SDL_KEYDOWN:
        ie.type = InputEvent::Type::KeyDown;
        ie.key = keyOf(e.key.keysym.sym);
        if (ie.key == Key::Unknown) continue;
        break;
      case SDL_TEXTINPUT:
        ie.type = InputEvent::Type::TextInput;
        ie.text = e.text.text;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
            redraw_ = true;
            continue;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            redraw_ = true;
            ie.type = InputEvent::Type::Resize;
            ie.size = outputSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            ie.type = InputEvent::Type::Pause;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            redraw_ = true;
            ie.type = InputEvent::Type::Resume;
            break;
          default:
            continue;
        }
        break;
      default:
        continue;
    }
    out.push_back(std::move(ie));
  }
  return out;
}

}  // namespace plat
