// LoopScrollView: a vertical scroll list that keeps only the rows that fit in its view and
// re-binds them to the entries under the view while the content moves (drag, wheel, inertia).
//
//   InitScrollView(itemHeight, owner)   once: the row height and who makes and binds the rows
//   InitScrollViewList(count)           a new list of `count` entries from the top; the pool
//                                       holds min(count, rows that fit + 1) rows
//   MoveIndexToTop / MoveIndexToBottom / MoveToBottomIfNeeded   bring an entry into view
//   AddOneItem / DeleteOneItem          the list grew or shrank by its last entry
//   RefreshGestureScrollView            every frame: the first pooled row shows the entry at the
//                                       content's top edge, the others the ones below it
//
// The content hangs from the top of the view (anchors and pivot at its top), so its anchored y
// is how far it is scrolled; row i sits at y = -itemHeight * i.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"

// One pooled row: its object and its rectangle.
struct LoopScrollItem {
  plat::Ref<plat::GameObject> gameObject;
  plat::Ref<plat::Transform> rectTransform;
};

// The owner's side of the list.
class ILoopScrollView {
 public:
  virtual ~ILoopScrollView() = default;
  // A pooled row must show entry `index`.
  virtual void UpdateItemContent(int index, LoopScrollItem& item) = 0;
  // The list is built: a row for entry `index`, under the content.
  virtual plat::GameObject* InitScrollViewList(int index) = 0;
  // An entry was added and the pool grows: a row for the last entry.
  virtual plat::GameObject* InitOneItem() = 0;
  // The pool shrinks: that row goes at once.
  virtual void DeleteOneItem(plat::GameObject* item) = 0;
  // After a deletion, once for every row left in the pool.
  virtual void OtherItemAfterDeleteOne(LoopScrollItem& item) = 0;
};

class LoopScrollView : public plat::Component {
 public:
  plat::Ref<plat::ScrollRect> scrollRect;

  void InitScrollView(float itemHeight, ILoopScrollView* scrollViewOperate);
  void InitScrollViewList(int sourceListCount);
  void MoveIndexToTop(int index);
  void MoveIndexToBottom(int index);
  void MoveToBottomIfNeeded(int index);
  void AddOneItem();
  void DeleteOneItem();
  // Sizes the content for every entry; returns the pool size the list needs.
  int ResizeContent();
  void RefreshGestureScrollView();

  // Input moves the content before the per-frame step, inertia and the elastic pull back after
  // it: the rows follow both, so no edge row is a frame late.
  void Update() override { RefreshGestureScrollView(); }
  void LateUpdate() override { RefreshGestureScrollView(); }
  void OnCloned(const plat::CloneMap& map) override;

  const std::vector<LoopScrollItem>& items() const { return _items; }
  int visibleCount() const { return _visibleCount; }
  int sourceListCount() const { return _sourceListCount; }

 private:
  plat::Transform* content() const;
  void place(LoopScrollItem& item, int index);

  std::vector<LoopScrollItem> _items;
  float _itemHeight = 0;
  int _visibleCount = 0;
  float _visibleHeight = 0;
  int _sourceListCount = 0;
  ILoopScrollView* _scrollViewOperate = nullptr;
};
