// The pool manager: templates handed out and taken back by name, the layout reset, trimming,
// lookups by name, and the piece and board-point conventions on a real 32-piece board.
#include "table/pool_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bridges/activity.h"
#include "bridges/channel_sdk_manager.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/tag.h"
#include "tests/table_common/table_fixture.h"

namespace {

using plat::GameObject;
using plat::Transform;

// A panel template whose root is deliberately off-centre, scaled and sized, so that the layout
// reset shows.
void BuildSettingTemplate(GameObject* root) {
  Transform* t = root->transform();
  // Every value here differs from what the reset has to leave behind (position 0,0,0, both offsets
  // 0, scale 1,1,1), so a reset that forgets one of them shows up in the load test. CloseBtn is
  // there to show that children are copied too.
  t->SetAnchors({0, 0}, {1, 1});
  t->SetAnchoredPosition3D({40, -25, 3});
  t->SetSizeDelta({-60, 120});
  t->SetLocalScale({0.5f, 0.5f, 1});
  GameObject::Create("CloseBtn", root);
}

// Holds one scene with a pool manager and a canvas. The raw pointers own nothing: objects belong
// to the scene and go away through plat::Destroy, which takes effect at the next app.Frame().
class PoolTest : public testing::Test {
 protected:
  void SetUp() override {
    table_test::ResetTableProcessState();  // nothing an earlier case left behind
    plat::Templates::Register("prefabs/Setting/Setting", BuildSettingTemplate);
    // A template that adds nothing is enough for the name test, because a loaded object takes its
    // name from the last segment of the path.
    plat::Templates::Register("prefabs/Tips/TIpLife", [](GameObject*) {});
    pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    canvas = GameObject::Create("Canvas");
  }

  // As a member, the application is constructed before SetUp runs, so the scene exists by the time
  // the objects are created in it.
  plat::Application app;
  PoolManager* pool = nullptr;
  GameObject* canvas = nullptr;
};

TEST_F(PoolTest, LoadPrefabMakesDistinctActiveObjectsWithTheLayoutReset) {
  GameObject* a = pool->LoadPrefab(canvas, "prefabs/Setting/Setting");
  GameObject* b = pool->LoadPrefab(canvas, "prefabs/Setting/Setting");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  for (GameObject* g : {a, b}) {
    EXPECT_EQ(g->name, "Setting");
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_EQ(g->transform()->parent(), canvas->transform());
    EXPECT_EQ(g->transform()->anchoredPosition3D(), (plat::Vec3{0, 0, 0}));
    // BuildSettingTemplate stretches the anchors from 0,0 to 1,1. With such anchors, zero offsets
    // on both corners mean the panel fills its parent exactly.
    EXPECT_EQ(g->transform()->offsetMin(), (plat::Vec2{0, 0}));
    EXPECT_EQ(g->transform()->offsetMax(), (plat::Vec2{0, 0}));
    EXPECT_EQ(g->transform()->localScale(), (plat::Vec3{1, 1, 1}));
    EXPECT_NE(g->transform()->Find("CloseBtn"), nullptr) << "the template's children come along";
  }
}

TEST_F(PoolTest, ASpareIsHandedOutAgainOnceOldestFirstAndUnchanged) {
  GameObject* first = pool->LoadPrefab(canvas, "prefabs/Setting/Setting");
  GameObject* second = pool->LoadPrefab(canvas, "prefabs/Setting/Setting");
  // Disposing moves the object under the pool manager and deactivates it. The order of these two
  // calls sets the order of reuse: first goes to the front of the pool and comes out before
  // second.
  pool->Dispose(first);
  pool->Dispose(second);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->transform()->parent(), pool->transform());
  ASSERT_EQ(pool->objectPool->size(), 2u);

  // Taken straight from the pool: still inactive and under the pool manager.
  EXPECT_EQ(pool->LoadPrefab("prefabs/Setting/Setting", "Setting"), first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->transform()->parent(), pool->transform());

  // Through the parent form: moved, reset and shown again.
  second->transform()->SetLocalScale({2, 2, 2});
  // The first spare has already been taken, so second is the only match left. Its scale was set to
  // 2 while it was pooled, which shows that the reset runs on reused objects as well as on new
  // copies.
  EXPECT_EQ(pool->LoadPrefab(canvas, "prefabs/Setting/Setting"), second);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_EQ(second->transform()->localScale(), (plat::Vec3{1, 1, 1}));
  EXPECT_TRUE(pool->objectPool->empty());

  // With the pool empty, the load falls back to copying the template, so the result must be a
  // third object.
  GameObject* fresh = pool->LoadPrefab(canvas, "prefabs/Setting/Setting");
  EXPECT_NE(fresh, first);
  EXPECT_NE(fresh, second);
}

// The toast is the only spare, so a lookup that took the front of the pool without comparing names
// would return it as the Setting panel. It must stay where it is, still at the front.
TEST_F(PoolTest, ASpareOfAnotherNameIsNotHandedOut) {
  GameObject* toast = pool->LoadPrefab(canvas, "prefabs/Tips/TIpLife");
  pool->Dispose(toast);
  GameObject* panel = pool->LoadPrefab(canvas, "prefabs/Setting/Setting");
  EXPECT_NE(panel, toast);
  EXPECT_EQ(panel->name, "Setting");
  ASSERT_EQ(pool->objectPool->size(), 1u);
  EXPECT_EQ(pool->objectPool->front().get(), toast);
}

TEST_F(PoolTest, DisposingASubtreeKeepsTheNewestEightySpares) {
  GameObject* list = GameObject::Create("List", canvas);
  // A Ref tests false once its object has been destroyed, so the loop at the end can ask about
  // trimmed items where a raw pointer would dangle.
  std::vector<plat::Ref<GameObject>> items;
  for (int i = 0; i < 100; ++i)
    items.push_back(GameObject::Create("Item" + std::to_string(i), list));

  // The Transform overload pools the children and not the list itself: the list stays usable and
  // Item99, not List, is the newest spare. Of 100 items the first 20 are dropped from the front,
  // which leaves Item20 to Item99.
  pool->Dispose(list->transform());
  EXPECT_EQ(list->childCount(), 0);
  ASSERT_EQ(pool->objectPool->size(), 80u);
  EXPECT_EQ(pool->objectPool->front()->name, "Item20");
  EXPECT_EQ(pool->objectPool->back()->name, "Item99");
  app.Frame();  // the trimmed ones are gone at the end of the frame
  for (int i = 0; i < 100; ++i) EXPECT_EQ(static_cast<bool>(items[i]), i >= 20) << i;

  // One object at a time is never trimmed.
  pool->Dispose(GameObject::Create("Extra", canvas));
  // The 80 spares from before plus Extra make 81. The limit is applied when a whole subtree is
  // disposed, not on each single Dispose, so the pool may grow past it.
  EXPECT_EQ(pool->objectPool->size(), 81u);
}

TEST_F(PoolTest, ClearPoolDestroysEverySpare) {
  // Held as a Ref so that the destruction can be observed. ClearPool empties the list at once, but
  // the object itself goes only with the next frame.
  plat::Ref<GameObject> a = pool->LoadPrefab(canvas, "prefabs/Setting/Setting");
  pool->Dispose(a.get());
  pool->ClearPool();
  EXPECT_TRUE(pool->objectPool->empty());
  app.Frame();
  EXPECT_FALSE(a);
}

TEST_F(PoolTest, AMissingTemplateGivesNullAndALogLine) {
  plat::ScopedLogCapture log;
  EXPECT_EQ(pool->LoadPrefab(canvas, "prefabs/Nope/Nope"), nullptr);
  // The form with only a path returns the template itself, not a copy, and reports a missing one
  // in the same way, with null.
  EXPECT_EQ(pool->LoadPrefab("prefabs/Nope/Nope"), nullptr);
  EXPECT_TRUE(log.Contains("prefabs/Nope/Nope"));
  EXPECT_NE(pool->LoadPrefab("prefabs/Setting/Setting"), nullptr) << "the template itself";
}

// The profile's rating prompt opens its panel through the awake pool manager, so it comes back
// from the pool by name; once the pool manager is gone the profile copies the template itself.
TEST_F(PoolTest, RatingPromptOfTheProfileOpensThroughThePool) {
  auto activity = std::make_unique<SDK::ScriptedActivity>();
  // The scripted activity is made current before the channel SDK manager is created and takes the
  // place of the device side. Its Answer call then delivers the callback that would otherwise come
  // from there.
  SDK::Activity::SetCurrent(std::move(activity));
  SDK::CreateChannelSDKManager();
  plat::Templates::Register("prefabs/haoping/Comment", [](GameObject*) {});
  canvas->AddComponent<plat::Canvas>();
  DefineData* data = GameObject::Create("DefineData")->AddComponent<DefineData>();
  // Asks for the prompt, answers that rating is allowed, and returns the last child of the canvas,
  // which is where a newly opened panel lands. An empty canvas gives null, so a prompt that opened
  // nothing is noticed while no older panel is left there.
  auto showComment = [&] {
    data->ShowComment();
    SDK::ScriptedActivity::Answer("OnCanRateCallBack", "true");
    return canvas->transform()->childCount() > 0
               ? canvas->transform()->GetChild(canvas->transform()->childCount() - 1)->gameObject()
               : nullptr;
  };

  GameObject* panel = showComment();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name, "Comment");  // named by the path's last segment, as pooled panels are
  // Disposing moves the panel off the canvas, so whatever the next showComment returns was put
  // there by that call.
  pool->Dispose(panel);
  EXPECT_EQ(showComment(), panel) << "the spare is handed out again";
  EXPECT_TRUE(panel->activeInHierarchy());

  // The panel is under the canvas at this point, not under the pool manager, so it stays on as a
  // child. That is why the copy is compared with it below: if nothing new opened, the last child
  // would still be the old panel.
  plat::Destroy(pool->gameObject());
  app.Frame();
  // The profile reaches the pool through this service hook. It has to be empty once the pool
  // manager is destroyed, otherwise the profile would call into a dead object instead of copying
  // the template.
  EXPECT_FALSE(DefineData::services().loadPrefab);
  GameObject* copy = showComment();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, panel);
  EXPECT_EQ(copy->name, "Comment(Clone)");
  // The current activity is shared by the whole process, so it is cleared here and not left for
  // the next test.
  SDK::Activity::SetCurrent(nullptr);
}

TEST_F(PoolTest, FindChildRecursivelyPrefersADirectChildThenSearchesDepthFirst) {
  // The tree is Root with children A, Target and B in that order. A holds A1 (with a Target below
  // it) and Deep, and B holds B1 (with another Deep below it).
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* deepTarget = GameObject::Create("Target", GameObject::Create("A1", a));
  GameObject* directTarget = GameObject::Create("Target", root);
  GameObject* b = GameObject::Create("B", root);
  GameObject* onlyDeep = GameObject::Create("Deep", GameObject::Create("B1", b));
  // Made after the Deep under B1 but placed under A, the earlier child of Root. The search must
  // therefore go by position in the tree and not by age.
  GameObject* earlierDeep = GameObject::Create("Deep", a);

  Transform* r = root->transform();
  // A plain depth-first walk would enter A first and return the Target under A1. The direct child
  // wins because a node's own children are checked before any of them is searched.
  EXPECT_EQ(PoolManager::FindChildRecursively(r, "Target"), directTarget->transform());
  EXPECT_EQ(PoolManager::FindChildRecursively(a->transform(), "Target"), deepTarget->transform());
  EXPECT_EQ(PoolManager::FindChildRecursively(r, "Deep"), earlierDeep->transform())
      << "children in order, each searched to the bottom before the next";
  EXPECT_EQ(PoolManager::FindChildRecursively(b->transform(), "Deep"), onlyDeep->transform());
  EXPECT_EQ(PoolManager::FindChildRecursively(r, "Missing"), nullptr);
}

TEST_F(PoolTest, PicturesByPathAndAtTheirOwnSize) {
  plat::SetAssetFolder(XQ_ASSET_DIR);
  plat::InstallMediaHooks();
  auto* image = GameObject::Create("Picture", canvas)->AddComponent<plat::Image>();
  pool->SetImageNativeSize("AllCountry/to/zh-CN/case3", image);
  EXPECT_EQ(image->sprite, "AllCountry/to/zh-CN/case3");
  EXPECT_EQ(image->transform()->sizeDelta(), (plat::Vec2{332, 152}));

  EXPECT_EQ(pool->LoadTexture("Head/1").width, 128);
  EXPECT_TRUE(pool->LoadMaterial("pad1").valid());

  // A missing picture: nothing to show and the size kept, one log line however often asked.
  plat::ScopedLogCapture log;
  pool->SetImageNativeSize("AllCountry/to/null", image);
  EXPECT_EQ(image->sprite, "");
  EXPECT_EQ(image->transform()->sizeDelta(), (plat::Vec2{332, 152}));
  EXPECT_EQ(pool->LoadSprite("AllCountry/to/null"), "");
  EXPECT_FALSE(pool->LoadTexture("Head/11").valid());
  // Two distinct pictures are missing, so there are two lines: AllCountry/to/null was asked for
  // twice but logged once, and Head/11 adds the other.
  EXPECT_EQ(log.Lines().size(), 2u);
}

// ---- the board ----

// The piece-type map of a board with the player on Red (display codes = engine codes).
ChessItemMap RedPlayerMap() {
  ChessItemMap map;
  struct Row {
    const char* name;
    int count;
    bool red;
    int typeId;
  };
  // The row order fixes the piece numbers checked below. The black rows add up to 2+2+2+2+1+2+5 =
  // 16 pieces, so the red ones start at 17 and end at 32.
  const Row rows[] = {
      {"Image_BlackItem_Ju", 2, false, 20},    {"Image_BlackItem_Ma", 2, false, 19},
      {"Image_BlackItem_Xiang", 2, false, 18}, {"Image_BlackItem_Shi", 2, false, 17},
      {"Image_BlackItem_Shuai", 1, false, 16}, {"Image_BlackItem_Pao", 2, false, 21},
      {"Image_BlackItem_Bin", 5, false, 22},   {"Image_RedItem_Ju", 2, true, 12},
      {"Image_RedItem_Ma", 2, true, 11},       {"Image_RedItem_Xiang", 2, true, 10},
      {"Image_RedItem_Shi", 2, true, 9},       {"Image_RedItem_Shuai", 1, true, 8},
      {"Image_RedItem_Pao", 2, true, 13},      {"Image_RedItem_Bin", 5, true, 14},
  };
  // Keys run from 1 to 14 in row order, since the size is read before the new entry is inserted.
  for (const Row& r : rows)
    map[static_cast<int>(map.size()) + 1] = ChessTypeItem{r.typeId, r.name, r.count, r.red, 0};
  return map;
}

// Stands in for the board controller: registers the map and the "Chess" object.
class TestBoard : public plat::Component, public ChessBoardView {
 public:
  const ChessItemMap& PieceTypeMap() const override { return map; }
  GameObject* PieceParent() const override { return chess; }
  void Awake() override { ChessBoardView::SetCurrent(this, this); }

  ChessItemMap map = RedPlayerMap();
  // Filled in by the fixture after the component has been added, so PieceParent gives null until
  // then.
  GameObject* chess = nullptr;
};

class PoolBoardTest : public PoolTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because everything below hangs on its canvas.
    PoolTest::SetUp();
    chess = GameObject::Create("Chess", canvas);
    // Piece names are the type name plus an ordinal from 1, such as Image_RedItem_Bin5. The pool
    // manager looks pieces up by these names, so the scene and the map must agree on them.
    for (const auto& [key, item] : RedPlayerMap()) {
      for (int i = 1; i <= item.typeCount; ++i) {
        GameObject* piece = GameObject::Create(item.typeName + std::to_string(i), chess);
        piece->tag = item.isRed ? "red" : "black";
        piece->AddComponent<Tag>();
        GameObject::Create("lift0", piece);
        GameObject::Create("lift1", piece);
      }
    }
    GameObject* points = GameObject::Create("Points", canvas);
    // Nine columns (3 to 11) by ten rows (3 to 12) give 90 points. They start opaque white so that
    // hiding them makes a visible change.
    for (int x = 3; x <= 11; ++x)
      for (int y = 3; y <= 12; ++y)
        GameObject::Create("ImagePos_" + std::to_string(x) + "_" + std::to_string(y), points)
            ->AddComponent<plat::Image>()
            ->color = plat::Color::White();
    // The controller sits on an object of its own, so a test can destroy it and keep the pieces.
    GameObject* controller = GameObject::Create("GamePad");
    board = controller->AddComponent<TestBoard>();
    board->chess = chess;
  }

  // The name must be that of an existing child of Chess, as the result of Find is used unchecked.
  // Inactive pieces are found too, which the numbering test needs.
  int tagOf(const std::string& name) {
    return chess->transform()->Find(name)->gameObject()->GetComponent<Tag>()->Mytag;
  }
  void setTag(const std::string& name, int value) {
    chess->transform()->Find(name)->gameObject()->GetComponent<Tag>()->Mytag = value;
  }
  // Puts every piece on a board point (any distinct point tags will do).
  void putAllOnTheBoard() {
    // The tags run from 10303 to 10334, far above the 500 from which a piece counts as standing on
    // the board.
    for (int i = 0; i < chess->childCount(); ++i)
      chess->child(i)->GetComponent<Tag>()->Mytag = 10303 + i;
  }

  GameObject* chess = nullptr;
  TestBoard* board = nullptr;
};

TEST_F(PoolBoardTest, PiecesAreNumberedOneToThirtyTwoInTheMapsOrder) {
  putAllOnTheBoard();
  pool->clearChessItemTag();
  std::set<int> seen;
  for (int i = 0; i < chess->childCount(); ++i)
    seen.insert(chess->child(i)->GetComponent<Tag>()->Mytag);
  // 32 different values with a smallest of 1 and a largest of 32 leave no gap and no duplicate.
  EXPECT_EQ(seen.size(), 32u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 32);
  EXPECT_EQ(tagOf("Image_BlackItem_Ju1"), 1);
  EXPECT_EQ(tagOf("Image_BlackItem_Ju2"), 2);
  EXPECT_EQ(tagOf("Image_BlackItem_Shuai1"), 9);
  EXPECT_EQ(tagOf("Image_RedItem_Ju1"), 17);
  EXPECT_EQ(tagOf("Image_RedItem_Bin5"), 32);
}

TEST_F(PoolBoardTest, NumberingSkipsPiecesTheSceneDoesNotShow) {
  // The numbering looks pieces up in the scene, which sees active objects only.
  chess->transform()->Find("Image_BlackItem_Ju2")->gameObject()->SetActive(false);
  // A recognisable value that the numbering would overwrite if it reached the hidden piece. Ma1
  // then gets 2 instead of 3, and the last piece ends at 31.
  setTag("Image_BlackItem_Ju2", 10304);
  pool->clearChessItemTag();
  EXPECT_EQ(tagOf("Image_BlackItem_Ju2"), 10304);
  EXPECT_EQ(tagOf("Image_BlackItem_Ma1"), 2) << "the counter moves on only for pieces found";
  EXPECT_EQ(tagOf("Image_RedItem_Bin5"), 31);
}

TEST_F(PoolBoardTest, FreePieceLookupTriesOrdinalsInOrderAndSkipsPiecesOnTheBoard) {
  putAllOnTheBoard();
  EXPECT_EQ(pool->getInitSpriteByTypeId(14), nullptr) << "all five red soldiers stand";

  setTag("Image_RedItem_Bin4", 33);
  // 499 is the highest tag that still counts as free. Bin4 is freed first but Bin2 is returned, so
  // the ordinal decides and not the order in which pieces became free.
  setTag("Image_RedItem_Bin2", 499);
  GameObject* found = pool->getInitSpriteByTypeId(14);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, "Image_RedItem_Bin2");

  setTag("Image_RedItem_Bin2", 500);
  EXPECT_EQ(pool->getInitSpriteByTypeId(14)->name, "Image_RedItem_Bin4") << "500 is on the board";
  EXPECT_EQ(pool->getInitSpriteByTypeId(99), nullptr) << "no such type";

  // A piece that went missing from "Chess" is skipped.
  setTag("Image_BlackItem_Shuai1", 7);
  // Type 16 has a single piece. Its tag 7 would make it free, so the null below can only come from
  // the piece being gone.
  plat::Destroy(chess->transform()->Find("Image_BlackItem_Shuai1")->gameObject());
  app.Frame();
  EXPECT_EQ(pool->getInitSpriteByTypeId(16), nullptr);
}

TEST_F(PoolBoardTest, WithoutABoardControllerTheFreePieceLookupLogsAndGivesNull) {
  plat::Destroy(board->gameObject());
  app.Frame();
  // TestBoard does nothing when it is destroyed, so the registration itself has to notice that its
  // component is gone.
  EXPECT_EQ(ChessBoardView::Current(), nullptr);
  plat::ScopedLogCapture log;
  EXPECT_EQ(pool->getInitSpriteByTypeId(14), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PoolBoardTest, PieceOnAPointIsFoundWithItsChildIndex) {
  pool->clearChessItemTag();
  // A point tag is 10000 + 100 * x + y, so x 4 and y 12 give 10412. The numbering before it keeps
  // every other piece at 1 to 32, away from point tags.
  setTag("Image_RedItem_Ma2", 10000 + 100 * 4 + 12);
  auto [piece, index] = pool->getSpriteByTag(chess, 10412);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->name, "Image_RedItem_Ma2");
  EXPECT_EQ(index, piece->transform()->GetSiblingIndex());
  // Index 0 is also a valid child index, so callers must test the pointer to tell a miss from the
  // first child.
  EXPECT_EQ(pool->getSpriteByTag(chess, 10411), (std::pair<GameObject*, int>{nullptr, 0}));
}

TEST_F(PoolBoardTest, ACapturedPieceGetsATagNoOtherPieceCarries) {
  // With the pieces numbered 1..32 the draw has to step round those values.
  pool->clearChessItemTag();
  // A fixed seed makes the 300 draws the same on every run. None of them is assigned to a piece,
  // so the taken values stay 1 to 32 and each draw must fall in 33 to 199.
  pool->_random.Seed(7);
  for (int round = 0; round < 300; ++round) {
    int tag = pool->getRandTag();
    ASSERT_GE(tag, 1);
    ASSERT_LE(tag, 199);
    ASSERT_GT(tag, 32) << "1..32 are taken by the numbered pieces";
  }

  // After a capture the captured piece's fresh tag is unique among all 32.
  putAllOnTheBoard();
  // A tag below 200 is also below 500, so a captured piece counts as free again for
  // getInitSpriteByTypeId.
  setTag("Image_BlackItem_Pao1", pool->getRandTag());
  int captured = tagOf("Image_BlackItem_Pao1");
  int carriers = 0;
  for (int i = 0; i < chess->childCount(); ++i)
    carriers += chess->child(i)->GetComponent<Tag>()->Mytag == captured;
  EXPECT_EQ(carriers, 1);
  EXPECT_LT(captured, 200);
}

TEST_F(PoolBoardTest, HidingPiecesAndMarkers) {
  pool->clearChessItemHide(chess);
  for (int i = 0; i < chess->childCount(); ++i) EXPECT_FALSE(chess->child(i)->activeSelf());

  // One point is removed so that the hiding has to step over a gap: 90 - 1 leaves the 89 counted
  // below.
  plat::Destroy(GameObject::Find("ImagePos_7_7"));
  app.Frame();
  pool->clearChessPosHide();
  int hidden = 0;
  for (int x = 3; x <= 11; ++x) {
    for (int y = 3; y <= 12; ++y) {
      GameObject* point =
          GameObject::Find("ImagePos_" + std::to_string(x) + "_" + std::to_string(y));
      if (!point) continue;
      // Markers are hidden by setting their alpha to 0 and not by deactivating them, so
      // GameObject::Find still sees them.
      EXPECT_EQ(point->GetComponent<plat::Image>()->color, (plat::Color{1, 1, 1, 0}));
      ++hidden;
    }
  }
  EXPECT_EQ(hidden, 89);
}

}  // namespace
