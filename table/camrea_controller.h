// CamreaController: the scene camera's view of the game's 9:16 picture. It works out where a 9:16
// frame lies on this screen (widthShoudSize, heightShoudSize, rectwidth, rectHight: a screen
// wider than 9:16 would pillar-box it, a narrower one cut it at both sides) and gives the camera
// the whole screen: everything at the table is drawn on the interface's canvas, which fits the
// 9:16 table into any window itself (GamePadUI::FitToScreen) and reaches every edge with its
// background, as the menu does. A viewport of the 9:16 frame would clip that canvas and leave
// bars at the sides. Set when it starts and again whenever the screen's size changes.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_graphics.h"

class CamreaController : public plat::Component {
 public:
  void Start() override;
  void OnDestroy() override;
  // The 9:16 frame's sizes for the current screen, and the camera's viewport.
  void Apply();

  float ScaleWithWidth = 9;
  float ScaleWithHight = 16;
  plat::Ref<plat::Camera> MAIN_CAMERA;
  float rectHight = 1;
  float rectwidth = 1;
  float widthShoudSize = 0;
  float heightShoudSize = 0;

 private:
  int listener_ = 0;
};
