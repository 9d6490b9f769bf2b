// Qipu: the record browser, a panel of the menu scene. The player picks one of the seven
// categories, scrolls the category's numbered titles and opens one; the table then replays it.
//
//   Awake        the recycling list learns the row height and that this panel fills its rows
//   Start        loads the record table, binds the buttons; back from a replay it shows the
//                category the player came from again, with the opened row in view
//   MainItemBtn  a category entry: its list is built (StartScroll) and shown
//   CloseFun     list -> categories (the rows go); BackMuenBtn: the panel -> home
//   TextItem     one row: number ("007"), title and open button; a tap opens the record
//
// BuildRecordBrowser fills a panel object with the browser's objects and this component:
//
//   modes::BuildRecordBrowser(qiPuPanel, homePanel, [menu] { menu->LoadGameScene(); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modes/qipu_loop_scroll_view.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_graphics.h"

// One entry of the list: a record's title, its row number (text, padded when shown) and "id".
class SourceData {
 public:
  std::string text;
  std::string index;
  int nStageIndex = 0;
};

// One row object of the list.
class TextItem : public plat::Component {
 public:
  plat::Ref<plat::Text> text;
  plat::Ref<plat::Text> Numtext;
  plat::Ref<plat::GameObject> GoToBtn;
  plat::Ref<plat::GameObject> ReviewBtn;  // 复盘: the record on the review screen
  int nStageIndex = 0;
  SourceData* _sourceData = nullptr;
  std::function<void(TextItem*)> _deleteItemAction;  // the owner's; rows never call it
  std::function<void()> _openAction;                 // the owner loads the table
  std::function<void()> _reviewAction;  // the owner keeps the category for the way back

  void Awake() override;
  void OnCloned(const plat::CloneMap& map) override;

  void Init(SourceData* data, std::function<void(TextItem*)> deleteItemAction);
  void UpdateSourceData(SourceData* data);
  // Hands the row's record over to the table and asks the owner to load it.
  void OpenRecord();
  // The same hand-over (so the way back keeps the category), then the review of the record.
  void ReviewRecord();
  // The record's whole title, also where the row shows it cut with "…".
  std::string Title() const;

 private:
  void bindListeners();
};

class Qipu : public plat::Component, public ILoopScrollView {
 public:
  plat::Ref<plat::GameObject> MainParent;
  plat::Ref<plat::GameObject> QiPuMainPanel;
  plat::Ref<plat::GameObject> QipuListPanel;
  plat::Ref<plat::GameObject> TopObj;  // child 0 the shop button, child 1 the back button
  plat::Ref<plat::GameObject> HomePanel;
  plat::Ref<plat::GameObject> Closebtn;
  plat::Ref<plat::GameObject> ClosebtnMain;
  std::string MainIndexName;
  plat::Ref<LoopScrollView> loopScrollView;
  plat::Ref<TextItem> textItemPrefab;
  plat::Ref<plat::Transform> content;
  plat::Ref<plat::Text> listTitle;  // the chosen category's name over the list
  std::vector<SourceData> _sourceList;
  std::vector<plat::Ref<plat::GameObject>> ItemPrefabList;
  int nextId = 1;
  // Loads the game table scene; the menu gives its own (fade, one load at a time).
  std::function<void()> loadGameScene;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void MainItemBtn(plat::GameObject* go);
  void CloseFun();
  void BackMuenBtn();
  void Goshop() {}
  void StartScroll();
  void DestroyItem();

  // ILoopScrollView
  void UpdateItemContent(int index, LoopScrollItem& item) override;
  plat::GameObject* InitScrollViewList(int index) override;
  plat::GameObject* InitOneItem() override;
  void DeleteOneItem(plat::GameObject* item) override;
  void OtherItemAfterDeleteOne(LoopScrollItem&) override {}

  // The category names, "1" to "7" in order.
  static const char* const kCategoryNames[7];

 private:
  plat::GameObject* newRow(int index);
  void showList(const std::string& entryName);
  void openRecord();
  bool opening_ = false;  // a record is on its way to the table: keep the category
};

namespace modes {

// Fills `qiPuPanel` (a stretched panel of the menu, its old children dropped) with the
// categories, the list and the row template, and adds the Qipu component. `homePanel` is shown
// by the back buttons; `loadGameScene` loads the table (empty: "Scenes/GameScene" directly).
// A panel that holds the browser already is left as it is.
Qipu* BuildRecordBrowser(plat::GameObject* qiPuPanel, plat::GameObject* homePanel,
                         std::function<void()> loadGameScene = {});

}  // namespace modes
