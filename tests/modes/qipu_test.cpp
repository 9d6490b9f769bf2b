// The record browser in the real menu scene, wired to the menu's record panel as the menu does
// it: the categories and their lists, the recycling rows under drag and wheel, opening a record
// into the table's replay and coming back to the same category. Below, the recycling list on
// its own, with a small owner that counts its rows.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "menus/game_menu_manager.h"
#include "modes/qipu.h"
#include "modes/qipu_loop_scroll_view.h"
#include "platform/scene/ui_controls.h"
#include "table/game_pad_ui.h"
#include "tests/menus/menu_fixture.h"

namespace qipu_test {
namespace {

using plat::GameObject;

constexpr const char* kPanel = "SecondPanel/QiPu_PanelObj";
constexpr const char* kFrame = "SecondPanel/QiPu_PanelObj/Frame";
constexpr int kRecordMode = 4;

std::string Entry(int category) {
  return std::string(kFrame) + "/QiPuMainPanel/MainParent/" + std::to_string(category) + "/Button";
}

class QipuBrowserTest : public menu_test::MainMenuTest {
 public:
  void SetUp() override {
    DefineData::ResetHandOver();
    MainMenuTest::SetUp();
  }

  // The menu at home, the record button pressed.
  void OpenBrowser() {
    Open(999);
    menu->MenuBtnFun(Find("QIpuBtn"));
    app.Frame();
    qipu = AtPath(kPanel)->GetComponent<Qipu>();
    ASSERT_NE(qipu, nullptr);
    ASSERT_TRUE(Shown(std::string(kFrame) + "/QiPuMainPanel"));
  }
  void OpenCategory(int category) {
    TapPath(Entry(category));
    ASSERT_TRUE(Shown(std::string(kFrame) + "/QipuListPanel")) << category;
  }

  static const std::vector<TagQiPuInfo>& Records(int category) {
    return *JsonManager::Ins()->GetTagViewInfo(category);
  }
  plat::Transform* Content() { return qipu->content.get(); }
  // The rows that exist under the list, whatever they show.
  std::vector<TextItem*> Rows() {
    std::vector<TextItem*> rows;
    for (int i = 0; i < Content()->childCount(); ++i) {
      GameObject* go = Content()->GetChild(i)->gameObject();
      if (!go->IsDestroying())
        if (auto* row = go->GetComponent<TextItem>()) rows.push_back(row);
    }
    return rows;
  }
  // Every existing row shows the entry its place in the content says, number and title.
  void ExpectRowsMatchTheirPlaces(int category) {
    const auto& records = Records(category);
    const float h = qipu->textItemPrefab->transform()->rect().height;
    const float top = Content()->anchoredPosition().y;
    const int first = std::max(0, static_cast<int>(top / h));
    std::set<int> shown;
    for (TextItem* row : Rows()) {
      const int entry = static_cast<int>(std::lround(-row->transform()->anchoredPosition().y / h));
      ASSERT_GE(entry, 0);
      ASSERT_LT(entry, static_cast<int>(records.size()));
      char number[16];
      std::snprintf(number, sizeof number, "%03d", entry + 1);
      EXPECT_EQ(row->Numtext->text, number);
      EXPECT_EQ(row->Title(), records[static_cast<size_t>(entry)].m_strStageName);
      EXPECT_EQ(row->nStageIndex, records[static_cast<size_t>(entry)].m_nStageIndex);
      shown.insert(entry);
    }
    // The rows cover the view from the entry at its top edge on, without gaps.
    const int last =
        std::min(first + static_cast<int>(Rows().size()), static_cast<int>(records.size())) - 1;
    for (int e = first; e <= last; ++e)
      EXPECT_TRUE(shown.count(e)) << "entry " << e << " at " << top;
  }
  TextItem* RowShowing(const std::string& number) {
    for (TextItem* row : Rows())
      if (row->Numtext->text == number) return row;
    return nullptr;
  }
  void Wheel(int steps) {
    plat::InputEvent wheel;
    wheel.type = plat::InputEvent::Type::Scroll;
    wheel.position = qipu->loopScrollView->transform()->ScreenRect().Center();
    wheel.wheel = {0, static_cast<float>(steps)};
    app.PushEvent(wheel);
    app.Frame();
    app.Frame();
  }
  static int Longest() {
    int best = 1;
    for (int c = 2; c <= JsonManager::kCategoryCount; ++c)
      if (Records(c).size() > Records(best).size()) best = c;
    return best;
  }

  Qipu* qipu = nullptr;
};

// Each category fills the list with its own records, numbered from 001 in file order, and
// hands its list to the table; closing shows the categories again and drops the rows, and the
// next category numbers from 001 again.
TEST_F(QipuBrowserTest, EachCategoryShowsItsOwnNumberedRecords) {
  OpenBrowser();
  Wait(0.5);
  Shot("qipu_categories");
  EXPECT_FALSE(Shown(std::string(kFrame) + "/TopObj/QipuBackBtn") &&
               Shown(std::string(kFrame) + "/QipuListPanel"));
  for (int category = 1; category <= JsonManager::kCategoryCount; ++category) {
    SCOPED_TRACE(category);
    OpenCategory(category);
    EXPECT_EQ(qipu->listTitle->text, Qipu::kCategoryNames[category - 1]);
    EXPECT_EQ(DefineData::Ins()->QiPuTemp, &Records(category));
    EXPECT_FALSE(Shown(std::string(kFrame) + "/QiPuMainPanel"));
    EXPECT_FALSE(Shown(std::string(kFrame) + "/TopObj/QipuBackBtn"));
    ASSERT_EQ(qipu->_sourceList.size(), Records(category).size());
    ExpectRowsMatchTheirPlaces(category);
    if (category == 7) Shot("qipu_list");
    ASSERT_NE(RowShowing("001"), nullptr);
    EXPECT_EQ(RowShowing("001")->Title(), Records(category).front().m_strStageName);

    TapPath(std::string(kFrame) + "/QipuListPanel/Closebtn");
    EXPECT_TRUE(Shown(std::string(kFrame) + "/QiPuMainPanel"));
    EXPECT_TRUE(Shown(std::string(kFrame) + "/TopObj/QipuBackBtn"));
    EXPECT_FALSE(Shown(std::string(kFrame) + "/QipuListPanel"));
    EXPECT_TRUE(Rows().empty()) << "the rows go with the list";
    EXPECT_EQ(qipu->nextId, 1);
  }
  // The back button leaves for home.
  TapPath(std::string(kFrame) + "/TopObj/QipuBackBtn");
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_TRUE(Shown("HomePanel"));
}

// The value of "三", "十二", "二十一" or "12"; -1 for anything else.
int BookNumber(const std::string& text) {
  if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) return std::stoi(text);
  static const std::vector<std::string> digits = {"零", "一", "二", "三", "四",
                                                  "五", "六", "七", "八", "九"};
  int total = 0, digit = -1;
  for (size_t i = 0; i < text.size(); i += 3) {
    const std::string c = text.substr(i, 3);
    auto at = std::find(digits.begin(), digits.end(), c);
    if (at != digits.end()) {
      digit = static_cast<int>(at - digits.begin());
    } else if (c == "十") {
      total += (digit < 0 ? 1 : digit) * 10;
      digit = -1;
    } else {
      return -1;
    }
  }
  return total + std::max(digit, 0);
}

// The (part, game) numbers of the titles of `category` that `head` matches, in list order: the
// last group is the game's number, a group before it names the part, found in `parts` ("出" of
// “出”字 in 自出洞来无敌手, "中" of 中卷 in 上中下).
std::vector<std::pair<int, int>> Numbering(int category, const std::regex& head,
                                           const std::string& parts = "") {
  std::vector<std::pair<int, int>> out;
  for (const TagQiPuInfo& r : *JsonManager::Ins()->GetTagViewInfo(category)) {
    std::smatch m;
    if (!std::regex_search(r.m_strStageName, m, head)) continue;
    const std::string part = m.size() > 2 ? m[1].str() : "";
    const int n = BookNumber(m[m.size() - 1].str());
    out.emplace_back(part.empty() ? 0 : static_cast<int>(parts.find(part)), n);
  }
  return out;
}

// The rows show their titles on one line that ends before the buttons, cut with "…" where a
// title is too long; the titles carry no file numbers of the sources, and each category lists
// its games in their books' order.
TEST_F(QipuBrowserTest, TitlesFitBeforeTheButtonsInTheBooksOrder) {
  OpenBrowser();
  int cut = 0;
  for (int category = 1; category <= JsonManager::kCategoryCount; ++category) {
    SCOPED_TRACE(category);
    for (const TagQiPuInfo& r : Records(category))
      EXPECT_FALSE(std::regex_search(r.m_strStageName, std::regex("[0-9]{3}$")))
          << r.m_strStageName;
    OpenCategory(category);
    for (int page = 0; page < 3; ++page) {
      for (TextItem* row : Rows()) {
        if (!row->gameObject()->activeInHierarchy()) continue;
        const std::string shown = row->text->text, title = row->Title();
        const plat::Rect label = row->text->transform()->ScreenRect();
        EXPECT_LE(label.x + label.w, row->ReviewBtn->transform()->ScreenRect().x) << title;
        EXPECT_LE(row->text->PreferredSize().x, row->text->transform()->rect().width) << shown;
        if (shown != title) {
          ++cut;
          ASSERT_GE(shown.size(), 3u);
          EXPECT_EQ(shown.substr(shown.size() - 3), "…");
          EXPECT_EQ(title.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
        }
      }
      Wheel(-8);
    }
    TapPath(std::string(kFrame) + "/QipuListPanel/Closebtn");
  }
  EXPECT_GT(cut, 0) << "some titles are long enough to be cut";

  const std::string numeral = "([0-9]+|[一二三四五六七八九十]+)";
  auto ascending = [](const std::vector<std::pair<int, int>>& v) {
    return !v.empty() && std::is_sorted(v.begin(), v.end());
  };
  // 开局: the chapters of 自出洞来无敌手 in the order of its title, each from its first game.
  const auto chapters = Numbering(1, std::regex("^“(.+)”字 第" + numeral + "局"), "自出洞来无敌手");
  EXPECT_EQ(chapters.size(), 35u);
  EXPECT_TRUE(ascending(chapters));
  EXPECT_EQ(Records(1).front().m_strStageName, "“自”字 第一局");
  // 梅花谱: 梅花泉's three volumes, and 梅花变法谱's 第1局 … 第12局 (not 第10局 first).
  EXPECT_TRUE(
      ascending(Numbering(5, std::regex("梅花泉.*(上|中|下)卷 第" + numeral + "局"), "上中下")));
  EXPECT_TRUE(ascending(Numbering(5, std::regex("^第" + numeral + "局(?:让先|得先)"))));
  // 橘中秘: each section numbered as the book numbers it, in that order.
  for (const char* section : {"^第", "^让先 第", "^让双马 第", "^让左马 第"})
    EXPECT_TRUE(ascending(Numbering(4, std::regex(std::string(section) + numeral + "局 "))))
        << section;
}

// However long the list, only the rows that fit exist; dragging and the wheel move the content
// and the same row objects show the entries now under the view, down to the last one.
TEST_F(QipuBrowserTest, OnlyTheRowsThatFitExistAndFollowTheScroll) {
  OpenBrowser();
  const int category = Longest();
  OpenCategory(category);
  const size_t count = Records(category).size();
  ASSERT_GT(count, 100u);
  const std::vector<TextItem*> pool = Rows();
  const float h = qipu->textItemPrefab->transform()->rect().height;
  const float view = qipu->loopScrollView->transform()->rect().height;
  EXPECT_EQ(pool.size(), static_cast<size_t>(view / h) + 1);
  EXPECT_EQ(qipu->ItemPrefabList.size(), pool.size());

  // A finger pushes the list up.
  GameObject* list = qipu->loopScrollView->gameObject();
  const plat::Vec2 centre = list->transform()->ScreenRect().Center();
  Swipe(centre + plat::Vec2{0, 150}, {0, -300});
  Wait(0.1);
  EXPECT_GT(Content()->anchoredPosition().y, h) << "the content went up";
  EXPECT_EQ(Rows(), pool) << "no row was made or dropped";
  ExpectRowsMatchTheirPlaces(category);
  Wait(3);  // inertia runs out
  ExpectRowsMatchTheirPlaces(category);

  // The wheel: three steps down, then far past the end, then back up.
  const float before = Content()->anchoredPosition().y;
  Wheel(-3);
  EXPECT_GT(Content()->anchoredPosition().y, before);
  ExpectRowsMatchTheirPlaces(category);
  for (int i = 0; i < 60; ++i) Wheel(-10);
  Wait(1);
  ASSERT_NE(RowShowing(std::to_string(count)), nullptr) << "the last record is in view";
  ExpectRowsMatchTheirPlaces(category);
  Wheel(5);
  ExpectRowsMatchTheirPlaces(category);
  EXPECT_EQ(Rows(), pool);

  // Two and a half rows down, the first pooled row shows entry 2 at two rows' depth.
  qipu->loopScrollView->MoveIndexToTop(0);
  Content()->SetAnchoredPosition({0, 2.5f * h});
  qipu->loopScrollView->RefreshGestureScrollView();
  EXPECT_EQ(pool.front()->Numtext->text, "003");
  EXPECT_FLOAT_EQ(pool.front()->transform()->anchoredPosition().y, -2 * h);
}

// A tap on a row, or on its open button, hands that record over (its number, "id" and title,
// the record mode) and the table opens on it: its title and its start position.
TEST_F(QipuBrowserTest, OpeningARecordHandsItOverToTheReplay) {
  struct Case {
    const char* what;
    int category;
    int row;  // 1-based
    bool onButton;
  };
  const Case cases[] = {{"row body", 2, 12, false}, {"open button", 7, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefineData::ResetHandOver();
    if (DefineData::Ins()) DefineData::Ins()->QiPuTemp = nullptr;  // as a fresh start has it
    OpenBrowser();
    OpenCategory(c.category);
    qipu->loopScrollView->MoveToBottomIfNeeded(c.row - 1);
    app.Frame();
    char number[16];
    std::snprintf(number, sizeof number, "%03d", c.row);
    TextItem* row = RowShowing(number);
    ASSERT_NE(row, nullptr);
    const TagQiPuInfo& record = Records(c.category)[static_cast<size_t>(c.row - 1)];
    if (c.onButton)
      Tap(row->GoToBtn.get());
    else
      Tap(row->gameObject());
    EXPECT_EQ(DefineData::QIPUINDEX, c.row);
    EXPECT_EQ(DefineData::QIPUSTAGEINDEX, record.m_nStageIndex);
    EXPECT_EQ(DefineData::QIPUTITLETEXT, record.m_strStageName);
    EXPECT_EQ(DefineData::FIGHTINGSCENENUM, kRecordMode);
    EXPECT_EQ(DefineData::Ins()->QiPuTemp, &Records(c.category));
    EXPECT_TRUE(Logged("点击item" + std::to_string(c.row) +
                       "实际数据库索引ID为 =" + std::to_string(record.m_nStageIndex)));
    Wait(0.6);
    ASSERT_EQ(SceneName(), "Scenes/GameScene");
    GamePadUI* ui = GamePadUI::Ins();
    ASSERT_NE(ui, nullptr);
    Wait(0.5);
    plat::Text* title =
        ui->QipuTitle ? ui->QipuTitle->GetComponentInChildren<plat::Text>() : nullptr;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, record.m_strStageName);
    EXPECT_EQ(DefineData::Ins()->m_vecStepX.size(), record.m_strChessStep.size() / 4);
    StopTheSearch();
  }
}

// A record opened from its category replays at the table (forward, back, auto-play); back from
// the replay, the browser shows the category the record came from with the opened row in view;
// leaving the browser for home forgets it, so the next visit starts at the categories.
TEST_F(QipuBrowserTest, TheWayBackKeepsTheCategory) {
  OpenBrowser();
  const int category = 6;
  OpenCategory(category);
  qipu->loopScrollView->MoveToBottomIfNeeded(39);
  app.Frame();
  ASSERT_NE(RowShowing("040"), nullptr);
  Tap(RowShowing("040")->gameObject());
  Wait(0.6);
  ASSERT_EQ(SceneName(), "Scenes/GameScene");
  // The record replays: a move forward, back again, then auto-play a move every 4 s.
  GamePadUI* ui = GamePadUI::Ins();
  ASSERT_NE(ui, nullptr);
  Wait(0.5);
  ASSERT_GT(DefineData::Ins()->m_vecStepX.size(), 2u);
  Tap(Find("onClickQiPuNextStep"));
  Wait(1.6);
  EXPECT_EQ(ui->m_nQiPuStageStep, 1);
  Tap(Find("onClickQiPuLastStep"));
  Wait(1.6);
  EXPECT_EQ(ui->m_nQiPuStageStep, 0);
  Tap(Find("onClickQiPuAuto"));
  Wait(10);  // moves land at about 4.5 s and 8.5 s, the next at 12.5 s
  EXPECT_EQ(ui->m_nQiPuStageStep, 2);
  StopTheSearch();
  ui->BackMenu();
  Wait(0.6);
  ASSERT_EQ(SceneName(), menus::kMenuSceneName);
  qipu = AtPath(kPanel)->GetComponent<Qipu>();
  ASSERT_NE(qipu, nullptr);
  ASSERT_TRUE(Shown(kPanel));
  EXPECT_TRUE(Shown(std::string(kFrame) + "/QipuListPanel"));
  EXPECT_FALSE(Shown(std::string(kFrame) + "/QiPuMainPanel"));
  EXPECT_EQ(qipu->listTitle->text, Qipu::kCategoryNames[category - 1]);
  EXPECT_EQ(DefineData::Ins()->QiPuTemp, &Records(category));
  ASSERT_NE(RowShowing("040"), nullptr) << "the opened row is in view";
  ExpectRowsMatchTheirPlaces(category);

  // Another record of it opens as well.
  Tap(RowShowing("038")->gameObject());
  EXPECT_EQ(DefineData::QIPUINDEX, 38);
  Wait(0.6);
  ASSERT_EQ(SceneName(), "Scenes/GameScene");
  StopTheSearch();
  GamePadUI::Ins()->BackMenu();
  Wait(0.6);
  qipu = AtPath(kPanel)->GetComponent<Qipu>();
  ASSERT_TRUE(Shown(std::string(kFrame) + "/QipuListPanel"));

  // Categories, then home: the next visit starts at the categories.
  TapPath(std::string(kFrame) + "/QipuListPanel/Closebtn");
  TapPath(std::string(kFrame) + "/QiPuMainPanel/ClosebtnMain");
  EXPECT_TRUE(Shown("HomePanel"));
  menu = GameMenuManager::Ins();  // this menu scene's
  menu->MenuBtnFun(Find("QIpuBtn"));
  app.Frame();
  EXPECT_TRUE(Shown(std::string(kFrame) + "/QiPuMainPanel"));
  EXPECT_FALSE(Shown(std::string(kFrame) + "/QipuListPanel"));
}

// ---- the recycling list alone ----

// An owner that makes plain rows under the content and records what it was asked.
class RowMaker : public ILoopScrollView {
 public:
  explicit RowMaker(plat::Transform* content) : content_(content) {}
  void UpdateItemContent(int index, LoopScrollItem& item) override {
    item.gameObject->name = "entry" + std::to_string(index);
  }
  GameObject* InitScrollViewList(int index) override { return make(index); }
  GameObject* InitOneItem() override { return make(-1); }
  void DeleteOneItem(GameObject* item) override {
    ++deleted;
    plat::Destroy(item);
  }
  void OtherItemAfterDeleteOne(LoopScrollItem&) override { ++afterDelete; }
  int made = 0, deleted = 0, afterDelete = 0;

 private:
  GameObject* make(int index) {
    ++made;
    GameObject* go = GameObject::Create("entry" + std::to_string(index), content_);
    go->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    go->transform()->SetPivot({0.5f, 1});
    go->transform()->SetSizeDelta({100, 50});
    return go;
  }
  plat::Transform* content_;
};

class QipuLoopListTest : public testing::Test {
 public:
  void SetUp() override {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<plat::Canvas>();
    GameObject* view = GameObject::Create("View", canvas);
    view->transform()->SetSizeDelta({100, 500});  // ten rows of 50
    GameObject* content = GameObject::Create("Content", view);
    content->transform()->SetAnchors({0, 1}, {1, 1});
    content->transform()->SetPivot({0.5f, 1});
    auto* scroll = view->AddComponent<plat::ScrollRect>();
    scroll->content = content->transform();
    scroll->horizontal = false;
    list = view->AddComponent<LoopScrollView>();
    list->scrollRect = scroll;
    owner = std::make_unique<RowMaker>(content->transform());
    list->InitScrollView(50, owner.get());
    this->content = content->transform();
  }
  plat::Application app;
  LoopScrollView* list = nullptr;
  plat::Transform* content = nullptr;
  std::unique_ptr<RowMaker> owner;
};

// The pool holds min(entries, rows that fit + 1) rows; the content is sized for every entry;
// growing and shrinking the list grows and shrinks the pool only across that bound.
TEST_F(QipuLoopListTest, PoolFollowsTheListUpToTheRowsThatFit) {
  EXPECT_EQ(list->visibleCount(), 11);
  struct Case {
    int count;
    size_t pool;
  };
  for (const Case& c : {Case{3, 3}, Case{11, 11}, Case{300, 11}, Case{0, 0}}) {
    SCOPED_TRACE(c.count);
    list->InitScrollViewList(c.count);
    EXPECT_EQ(list->items().size(), c.pool);
    EXPECT_FLOAT_EQ(content->rect().height, 50.0f * static_cast<float>(c.count));
    for (size_t i = 0; i < list->items().size(); ++i)
      EXPECT_FLOAT_EQ(list->items()[i].rectTransform->anchoredPosition().y, -50.0f * i);
  }

  list->InitScrollViewList(10);
  owner->made = 0;
  list->AddOneItem();  // 11 entries: one more row
  list->AddOneItem();  // 12: the pool is full
  EXPECT_EQ(owner->made, 1);
  EXPECT_EQ(list->items().size(), 11u);
  list->DeleteOneItem();  // 11: still all needed
  EXPECT_EQ(owner->deleted, 0);
  list->DeleteOneItem();  // 10: one row goes
  EXPECT_EQ(owner->deleted, 1);
  EXPECT_EQ(list->items().size(), 10u);
  EXPECT_EQ(owner->afterDelete, 21) << "every row left, after each deletion";
  EXPECT_FLOAT_EQ(content->rect().height, 500);
}

// Scrolled positions: the first pooled row shows the entry at the top edge (truncated), the
// rest follow; near the end the rows past the last entry keep what they showed; the moves
// bring an entry to the top or the bottom edge.
TEST_F(QipuLoopListTest, RowsShowTheEntriesUnderTheView) {
  list->InitScrollViewList(30);
  content->SetAnchoredPosition({0, 125});  // 2.5 rows
  list->RefreshGestureScrollView();
  EXPECT_EQ(list->items()[0].gameObject->name, "entry2");
  EXPECT_FLOAT_EQ(list->items()[0].rectTransform->anchoredPosition().y, -100);
  EXPECT_EQ(list->items()[10].gameObject->name, "entry12");

  list->MoveIndexToTop(25);  // entries 25..29 and then nothing
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1250);
  EXPECT_EQ(list->items()[4].gameObject->name, "entry29");
  EXPECT_EQ(list->items()[5].gameObject->name, "entry7") << "left as it was";

  list->MoveIndexToBottom(3);  // would go above the top: stays at 0
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  list->MoveToBottomIfNeeded(5);  // in view already
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  list->MoveToBottomIfNeeded(19);  // row 19's foot at 1000, the view's at 500
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500);
  EXPECT_EQ(list->items()[0].gameObject->name, "entry10");
}

}  // namespace
}  // namespace qipu_test
