#include "modes/qipu.h"

#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "data/json_manager.h"
#include "modes/review_screen.h"
#include "platform/base/log.h"
#include "platform/base/media_hooks.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "profile/define_data.h"
#include "table/sound_manager.h"

namespace {

constexpr int kModeQiPu = 4;
constexpr const char* kGameScene = "Scenes/GameScene";

void ButtonSound() {
  if (auto* s = SoundManager::Ins()) s->PlayBtnSound();
}

void SetActive(plat::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

plat::GameObject* Child(plat::GameObject* parent, int index) {
  if (!parent || index >= parent->transform()->childCount()) return nullptr;
  return parent->transform()->GetChild(index)->gameObject();
}

// The number a text starts with; 0 when it starts with none.
int ParseInt(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// `full` as one line of `label`: whole when it fits the label's width, otherwise cut at a
// character with "…" so that it ends before the row's buttons.
std::string FitToWidth(const plat::Text& label, const std::string& full) {
  const float width = label.transform()->rect().width;
  auto fits = [&](const std::string& s) {
    return plat::MeasureText(s, label.font, label.fontSize).x <= width;
  };
  if (fits(full)) return full;
  // Character boundaries (UTF-8 lead bytes), so no character is cut in half.
  std::vector<size_t> cuts;
  for (size_t i = 1; i < full.size(); ++i)
    if ((static_cast<unsigned char>(full[i]) & 0xC0) != 0x80) cuts.push_back(i);
  size_t lo = 0, hi = cuts.size();  // the longest prefix that fits is cuts[lo - 1]
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (fits(full.substr(0, cuts[mid - 1]) + "…"))
      lo = mid;
    else
      hi = mid - 1;
  }
  std::string head = lo ? full.substr(0, cuts[lo - 1]) : std::string();
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return head + "…";
}

}  // namespace

const char* const Qipu::kCategoryNames[7] = {"开局",   "中局", "残局", "橘中秘",
                                             "梅花谱", "排局", "名局"};

// ---- one row ----

void TextItem::Awake() {
  bindListeners();
}

void TextItem::OnCloned(const plat::CloneMap& map) {
  text = map.Map(text.get());
  Numtext = map.Map(Numtext.get());
  GoToBtn = map.Map(GoToBtn.get());
  ReviewBtn = map.Map(ReviewBtn.get());
  _sourceData = nullptr;
  _deleteItemAction = {};
  _openAction = {};
  _reviewAction = {};
}

void TextItem::bindListeners() {
  // Bound on waking and again when first filled: a copy may wake before its references
  // are carried over to its own children.
  auto* row = plat::EventTriggerListener::Get(gameObject());
  row->onClick = [this](plat::GameObject*) { OpenRecord(); };
  row->DesPress = [this](plat::GameObject*) {
    if (transform()->childCount() > 1) transform()->GetChild(1)->SetLocalScale({1, 1, 1});
  };
  if (GoToBtn)
    plat::EventTriggerListener::Get(GoToBtn.get())->onClick = [this](plat::GameObject*) {
      OpenRecord();
    };
  if (ReviewBtn)
    plat::EventTriggerListener::Get(ReviewBtn.get())->onClick = [this](plat::GameObject*) {
      ReviewRecord();
    };
}

void TextItem::Init(SourceData* data, std::function<void(TextItem*)> deleteItemAction) {
  _deleteItemAction = std::move(deleteItemAction);
  bindListeners();
  UpdateSourceData(data);
}

void TextItem::UpdateSourceData(SourceData* data) {
  _sourceData = data;
  if (!data) return;
  // The entry itself takes the padding: 7 becomes "007", 12 "012".
  if (data->index.size() == 1)
    data->index = "00" + data->index;
  else if (data->index.size() == 2)
    data->index = "0" + data->index;
  if (text) text->text = FitToWidth(*text, data->text);
  if (Numtext) Numtext->text = data->index;
  nStageIndex = data->nStageIndex;
}

// The record's whole title, also where the row shows it cut.
std::string TextItem::Title() const {
  if (_sourceData) return _sourceData->text;
  return text ? text->text : std::string();
}

void TextItem::OpenRecord() {
  DefineData::QIPUTITLETEXT = Title();
  DefineData::QIPUINDEX = Numtext ? ParseInt(Numtext->text) : 0;
  plat::Log("点击item" + std::to_string(DefineData::QIPUINDEX) +
            "实际数据库索引ID为 =" + std::to_string(nStageIndex));
  DefineData::QIPUSTAGEINDEX = nStageIndex;
  DefineData::FIGHTINGSCENENUM = kModeQiPu;
  if (_openAction) _openAction();
}

void TextItem::ReviewRecord() {
  DefineData::QIPUTITLETEXT = Title();
  DefineData::QIPUINDEX = Numtext ? ParseInt(Numtext->text) : 0;
  DefineData::QIPUSTAGEINDEX = nStageIndex;
  DefineData::FIGHTINGSCENENUM = kModeQiPu;
  DefineData* data = DefineData::Ins();
  if (!data || !data->QiPuTemp) return;
  for (const TagQiPuInfo& record : *data->QiPuTemp) {
    if (record.m_nStageIndex == nStageIndex) {
      if (_reviewAction) _reviewAction();
      review::OpenRecordReview(record);
      return;
    }
  }
}

// ---- the panel ----

void Qipu::Awake() {
  if (!loopScrollView) return;
  const float rowHeight = textItemPrefab ? textItemPrefab->transform()->rect().height : 0;
  loopScrollView->InitScrollView(rowHeight, this);
}

void Qipu::Start() {
  ItemPrefabList.clear();
  _sourceList.clear();
  if (JsonManager* tables = JsonManager::Ins()) tables->InitRecordData();
  auto bind = [](plat::GameObject* go, std::function<void(plat::GameObject*)> fn) {
    if (go) plat::EventTriggerListener::Get(go)->onClick = std::move(fn);
  };
  bind(ClosebtnMain, [this](plat::GameObject*) { BackMuenBtn(); });
  bind(Child(TopObj, 1), [this](plat::GameObject*) { BackMuenBtn(); });
  bind(Closebtn, [this](plat::GameObject*) { CloseFun(); });
  bind(Child(TopObj, 0), [this](plat::GameObject*) {
    ButtonSound();
    Goshop();
  });
  if (MainParent) {
    for (int i = 0; i < MainParent->transform()->childCount(); ++i) {
      plat::GameObject* entry = MainParent->transform()->GetChild(i)->gameObject();
      if (plat::Transform* button = entry->transform()->Find("Button"))
        bind(button->gameObject(), [this, entry](plat::GameObject*) { MainItemBtn(entry); });
    }
  }

  // Back from a replay (the menu shows this panel again in the record mode): the category the
  // record came from, with its row in view.
  DefineData* data = DefineData::Ins();
  JsonManager* tables = JsonManager::Ins();
  if (DefineData::FIGHTINGSCENENUM != kModeQiPu || !data || !data->QiPuTemp || !tables) return;
  for (int category = 1; category <= JsonManager::kCategoryCount; ++category) {
    if (tables->GetTagViewInfo(category) != data->QiPuTemp) continue;
    showList(std::to_string(category));
    if (loopScrollView && DefineData::QIPUINDEX > 0)
      loopScrollView->MoveToBottomIfNeeded(DefineData::QIPUINDEX - 1);
    return;
  }
}

void Qipu::OnDisable() {
  // Leaving the browser any other way than into a replay forgets the category.
  if (opening_) return;
  if (DefineData* data = DefineData::Ins()) data->QiPuTemp = nullptr;
}

void Qipu::MainItemBtn(plat::GameObject* go) {
  ButtonSound();
  if (go) showList(go->name);
}

void Qipu::showList(const std::string& entryName) {
  MainIndexName = entryName;
  SetActive(QiPuMainPanel, false);
  SetActive(Child(TopObj, 1), false);
  SetActive(QipuListPanel, true);
  StartScroll();
}

void Qipu::StartScroll() {
  const int index = ParseInt(MainIndexName);
  if (index < 1 || index > JsonManager::kCategoryCount) {
    plat::Log("Qipu: no category named " + MainIndexName);
    return;
  }
  if (listTitle) listTitle->text = kCategoryNames[index - 1];
  // The pool is rebuilt for every list.
  DestroyItem();
  JsonManager* tables = JsonManager::Ins();
  const std::vector<TagQiPuInfo>* records = tables ? tables->GetTagViewInfo(index) : nullptr;
  if (DefineData* data = DefineData::Ins()) data->QiPuTemp = records;
  if (records) {
    _sourceList.reserve(records->size());
    for (const TagQiPuInfo& record : *records) {
      _sourceList.push_back(
          SourceData{record.m_strStageName, std::to_string(nextId), record.m_nStageIndex});
      ++nextId;
    }
  }
  if (loopScrollView) loopScrollView->InitScrollViewList(static_cast<int>(_sourceList.size()));
}

void Qipu::DestroyItem() {
  for (plat::Ref<plat::GameObject>& row : ItemPrefabList) {
    if (!row) continue;
    row->SetActive(false);  // gone from view now, freed at the end of the frame
    plat::Destroy(row.get());
  }
  ItemPrefabList.clear();
  _sourceList.clear();
  nextId = 1;
}

void Qipu::CloseFun() {
  ButtonSound();
  DestroyItem();
  if (loopScrollView) loopScrollView->InitScrollViewList(0);
  if (DefineData* data = DefineData::Ins()) data->QiPuTemp = nullptr;
  SetActive(Child(TopObj, 1), true);
  SetActive(QiPuMainPanel, true);
  SetActive(QipuListPanel, false);
}

void Qipu::BackMuenBtn() {
  ButtonSound();
  gameObject()->SetActive(false);
  SetActive(HomePanel, true);
}

void Qipu::openRecord() {
  opening_ = true;
  if (loadGameScene)
    loadGameScene();
  else
    plat::SceneManager::LoadScene(kGameScene);
}

plat::GameObject* Qipu::newRow(int index) {
  if (!textItemPrefab || !content || index < 0 || index >= static_cast<int>(_sourceList.size()))
    return nullptr;
  plat::GameObject* row = plat::Instantiate(textItemPrefab->gameObject(), content.get());
  row->name = "TextItem" + std::to_string(ItemPrefabList.size());
  row->SetActive(true);
  auto* item = row->GetComponent<TextItem>();
  item->_openAction = [this] { openRecord(); };
  item->_reviewAction = [this] { opening_ = true; };
  item->Init(&_sourceList[static_cast<size_t>(index)], [](TextItem*) {});
  ItemPrefabList.push_back(row);
  return row;
}

void Qipu::UpdateItemContent(int index, LoopScrollItem& item) {
  if (index < 0 || index >= static_cast<int>(_sourceList.size()) || !item.gameObject) return;
  auto* row = item.gameObject->GetComponent<TextItem>();
  SourceData* entry = &_sourceList[static_cast<size_t>(index)];
  if (row && row->_sourceData != entry) row->UpdateSourceData(entry);
}

plat::GameObject* Qipu::InitScrollViewList(int index) {
  return newRow(index);
}

plat::GameObject* Qipu::InitOneItem() {
  return newRow(static_cast<int>(_sourceList.size()) - 1);
}

void Qipu::DeleteOneItem(plat::GameObject* item) {
  if (!item) return;
  std::erase_if(ItemPrefabList,
                [item](const plat::Ref<plat::GameObject>& r) { return r.get() == item; });
  item->SetActive(false);
  plat::Destroy(item);
}
