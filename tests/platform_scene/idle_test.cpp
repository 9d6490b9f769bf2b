// Idle frames: whether the layer wants the next frame, when, and whether a frame drew anything
// new, for the things that move or change on screen. The window loop is played on the virtual
// clock: a frame when one is wanted (60 a second), else the clock jumps to the due time, and
// nothing at all when only an outside event could bring work.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/animator.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "test_input.h"

namespace plat {
namespace {

constexpr double kNever = INFINITY;
constexpr double kFrame = 1.0 / 60;

// Turns its object a little every frame, with no tween or timer the layer could see.
class Spin : public Component {
 public:
  void Update() override {
    Vec3 e = transform()->localEulerAngles();
    e.z -= 30 * Time::deltaTime();
    transform()->SetLocalEulerAngles(e);
  }
};

// Counts up once a second on its label, as a per-second clock does.
class Ticker : public Component {
 public:
  Text* label = nullptr;
  int count = 0;
  void Start() override {
    InvokeRepeating("Tick", 1, 1, [this] { label->text = std::to_string(++count); });
  }
};

// A canvas with a board picture and a label, settled.
// Changes its label in its first Update and never again.
class Relabel : public Component {
 public:
  Text* label = nullptr;
  void Update() override {
    if (label->text != "黑方走棋") label->text = "黑方走棋";
  }
};

class IdleScreen {
 public:
  IdleScreen() {
    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    canvasObj->AddComponent<CanvasScaler>()->referenceResolution = {540, 960};
    canvas = canvasObj;
    image = box("Board", {0, 0}, {300, 300});
    label = GameObject::Create("Label", canvas)->AddComponent<Text>();
    label->text = "红方走棋";
    label->transform()->SetSizeDelta({300, 60});
    Settle();
  }
  Image* box(const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* g = GameObject::Create(name, canvas);
    g->transform()->SetAnchoredPosition(pos);
    g->transform()->SetSizeDelta(size);
    return g->AddComponent<Image>();
  }
  // Frames until nothing more is wanted now.
  void Settle() {
    for (int i = 0; i < 10 && app.SecondsToNextFrame() == 0; ++i) app.Frame(kFrame);
  }

 public:
  struct Counted {
    int frames = 0;
    int drawn = 0;
  };
  // The idle window loop over `seconds` of the virtual clock.
  Counted Loop(double seconds) {
    Counted c;
    double t = 0;
    for (;;) {
      const double wait = app.SecondsToNextFrame();
      const double step = wait == 0 ? kFrame : wait;
      if (t + step > seconds + 1e-9) break;  // also when only an event would wake it
      app.Frame(step);
      t += step;
      ++c.frames;
      c.drawn += app.drawingChanged() ? 1 : 0;
    }
    return c;
  }

  Application app;
  GameObject* canvas = nullptr;
  Image* image = nullptr;
  Text* label = nullptr;
};

TEST(Idle, AStillScreenRunsAndDrawsNothing) {
  IdleScreen s;
  Application& app = s.app;
  EXPECT_FALSE(app.drawingChanged());
  EXPECT_EQ(app.SecondsToNextFrame(), kNever);
  const IdleScreen::Counted c = s.Loop(5);
  EXPECT_EQ(c.frames, 0);
  EXPECT_EQ(c.drawn, 0);
}

TEST(Idle, WhatMovesOrChangesAsksForFramesAndOnlyNewPicturesCountAsDrawn) {
  struct Case {
    const char* what;
    std::function<void(IdleScreen&)> start;
    int minFrames, maxFrames, minDrawn, maxDrawn;  // in 5.5 s (a clock's first tick is 1 s in)
  };
  const std::vector<Case> cases = {
      {"a visible clock ticking each second through its timer",
       [](IdleScreen& t) { t.label->gameObject()->AddComponent<Ticker>()->label = t.label; }, 5, 11,
       5, 5},
      {"a tween of one second moving the board",
       [](IdleScreen& t) {
         Transform* tr = t.image->transform();
         t.app.time().tweens().To<Vec2>(
             t.image->lifeRef(), [tr] { return tr->anchoredPosition(); },
             [tr](Vec2 v) { tr->SetAnchoredPosition(v); }, Vec2{100, 0}, 1.f);
       },
       58, 64, 58, 62},
      {"a component turning its object every frame",
       [](IdleScreen& t) { t.image->gameObject()->AddComponent<Spin>(); }, 329, 331, 329, 331},
      {"a one-second animation whose pose does not show",
       [](IdleScreen& t) {
         auto clip = std::make_shared<AnimationClip>();
         clip->name = "wait";
         clip->length = 1;
         clip->pose = [](Animator&, float) {};
         Animator* a = t.image->gameObject()->AddComponent<Animator>();
         a->clips.push_back(clip);
         a->Play("wait");
       },
       58, 64, 0, 1},
      {"a delayed call that shows a label after 2 s",
       [](IdleScreen& t) {
         t.label->gameObject()->SetActive(false);
         t.app.Frame(kFrame);
         t.image->Invoke("Show", 2, [&t] { t.label->gameObject()->SetActive(true); });
       },
       2, 3, 1, 1},
      {"an object destroyed 1.5 s from now",
       [](IdleScreen& t) { Destroy(t.image->gameObject(), 1.5f); }, 2, 3, 1, 1},
      {"a text changed once by a frame's own step",
       [](IdleScreen& t) { t.label->gameObject()->AddComponent<Relabel>()->label = t.label; }, 2, 2,
       1, 1},
      {"a tap on nothing",
       [](IdleScreen& t) {
         t.app.PushEvent(test::PointerAt(InputEvent::Type::PointerDown, {5, 5}));
       },
       1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IdleScreen s;  // each case on a screen of its own
    c.start(s);
    const IdleScreen::Counted n = s.Loop(5.5);
    EXPECT_GE(n.frames, c.minFrames);
    EXPECT_LE(n.frames, c.maxFrames);
    EXPECT_GE(n.drawn, c.minDrawn);
    EXPECT_LE(n.drawn, c.maxDrawn);
  }
}

}  // namespace
}  // namespace plat
