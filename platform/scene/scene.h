// The scene layer of our engine: include this one header.
//
// What lives where
//   application.h     Application (the frame loop: input → updates → timers and tweens → layout
//                     → draw list), Screen
//   game_object.h     GameObject: name, tag, active flags, children, components, Find
//   component.h       Component: lifecycle hooks, Invoke by name, StartCoroutine; CloneMap
//   transform.h       Transform / RectTransform: hierarchy, placement, rectangle layout
//   world.h           Destroy, Instantiate, DontDestroyOnLoad; scenes (SceneManager,
//                     AsyncOperation) and templates (Templates) by name
//   ref.h             Ref<T>: a pointer that reads null once its target is destroyed
//   singleton.h       Singleton_<T> (component) and Singleton<T> (plain object)
//   ui_graphics.h     Camera, Canvas, CanvasScaler, CanvasGroup, Image, Text, masks, markup
//   ui_controls.h     Button, Toggle, ToggleGroup, Scrollbar, ScrollRect, InputField,
//                     EventTriggerListener
//   ui_event.h        UiEvent: the listener lists of the controls
//   layout.h          Vertical/Horizontal/GridLayoutGroup, ContentSizeFitter
//   animator.h        Animator and AnimationClip: sprite-frame animations with events
//   event_system.h    EventSystem (hit query, pointer delivery, selection), Input
//   tween_shortcuts.h DOMove, DOLocalMove, DOScale, DOFade, DOFillAmount, ... on scene objects
//
// Coordinates: world space is screen pixels with y up from the lower-left corner; the draw list
// and input events are in screen pixels with y down (transform.h tells the whole story).
//
// A test or a tool runs the game on the virtual clock:
//   plat::Application app;                       // virtual clock, 540 × 960 screen
//   plat::SceneManager::Register("Scenes/MenuScene", BuildMenu);
//   plat::SceneManager::LoadScene("Scenes/MenuScene");
//   app.RunFor(1.0);                             // 60 frames of 1/60 s
//   const plat::DrawList& frame = app.drawList();
#pragma once

#include "platform/scene/animator.h"
#include "platform/scene/application.h"
#include "platform/scene/component.h"
#include "platform/scene/event_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layout.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/scene/transform.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_event.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
