#include "modes/qipu_loop_scroll_view.h"

#include <algorithm>
#include <cmath>

void LoopScrollView::OnCloned(const plat::CloneMap& map) {
  scrollRect = map.Map(scrollRect.get());
  _items.clear();
  _scrollViewOperate = nullptr;
}

plat::Transform* LoopScrollView::content() const {
  return scrollRect ? scrollRect->content.get() : nullptr;
}

void LoopScrollView::InitScrollView(float itemHeight, ILoopScrollView* scrollViewOperate) {
  _itemHeight = itemHeight;
  _scrollViewOperate = scrollViewOperate;
  plat::Transform* view = scrollRect ? scrollRect->viewTransform() : transform();
  _visibleHeight = view->rect().height;
  _visibleCount =
      itemHeight > 0 ? static_cast<int>(std::floor(_visibleHeight / itemHeight)) + 1 : 0;
}

int LoopScrollView::ResizeContent() {
  if (plat::Transform* c = content()) {
    c->SetSizeWithCurrentAnchors(plat::Transform::Axis::Vertical,
                                 _itemHeight * static_cast<float>(_sourceListCount));
  }
  return std::min(_visibleCount, _sourceListCount);
}

void LoopScrollView::place(LoopScrollItem& item, int index) {
  if (!item.rectTransform) return;
  const float x = item.rectTransform->anchoredPosition().x;
  item.rectTransform->SetAnchoredPosition({x, -_itemHeight * static_cast<float>(index)});
}

void LoopScrollView::InitScrollViewList(int sourceListCount) {
  _sourceListCount = std::max(0, sourceListCount);
  const int n = ResizeContent();
  plat::Transform* c = content();
  if (c) c->SetAnchoredPosition({0, 0});
  if (scrollRect) scrollRect->StopMovement();
  _items.clear();
  if (!_scrollViewOperate) return;
  for (int index = 0; index < n; ++index) {
    plat::GameObject* go = _scrollViewOperate->InitScrollViewList(index);
    if (!go) continue;
    LoopScrollItem item{go, go->transform()};
    const float x = c ? c->anchoredPosition().x : 0;
    item.rectTransform->SetAnchoredPosition({x, -_itemHeight * static_cast<float>(index)});
    _items.push_back(item);
  }
}

void LoopScrollView::RefreshGestureScrollView() {
  plat::Transform* c = content();
  if (!c || !_scrollViewOperate || _itemHeight <= 0) return;
  // Truncated toward zero, so a content pulled past its top keeps row 0 at the top.
  int first = static_cast<int>(c->anchoredPosition().y / _itemHeight);
  for (LoopScrollItem& item : _items) {
    if (first >= 0 && first < _sourceListCount) {
      _scrollViewOperate->UpdateItemContent(first, item);
      place(item, first);
    }
    ++first;
  }
}

void LoopScrollView::MoveIndexToTop(int index) {
  plat::Transform* c = content();
  if (!c) return;
  c->SetAnchoredPosition({c->anchoredPosition().x, _itemHeight * static_cast<float>(index)});
  if (scrollRect) scrollRect->StopMovement();
  RefreshGestureScrollView();
}

void LoopScrollView::MoveIndexToBottom(int index) {
  plat::Transform* c = content();
  if (!c) return;
  const float y = std::max(0.0f, _itemHeight * static_cast<float>(index + 1) - _visibleHeight);
  c->SetAnchoredPosition({c->anchoredPosition().x, y});
  if (scrollRect) scrollRect->StopMovement();
  RefreshGestureScrollView();
}

void LoopScrollView::MoveToBottomIfNeeded(int index) {
  plat::Transform* c = content();
  if (!c) return;
  const float bottom = _itemHeight * static_cast<float>(index + 1);
  if (bottom > c->anchoredPosition().y + _visibleHeight) MoveIndexToBottom(index);
}

void LoopScrollView::AddOneItem() {
  ++_sourceListCount;
  if (static_cast<int>(_items.size()) < ResizeContent() && _scrollViewOperate) {
    if (plat::GameObject* go = _scrollViewOperate->InitOneItem())
      _items.push_back(LoopScrollItem{go, go->transform()});
  }
  RefreshGestureScrollView();
}

void LoopScrollView::DeleteOneItem() {
  if (_sourceListCount > 0) --_sourceListCount;
  if (ResizeContent() < static_cast<int>(_items.size()) && _scrollViewOperate) {
    _scrollViewOperate->DeleteOneItem(_items.back().gameObject.get());
    _items.pop_back();
  }
  RefreshGestureScrollView();
  if (_scrollViewOperate)
    for (LoopScrollItem& item : _items) _scrollViewOperate->OtherItemAfterDeleteOne(item);
}
