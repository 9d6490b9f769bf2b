// The home panel's pagers.
//
// PageView sits on a horizontal scroll view whose content holds one child per page. Toggles
// "shop", "battle", "rewared" choose pages 0, 1, 2; a swipe moves one page (never past page 1,
// the page of the mode buttons); the view eases to its page in half a second and is held there,
// so it follows swipes, not the finger. On a tall screen (height / width 1.8 or more) the view
// moves 30 units down and becomes 1100 high.
//
// pageviewtwo is the map variant: pages -1, 0, 1 slide the HomeMap 700 units per page.
//
// GameController relays buttons and toggle events to a PageView.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/scene/component.h"
#include "platform/scene/event_system.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_controls.h"

class PageView : public plat::Component,
                 public plat::IBeginDragHandler,
                 public plat::IDragHandler,
                 public plat::IEndDragHandler {
 public:
  void Start() override;
  void Update() override;
  void OnBeginDrag(plat::PointerEventData& e) override;
  void OnDrag(plat::PointerEventData& e) override;
  void OnEndDrag(plat::PointerEventData& e) override;

  virtual void pageTo(int index);
  virtual void SelectMapBtn(int index);  // the button sound, then pageTo
  virtual void ToggleChange(plat::GameObject* toggle);

  plat::Ref<plat::ScrollRect> rect;
  std::vector<float> posList;
  int curIndex = 0;
  float targethorizontal = 0;
  bool isDrag = true;
  float startTime = 0;
  float speed = 2;
  float dragThreshold = 0.1f;
  bool isDragging = false;
  plat::Vec2 startPos;
  float startDragHorizontal = 0;
  std::vector<plat::Ref<plat::Toggle>> toggleArray;  // "shop", "battle", "rewared"
  float sensitivity = 0;                             // not read
  plat::Ref<plat::Transform> HomeMap;                // not read

 protected:
  void allTogglesOff();
  void toggleOn(int index);
  void bindToggles();
};

class pageviewtwo : public PageView {
 public:
  void Start() override;
  void Update() override;
  void OnEndDrag(plat::PointerEventData& e) override;

  void pageTo(int index) override;        // curIndex and its toggle, the map stays
  void SelectMapBtn(int index) override;  // slides HomeMap to page index (-1, 0, 1)
  void ToggleChange(plat::GameObject* toggle) override;
};

class GameController : public plat::Component {
 public:
  void OnButtonDown();  // page 1
  void OnValueChanged0(bool check);
  void OnValueChanged1(bool check);
  void OnValueChanged2(bool check);
  void OnValueChanged3(bool check);

  plat::Ref<PageView> pageView;

 private:
  void changed(int page, bool check);
};
