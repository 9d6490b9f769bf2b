#include "platform/scene/application.h"

#include <algorithm>
#include <limits>

#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/ui_walk.h"

namespace plat {
namespace {
Application* gApp = nullptr;

bool SameImage(const DrawImage& a, const DrawImage& b) {
  return a.sprite == b.sprite && a.dest == b.dest && a.color == b.color &&
         a.rotationDeg == b.rotationDeg && a.fill == b.fill && a.fillAmount == b.fillAmount &&
         a.fillOrigin == b.fillOrigin;
}

bool SameText(const DrawText& a, const DrawText& b) {
  if (a.runs.size() != b.runs.size()) return false;
  for (std::size_t i = 0; i < a.runs.size(); ++i) {
    if (a.runs[i].text != b.runs[i].text || !(a.runs[i].color == b.runs[i].color)) return false;
  }
  return a.box == b.box && a.font == b.font && a.size == b.size && a.anchor == b.anchor &&
         a.wrap == b.wrap && a.lineSpacing == b.lineSpacing && a.alpha == b.alpha;
}

// Whether two frames put the same pixels on screen (command by command).
bool SameDrawing(const DrawList& a, const DrawList& b) {
  if (!(a.screenSize == b.screenSize) || !(a.viewport == b.viewport) ||
      !(a.clearColor == b.clearColor) || a.commands.size() != b.commands.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.commands.size(); ++i) {
    const DrawCommand& x = a.commands[i];
    const DrawCommand& y = b.commands[i];
    if (x.kind != y.kind) return false;
    switch (x.kind) {
      case DrawCommand::Kind::Image:
        if (!SameImage(x.image, y.image)) return false;
        break;
      case DrawCommand::Kind::Text:
        if (!SameText(x.text, y.text)) return false;
        break;
      case DrawCommand::Kind::PushClip:
        if (!(x.clip == y.clip)) return false;
        break;
      case DrawCommand::Kind::PopClip:
        break;
    }
  }
  return true;
}

}  // namespace

Application::Application() : Application(Options{}) {}

Application::Application(Options options)
    : previous_(gApp),
      time_(std::make_unique<TimeSystem>(options.clock)),
      world_(std::make_unique<World>()) {
  world_->app_ = this;
  world_->SetScreenSize(options.screenSize);
  events_ = std::make_unique<EventSystem>(*world_);
  // Background steps end when their component's object goes inactive or the component dies;
  // delayed calls and tweens see the component's token end by themselves.
  CoroutineRunner* runner = &time_->coroutines();
  world_->SetDeactivateHook([runner](Component* c) { runner->StopAllCoroutines(c->lifeRef()); });
  gApp = this;
}

Application::~Application() {
  // Objects say goodbye while everything they may call in OnDisable/OnDestroy still works.
  world_.reset();
  events_.reset();
  time_.reset();
  if (gApp == this) gApp = previous_;
}

Application* Application::Current() {
  return gApp;
}

void Application::PushEvent(const InputEvent& e) {
  queue_.push_back(e);
}

void Application::SetScreenSize(Vec2 size) {
  if (!(size.x > 0 && size.y > 0)) return;
  world_->SetScreenSize(size);
  driveCanvases();
}

bool Application::wantsTextInput() const {
  GameObject* sel = events_->currentSelectedGameObject();
  if (!sel) return false;
  InputField* field = sel->GetComponent<InputField>();
  return field && field->isFocused();
}

void Application::driveCanvases() {
  for (Scene* s : {&world_->activeScene(), &world_->keptScene()})
    for (GameObject* root : s->GetRootGameObjects())
      if (Canvas* c = root->GetComponent<Canvas>()) c->Drive();
  world_->RunLayout();
}

void Application::handle(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::Resize:
      SetScreenSize(e.size);
      break;
    case InputEvent::Type::Pause:
      if (!paused_) {
        paused_ = true;
        world_->SendApplicationPause(true);
      }
      break;
    case InputEvent::Type::Resume:
      if (paused_) {
        paused_ = false;
        world_->SendApplicationPause(false);
      }
      break;
    case InputEvent::Type::Quit:
      quit_ = true;
      break;
    default:
      events_->Process(e);
      break;
  }
}

void Application::Frame(double dt) {
  if (time_->clock().source() == ClockSource::Virtual) time_->clock().Advance(dt);
  // 1. clock
  time_->BeginFrame();
  ++frames_;
  world_->frameRequested_ = false;  // asked again by whatever still moves
  // 2. the frame boundary: scene switches
  world_->ProcessSceneLoads();
  // 3. input (events pushed by handlers go to the next frame)
  events_->BeginFrame();
  std::vector<InputEvent> events = std::move(queue_);
  queue_.clear();
  for (const InputEvent& e : events) handle(e);
  driveCanvases();
  // 4-6. Start, fixed steps, Update
  world_->RunStarts();
  while (time_->NextFixedStep()) world_->RunFixedUpdate();
  world_->RunStarts();  // components that a fixed step switched on start before Update
  world_->RunUpdate();
  // 7-8. dispatch queue, delayed calls, background steps; tweens
  time_->RunTimers();
  time_->RunTweens();
  // 9. LateUpdate
  world_->RunLateUpdate();
  // 10. destroys of this frame
  world_->AdvanceDelayedDestroys(time_->clock().deltaTime());
  world_->FlushDestroys();
  // 11. layout (canvases, layout groups) and drawing
  driveCanvases();
  std::swap(previousDrawList_, drawList_);
  BuildDrawList(*world_, drawList_);
  drawingChanged_ = frames_ == 1 || !SameDrawing(drawList_, previousDrawList_);
  // 12. end of frame
  time_->EndFrame();
}

double Application::SecondsToNextFrame() const {
  if (!queue_.empty() || !world_->loads_.empty() || world_->frameRequested_ || drawingChanged_ ||
      !world_->startQueue_.empty() || !world_->destroyObjects_.empty() ||
      !world_->destroyComponents_.empty()) {
    return 0;
  }
  double wait = time_->SecondsToNextFrame();
  // Destroy(obj, delay) counts scaled time down frame by frame.
  const float scale = time_->clock().timeScale();
  if (scale > 0) {
    for (const World::DelayedDestroy& d : world_->delayedDestroys_) {
      if (!d.object && !d.component) continue;
      wait = std::min(wait, std::max(0.0, static_cast<double>(d.remaining) / scale));
    }
  }
  return wait;
}

void Application::RunFrames(int count, double dt) {
  for (int i = 0; i < count && !quit_; ++i) Frame(dt);
}

void Application::RunFor(double seconds, double dt) {
  // Like RunFrames: no frames once the game has asked to quit.
  ForEachFrameStep(
      seconds, dt,
      [this](double step) {
        if (!quit_) Frame(step);
      },
      "SCENE");
}

int Screen::width() {
  Application* app = Application::Current();
  return app ? static_cast<int>(app->screenSize().x) : 0;
}

int Screen::height() {
  Application* app = Application::Current();
  return app ? static_cast<int>(app->screenSize().y) : 0;
}

}  // namespace plat
