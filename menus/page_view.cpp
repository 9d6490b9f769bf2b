/*
 * Turns toggle clicks, swipes and relayed button events into page changes for two kinds of pager.
 * In PageView these lead to pageTo, which stores a target scroll position and restarts a timer;
 * Update then moves the scroll view towards that target frame by frame. Start has to run first,
 * since it works out the positions that pageTo looks up. pageviewtwo reuses the toggles and the
 * drag state but slides HomeMap with a tween, so its pageTo just marks a page and SelectMapBtn
 * does the moving.
 */
#include "menus/page_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/time/clock.h"
#include "table/table_ui_common.h"

namespace {

// The toggle names and their pages: index 0 "shop", 1 "battle", 2 "rewared".
int ToggleIndexOf(const std::string& name) {
  if (name == "shop") return 0;
  if (name == "battle") return 1;
  if (name == "rewared") return 2;
  return -1;
}

}  // namespace

// ---- PageView ----

void PageView::allTogglesOff() {
  for (auto& t : toggleArray)
    if (t) t->SetIsOn(false);
}

void PageView::toggleOn(int index) {
  if (index < 0 || index >= static_cast<int>(toggleArray.size())) return;
  if (plat::Toggle* t = toggleArray[static_cast<size_t>(index)].get()) t->SetIsOn(true);
}

void PageView::bindToggles() {
  allTogglesOff();
  for (auto& t : toggleArray) {
    if (!t) continue;
    plat::EventTriggerListener::Get(t->gameObject())->onClick = [this](plat::GameObject* go) {
      ToggleChange(go);
    };
    t->SetIsOn(false);
  }
  curIndex = 1;
  toggleOn(1);
}

void PageView::Start() {
  rect = GetComponent<plat::ScrollRect>();
  if (rect && rect->content) {
    const float viewWidth = rect->ViewBounds().width;
    const float contentWidth = rect->ContentBounds().width;
    const int pages = rect->content->childCount();
    for (int i = 0; i < pages; ++i) {
      // Scroll positions run from 0 to 1 over the width that can scroll, so three pages of 720
      // give 0, 720 / 1440 = 0.5 and 1. Content no wider than the view cannot scroll; the check
      // also avoids dividing by zero.
      posList.push_back(contentWidth > viewWidth
                            ? static_cast<float>(i) * viewWidth / (contentWidth - viewWidth)
                            : 0.0f);
    }
  }
  // A tall phone: the pages come down a little and grow, so the buttons fill the longer screen.
  const int width = plat::Screen::width();
  // The 720 x 1280 shape gives about 1.78 and stays as it is; 720 x 1440 gives 2.0 and is
  // adjusted.
  if (width > 0 && static_cast<float>(plat::Screen::height()) / static_cast<float>(width) >= 1.8f) {
    plat::Transform* t = transform();
    t->SetAnchoredPosition(t->anchoredPosition() + plat::Vec2{0, -30});
    t->SetSizeDelta({t->sizeDelta().x, 1100});
  }
  bindToggles();
}

void PageView::Update() {
  // isDrag starts out true and pageTo clears it, so the view is left alone until a page is asked
  // for.
  if (isDrag || !rect) return;
  startTime += plat::Time::deltaTime();
  const float p = rect->horizontalNormalizedPosition();
  // The share k grows with time and is applied to the distance still left. With steps of 0.1 s,
  // going from 0 to 0.5, k is 0.2 and then 0.4, and the position 0.1 and then 0.26. Once k reaches
  // 1 the target is written every frame, which holds the view there.
  const float k = std::clamp(startTime * speed, 0.0f, 1.0f);
  rect->SetHorizontalNormalizedPosition(p + k * (targethorizontal - p));
}

void PageView::pageTo(int index) {
  if (index < 0 || index >= static_cast<int>(posList.size())) {
    plat::Log("PageView: no page " + std::to_string(index));
    return;
  }
  curIndex = index;
  targethorizontal = posList[static_cast<size_t>(index)];
  isDrag = false;
  startTime = 0;
  allTogglesOff();
  toggleOn(curIndex);
}

void PageView::SelectMapBtn(int index) {
  table_ui::ButtonSound();
  pageTo(index);
}

void PageView::ToggleChange(plat::GameObject* toggle) {
  allTogglesOff();
  const int index = toggle ? ToggleIndexOf(toggle->name) : -1;
  if (index < 0) return;
  toggleOn(index);
  pageTo(index);
}

void PageView::OnBeginDrag(plat::PointerEventData& e) {
  startDragHorizontal = rect ? rect->horizontalNormalizedPosition() : 0;
  startPos = e.position;
  isDragging = true;
}

void PageView::OnDrag(plat::PointerEventData&) {}

void PageView::OnEndDrag(plat::PointerEventData& e) {
  if (isDragging) {
    const plat::Vec2 moved = e.position - startPos;
    if (std::fabs(moved.x) > dragThreshold && std::fabs(moved.y) < 50) {
      // A swipe to the right shows the page on the left; the last page is reached by its
      // toggle only.
      curIndex = moved.x > 0 ? std::max(0, curIndex - 1) : std::min(1, curIndex + 1);
    }
  }
  isDragging = false;
  // Runs for a rejected gesture too: curIndex is then unchanged, and the view eases back to the
  // current page.
  pageTo(curIndex);
}

// ---- pageviewtwo ----

void pageviewtwo::Start() {
  bindToggles();
}

// Replaces the scroll easing of PageView, because the map is moved by a tween.
void pageviewtwo::Update() {
  startTime += plat::Time::deltaTime();
}

void pageviewtwo::pageTo(int index) {
  curIndex = index;
  allTogglesOff();
  // Pages count from -1 and toggles from 0, so page -1 lights toggle 0.
  toggleOn(index + 1);
}

void pageviewtwo::SelectMapBtn(int index) {
  table_ui::ButtonSound();
  plat::Transform* map = HomeMap.get();
  if (!map) return;
  const float x = -700.0f * static_cast<float>(index);
  // The tween changes x alone; its end sets the full position, for example (-700, -50, 0) for page
  // 1.
  plat::DOLocalMoveX(map, x, 0.4f).OnComplete([map, x] { map->SetLocalPosition({x, -50, 0}); });
}

void pageviewtwo::ToggleChange(plat::GameObject* toggle) {
  const int index = toggle ? ToggleIndexOf(toggle->name) : -1;
  if (index < 0) return;
  allTogglesOff();
  toggleOn(index);
  SelectMapBtn(index - 1);
}

void pageviewtwo::OnEndDrag(plat::PointerEventData& e) {
  if (isDragging) {
    const plat::Vec2 moved = e.position - startPos;
    if (std::fabs(moved.x) > dragThreshold && std::fabs(moved.y) < 50) {
      // An accepted swipe gives page 0 or 1. From page 1, a drag of 80 to the right leads to page
      // 0, with the map at x = 0 and toggle 1 lit.
      curIndex = moved.x > 0 ? std::max(0, curIndex - 1) : std::min(1, curIndex + 1);
    }
    SelectMapBtn(curIndex);
    allTogglesOff();
    toggleOn(curIndex + 1);
  }
  isDragging = false;
}

// ---- GameController ----

void GameController::OnButtonDown() {
  if (pageView) pageView->pageTo(1);
}

void GameController::changed(int page, bool check) {
  plat::Log("GameController OnValueChanged" + std::to_string(page) + " " +
            (check ? "true" : "false"));
  // A toggle that goes off reports false, which is logged but must not ask for its page.
  if (check && pageView) pageView->pageTo(page);
}

void GameController::OnValueChanged0(bool check) {
  changed(0, check);
}
void GameController::OnValueChanged1(bool check) {
  changed(1, check);
}
void GameController::OnValueChanged2(bool check) {
  changed(2, check);
}
void GameController::OnValueChanged3(bool check) {
  changed(3, check);
}
