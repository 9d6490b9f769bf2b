// ShowBigPanl: the full-size board preview "prefabs/Shop/ShowBigPanl", opened from a board's
// picture in the shop under the scene's "ShopNode". Its children: 0 "BigPanlBtn" (a shade over
// the whole screen, with the frame: a tap anywhere closes the preview), 1 the board's picture,
// 2 the close mark.
#pragma once

#include "platform/scene/component.h"

class ShowBigPanl : public plat::Component {
 public:
  ShowBigPanl() = default;
  ShowBigPanl(const ShowBigPanl& other) : plat::Component(other) {}

  void Start() override;  // binds "BigPanlBtn" to CloseFun
  void CloseFun();        // destroys the preview
};
