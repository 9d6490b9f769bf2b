// The frame loop: one Application owns the scene world, the game's clock with its timers and
// tweens, and the event system, and turns input events into frames and frames into draw lists.
//
// Index
//   Application::Options   clock source, first screen size
//   PushEvent              queue an input event (taken at the start of the next frame)
//   Frame                  run one frame (virtual clock: advanced by dt first)
//   RunFrames / RunFor     many frames of the virtual clock
//   drawList               what the last frame drew
//   Screen                 width and height for game code
//   Idle                   drawingChanged, SecondsToNextFrame: when a window loop must draw
//                          and how long it may sleep
//
// One frame, in this order:
//   1. clock step (TimeSystem::BeginFrame)
//   2. pending scene switches (the frame boundary)
//   3. input: pointer, key and text events to the event system; resize; pause/resume reach
//      OnApplicationPause
//   4. Start of components enabled since the last frame
//   5. FixedUpdate, as many times as fixed steps are due
//   6. Update
//   7. dispatch queue, delayed calls, background steps (TimeSystem::RunTimers)
//   8. tweens (TimeSystem::RunTweens)
//   9. LateUpdate
//  10. Destroy(obj, delay) timers, then every destroy of the frame takes effect (OnDisable,
//      OnDestroy, memory)
//  11. layout of root canvases and layout groups, then the draw list (back to front, y
//      flipped to screen space)
//  12. background steps waiting for the end of the frame (TimeSystem::EndFrame)
//
// Idle. A desktop window draws only what changed and otherwise sleeps, and the game code need
// not know: after each frame the layer says whether the frame's draw list differs from the one
// before (drawingChanged: only then is it worth presenting) and how long the loop may wait for
// the next frame (SecondsToNextFrame). A frame is wanted at once while input waits, a scene
// switch is pending, the last frame drew something new (what moves this frame may move in the
// next), an animation plays or the clock's timers say so (TimeSystem::SecondsToNextFrame: a
// tween, a posted function, a background step waiting for a frame); otherwise at the earliest
// delayed call, timed wait or delayed destroy, or only at the next outside event. The headless
// driver and the virtual clock ignore all of this: they run every frame they are asked for.
//
// Tests make as many Applications as they like, one after another; the newest one alive is the
// current one that static calls (GameObject::Find, Input, SceneManager, Time) use, and its
// destructor tears everything down (OnDisable/OnDestroy for every object).
#pragma once

#include <memory>
#include <vector>

#include "platform/base/draw_list.h"
#include "platform/base/input_event.h"
#include "platform/scene/event_system.h"
#include "platform/scene/world.h"
#include "platform/time/time_system.h"

namespace plat {

class Application {
 public:
  struct Options {
    ClockSource clock = ClockSource::Virtual;
    Vec2 screenSize{540, 960};
  };
  Application();
  explicit Application(Options options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The newest Application alive, or null.
  static Application* Current();

  // Parts
  World& world() { return *world_; }
  TimeSystem& time() { return *time_; }
  EventSystem& eventSystem() { return *events_; }

  // Input
  void PushEvent(const InputEvent& e);

  // Frames. With a virtual clock `dt` moves it on first; a real clock measures its own step.
  void Frame(double dt = 1.0 / 60);
  void RunFrames(int count, double dt = 1.0 / 60);
  void RunFor(double seconds, double dt = 1.0 / 60);  // both stop once Quit() was called
  const DrawList& drawList() const { return drawList_; }
  int frameCount() const { return frames_; }

  // Idle (see the top of this file)
  bool drawingChanged() const { return drawingChanged_; }  // the first frame counts as changed
  double SecondsToNextFrame() const;  // 0: the next frame now; infinity: only an event

  // Screen
  Vec2 screenSize() const { return world_->screenSize(); }
  void SetScreenSize(Vec2 size);

  // State
  bool paused() const { return paused_; }
  bool quitRequested() const { return quit_; }
  void Quit() { quit_ = true; }
  // An input field has the focus: the window should deliver text input.
  bool wantsTextInput() const;

 private:
  void handle(const InputEvent& e);
  void driveCanvases();

  Application* previous_ = nullptr;
  std::unique_ptr<TimeSystem> time_;
  std::unique_ptr<World> world_;
  std::unique_ptr<EventSystem> events_;
  std::vector<InputEvent> queue_;
  DrawList drawList_;
  DrawList previousDrawList_;
  bool drawingChanged_ = true;
  int frames_ = 0;
  bool paused_ = false;
  bool quit_ = false;
};

// The screen of the current Application in pixels (0 with none), for game code.
struct Screen {
  static int width();
  static int height();
};

}  // namespace plat
