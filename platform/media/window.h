// The game's desktop window: a resizable 540x960 window drawn by SDL's renderer, and the pump
// that turns the window's events into the layer's input events (platform/base/input_event.h).
//
//   plat::WindowRenderer window({"中国象棋", {540, 960}});
//   while (!app.quitRequested()) {
//     for (auto& e : window.PollEvents()) app.PushEvent(e);
//     app.Frame();
//     window.Render(app.drawList());
//     gui.Frame(dt);                // optional debug GUI on top (gui.h)
//     window.Present();
//   }
//
// Pointer positions come out in the game's screen pixels (the inverse of the fit that Render
// uses). Resizing the window sends a Resize event with the new size, so the game's screen is
// the window and its camera letterboxes to 9:16. Losing focus or being minimised sends Pause,
// getting it back Resume; closing the window sends Quit.
//
// Idle: WaitForEvent sleeps until the window has an event or a time runs out; Wake, from any
// thread, ends that sleep (the dispatch queue's wake hook, so a worker's result is seen at once).
// When the window system asks for the picture again (uncovered, resized, shown) redrawNeeded()
// is true until the next Present.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/input_event.h"
#include "platform/media/renderer.h"

struct SDL_Window;
union SDL_Event;

namespace plat {

class WindowRenderer : public Renderer {
 public:
  struct Options {
    std::string title = "Xiangqi";
    Vec2 size{540, 960};
    bool vsync = true;
  };
  // Opens the window; ok() is false (and a line logged) when there is no display.
  explicit WindowRenderer(Options options);
  ~WindowRenderer() override;

  bool ok() const { return window_ != nullptr; }
  Vec2 outputSize() const override;
  void Present() override;

  // Input
  std::vector<InputEvent> PollEvents();
  // Every raw event goes here first (the debug GUI); returning true keeps it from the game.
  void SetEventFilter(std::function<bool(const SDL_Event&)> filter);
  // Text entry on or off (an input field has the focus).
  void SetTextInput(bool on);

  // Idle
  // Sleeps until an event is waiting (it stays queued for PollEvents) or `seconds` have passed;
  // true when an event came. Infinity waits for the event alone.
  bool WaitForEvent(double seconds);
  // Any thread: ends a WaitForEvent now (an event PollEvents drops).
  static void Wake();
  bool redrawNeeded() const { return redraw_; }
  // Every event PollEvents has taken from the window, the event filter's among them.
  uint64_t eventsSeen() const { return eventsSeen_; }

  SDL_Window* window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::function<bool(const SDL_Event&)> filter_;
  uint64_t eventsSeen_ = 0;
  bool textInput_ = false;
  bool redraw_ = true;
};

}  // namespace plat
