// Objects in the tree: lookups, sibling order, copies, destroying and keeping across scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"

namespace plat {
namespace {

// Refers to another object and a component of it, re-pointed into the copy on Instantiate.
class Link : public Component {
 public:
  Link() = default;
  Link(const Link& o) : Component(o), other(o.other), image(o.image), value(o.value) {}
  void OnCloned(const CloneMap& map) override {
    other = map.Map(other);
    image = map.Map(image);
  }
  GameObject* other = nullptr;
  Image* image = nullptr;
  int value = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
};

class SceneGraph : public ::testing::Test {
 protected:
  std::vector<std::string> names(const std::vector<GameObject*>& list) {
    std::vector<std::string> out;
    for (GameObject* g : list) out.push_back(g->name);
    return out;
  }
  std::vector<std::string> childNames(GameObject* g) {
    std::vector<std::string> out;
    for (int i = 0; i < g->childCount(); ++i) out.push_back(g->child(i)->name);
    return out;
  }
  Application app;
};

TEST_F(SceneGraph, FindByNamePathAndTag) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* scroll = GameObject::Create("Scroll", canvas);
  GameObject* viewport = GameObject::Create("Viewport", scroll);
  GameObject* content = GameObject::Create("Content", viewport);
  GameObject* red1 = GameObject::Create("Piece", content);
  GameObject* red2 = GameObject::Create("Piece", content);
  GameObject* black = GameObject::Create("Piece", content);
  red1->tag = red2->tag = "red";
  black->tag = "black";

  EXPECT_EQ(GameObject::Find("Content"), content);
  EXPECT_EQ(GameObject::Find("Canvas/Scroll/Viewport"), viewport);
  EXPECT_EQ(GameObject::Find("/Scroll"), nullptr) << "a leading slash means a root";
  EXPECT_EQ(scroll->transform()->Find("Viewport/Content")->gameObject(), content);
  EXPECT_EQ(scroll->transform()->Find("Content"), nullptr) << "Find looks at children only";
  EXPECT_EQ(canvas->transform()->FindRecursive("Content")->gameObject(), content);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("red"), (std::vector<GameObject*>{red1, red2}));
  EXPECT_EQ(GameObject::FindWithTag("black"), black);

  // Inactive objects are not found by the scene-wide lookups, but are by their parent.
  viewport->SetActive(false);
  EXPECT_EQ(GameObject::Find("Content"), nullptr);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("red").empty());
  EXPECT_EQ(scroll->transform()->Find("Viewport/Content")->gameObject(), content);
  EXPECT_FALSE(content->activeInHierarchy());
  EXPECT_TRUE(content->activeSelf());
  viewport->SetActive(true);
  EXPECT_TRUE(content->activeInHierarchy());

  ScopedLogCapture quiet;
  EXPECT_EQ(content->transform()->GetChild(3), nullptr);
  EXPECT_TRUE(quiet.Contains("has no child 3"));
}

// The quiet lookups stay quiet; the logging ones say what was missing and where it was looked for.
TEST_F(SceneGraph, LoggingLookupsNameWhatIsMissingAndWhere) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("Panel", canvas);
  GameObject::Create("OkBtn", panel);
  ScopedLogCapture log;
  EXPECT_EQ(canvas->transform()->Find("Panel/NoBtn"), nullptr);
  EXPECT_EQ(GameObject::Find("NoSuchPanel"), nullptr);
  EXPECT_TRUE(log.Lines().empty());

  EXPECT_EQ(canvas->transform()->FindOrLog("Panel/OkBtn"), panel->transform()->Find("OkBtn"));
  EXPECT_EQ(GameObject::FindOrLog("Canvas/Panel"), panel);
  EXPECT_TRUE(log.Lines().empty()) << "found objects log nothing";

  EXPECT_EQ(panel->transform()->FindOrLog("CloseBtn"), nullptr);
  EXPECT_TRUE(log.Contains("SCENE: no object 'CloseBtn' under 'Canvas/Panel'"));
  EXPECT_EQ(GameObject::FindOrLog("ShopPanel"), nullptr);
  EXPECT_TRUE(log.Contains("SCENE: no active object 'ShopPanel' in scene '"));
}

TEST_F(SceneGraph, SiblingIndexAndReparenting) {
  GameObject* board = GameObject::Create("Board");
  for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, board);
  GameObject* b = board->transform()->Find("b")->gameObject();
  b->transform()->SetAsLastSibling();
  EXPECT_EQ(childNames(board), (std::vector<std::string>{"a", "c", "d", "b"}));
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 3);
  b->transform()->SetSiblingIndex(0);
  EXPECT_EQ(childNames(board), (std::vector<std::string>{"b", "a", "c", "d"}));
  b->transform()->SetSiblingIndex(99);
  EXPECT_EQ(childNames(board), (std::vector<std::string>{"a", "c", "d", "b"}));

  // Reparenting keeps the world position unless told otherwise.
  GameObject* other = GameObject::Create("Other");
  other->transform()->SetLocalPosition({100, 50, 0});
  b->transform()->SetLocalPosition({10, 20, 0});
  Vec3 world = b->transform()->position();
  b->transform()->SetParent(other->transform());
  EXPECT_EQ(b->parentObject(), other);
  Vec3 after = b->transform()->position();
  EXPECT_NEAR(after.x, world.x, 1e-3);
  EXPECT_NEAR(after.y, world.y, 1e-3);
  b->transform()->SetParent(board->transform(), false);
  EXPECT_EQ(childNames(board).back(), "b");
  EXPECT_NEAR(b->transform()->localPosition().x, -90, 1e-3);

  ScopedLogCapture quiet;
  board->transform()->SetParent(b->transform());
  EXPECT_EQ(board->parentObject(), nullptr) << "a parent cannot go under its own child";
  EXPECT_TRUE(quiet.Contains("under its own child"));
}

TEST_F(SceneGraph, InstantiateCopiesTreeAndRepointsReferences) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* panel = GameObject::Create("Panel");
  panel->tag = "red";
  panel->transform()->SetAnchoredPosition({5, 6});
  panel->transform()->SetSizeDelta({200, 80});
  GameObject* icon = GameObject::Create("Icon", panel);
  Image* img = icon->AddComponent<Image>();
  img->sprite = "Head/1";
  img->color = Color::Hex(0xff0000, 0.5f);
  GameObject* hidden = GameObject::Create("Hidden", panel);
  hidden->SetActive(false);
  Link* link = panel->AddComponent<Link>();
  link->other = icon;
  link->image = img;
  link->value = 3;
  Link* outer = hidden->AddComponent<Link>();
  outer->other = outside;

  GameObject* copy = Instantiate(panel, outside);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Panel(Clone)");
  EXPECT_EQ(copy->parentObject(), outside);
  EXPECT_EQ(copy->tag, "red");
  EXPECT_EQ(copy->transform()->anchoredPosition(), (Vec2{5, 6}));
  EXPECT_EQ(copy->transform()->sizeDelta(), (Vec2{200, 80}));
  ASSERT_EQ(copy->childCount(), 2);
  GameObject* copyIcon = copy->child(0);
  EXPECT_EQ(copyIcon->name, "Icon");
  Image* copyImg = copyIcon->GetComponent<Image>();
  ASSERT_NE(copyImg, nullptr);
  EXPECT_NE(copyImg, img);
  EXPECT_EQ(copyImg->sprite, "Head/1");
  EXPECT_EQ(copyImg->color, img->color);
  EXPECT_FALSE(copy->child(1)->activeSelf());

  Link* copyLink = copy->GetComponent<Link>();
  EXPECT_EQ(copyLink->other, copyIcon) << "references inside the tree point into the copy";
  EXPECT_EQ(copyLink->image, copyImg);
  EXPECT_EQ(copyLink->value, 3);
  EXPECT_EQ(copyLink->awakes, 1) << "the copy wakes once, the settings copied first";
  Link* copyOuter = copy->child(1)->GetComponent<Link>();
  EXPECT_EQ(copyOuter->other, outside) << "references outside the tree are kept";
  EXPECT_EQ(copyOuter->awakes, 0) << "inactive in the copy too";

  // Copying through a component gives the copy's component.
  Image* again = Instantiate(img, outside->transform());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, img);
  EXPECT_EQ(again->gameObject()->name, "Icon(Clone)");
  EXPECT_EQ(again->sprite, "Head/1");
  EXPECT_EQ(Instantiate(panel->transform())->gameObject()->name, "Panel(Clone)");

  EXPECT_EQ(Instantiate(panel, nullptr)->parentObject(), nullptr);
  EXPECT_EQ(GameObject::Create("Root", nullptr)->parentObject(), nullptr);

  // A copy placed inside its own original is not copied again.
  GameObject* nested = Instantiate(panel, panel);
  EXPECT_EQ(nested->childCount(), 2);
}

TEST_F(SceneGraph, DestroyIsDeferredAndRefsGoNull) {
  GameObject* a = GameObject::Create("A");
  GameObject* child = GameObject::Create("Child", a);
  Image* img = child->AddComponent<Image>();
  Ref<GameObject> refA = a;
  Ref<Image> refImg = img;
  Destroy(a);
  Destroy(a);  // twice is harmless
  EXPECT_EQ(refA.get(), a) << "alive until the end of the frame";
  EXPECT_EQ(a->childCount(), 1);
  app.Frame();
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refImg);
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);

  // One component, then a delayed destroy.
  GameObject* b = GameObject::Create("B");
  Image* bi = b->AddComponent<Image>();
  Destroy(bi);
  EXPECT_EQ(b->GetComponent<Image>(), bi);
  app.Frame();
  EXPECT_EQ(b->GetComponent<Image>(), nullptr);
  Ref<GameObject> refB = b;
  Destroy(b, 0.5f);
  app.RunFor(0.45);
  EXPECT_TRUE(refB);
  app.RunFor(0.1);
  EXPECT_FALSE(refB);
}

TEST_F(SceneGraph, KeptObjectsSurviveSceneChanges) {
  SceneManager::Register("Scenes/One", [](Scene&) { GameObject::Create("FromOne"); });
  SceneManager::Register("Scenes/Two", [](Scene&) { GameObject::Create("FromTwo"); });
  SceneManager::LoadScene("Scenes/One");
  app.Frame();
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* inner = GameObject::Create("Inner", keeper);
  DontDestroyOnLoad(keeper);
  Ref<GameObject> one = GameObject::Find("FromOne");
  ASSERT_TRUE(one);
  SceneManager::LoadScene("Scenes/Two");
  app.Frame();
  EXPECT_FALSE(one);
  EXPECT_NE(GameObject::Find("FromTwo"), nullptr);
  EXPECT_EQ(GameObject::Find("Keeper/Inner"), inner);
  EXPECT_EQ(keeper->scene()->kind(), Scene::Kind::Kept);

  ScopedLogCapture quiet;
  SceneManager::LoadScene("Scenes/Nowhere");
  EXPECT_TRUE(quiet.Contains("missing scene 'Scenes/Nowhere'"));
  app.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Scenes/Two");
}

TEST_F(SceneGraph, TemplatesBuildOnceAndInstantiateByPath) {
  int builds = 0;
  Templates::Register("prefabs/Setting/Setting", [&](GameObject* root) {
    ++builds;
    root->AddComponent<Link>()->value = 9;
    GameObject::Create("CloseBtn", root)->AddComponent<Image>();
  });
  GameObject* parent = GameObject::Create("Canvas");
  GameObject* a = Instantiate("prefabs/Setting/Setting", parent->transform());
  GameObject* b = Instantiate("prefabs/Setting/Setting", parent->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(a->name, "Setting(Clone)");
  EXPECT_EQ(a->GetComponent<Link>()->value, 9);
  EXPECT_EQ(a->GetComponent<Link>()->awakes, 1);
  EXPECT_EQ(Templates::Load("prefabs/Setting/Setting")->GetComponent<Link>()->awakes, 0)
      << "the template itself never wakes";
  EXPECT_NE(a->transform()->Find("CloseBtn"), nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(GameObject::Find("Setting"), nullptr) << "templates are not part of the scene";

  ScopedLogCapture quiet;
  EXPECT_EQ(Instantiate("prefabs/None", parent->transform()), nullptr);
  EXPECT_TRUE(quiet.Contains("RES: missing template 'prefabs/None'"));
}

// The loading bar's way: start the load, watch progress, release activation when ready.
TEST_F(SceneGraph, AsyncLoadWaitsForActivation) {
  int built = 0;
  SceneManager::Register("Scenes/MenuScene", [&](Scene&) {
    ++built;
    GameObject::Create("Menu");
  });
  GameObject* bar = GameObject::Create("LoadingBar");
  auto op = SceneManager::LoadSceneAsync("Scenes/MenuScene");
  ASSERT_NE(op, nullptr);
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());
  app.RunFrames(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(built, 0);
  EXPECT_EQ(GameObject::Find("LoadingBar"), bar);
  op->allowSceneActivation = true;
  app.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(built, 1);
  EXPECT_NE(GameObject::Find("Menu"), nullptr);
  EXPECT_EQ(GameObject::Find("LoadingBar"), nullptr);

  // A background step may wait for the load.
  struct Loader : Component {
    bool arrived = false;
    static Coroutine Run(Loader* self, std::shared_ptr<AsyncOperation> op) {
      co_await op;
      self->arrived = true;
    }
  };
  SceneManager::Register("Scenes/GameScene", [](Scene&) { GameObject::Create("Game"); });
  GameObject* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  Loader* loader = keeper->AddComponent<Loader>();
  loader->StartCoroutine(Loader::Run(loader, SceneManager::LoadSceneAsync("Scenes/GameScene")));
  app.RunFrames(3);
  EXPECT_TRUE(loader->arrived);
  EXPECT_NE(GameObject::Find("Game"), nullptr);
}

// The login scene's loading bar: at the end of each of 100 frames the bar grows by 1/100 while
// the menu scene waits, held back; then activation is released and the menu replaces the login.
TEST_F(SceneGraph, LoadingBarTakesAHundredFramesThenTheSceneSwitches) {
  int built = 0;
  SceneManager::Register("Scenes/MenuScene", [&](Scene&) {
    ++built;
    GameObject::Create("MenuRoot");
  });
  struct Loading : Component {
    Image* bar = nullptr;
    std::shared_ptr<AsyncOperation> op;
    int counter = 0;
    void Start() override { StartCoroutine(Run(this)); }
    static Coroutine Run(Loading* self) {
      self->op = SceneManager::LoadSceneAsync("Scenes/MenuScene");
      self->op->allowSceneActivation = false;
      while (self->counter < 100) {
        co_await WaitForEndOfFrame();
        ++self->counter;
        self->bar->fillAmount = self->counter / 100.f;
      }
      self->op->allowSceneActivation = true;
      co_await self->op;
    }
  };
  GameObject* barObj = GameObject::Create("LoadingBar");
  Loading* loading = barObj->AddComponent<Loading>();
  loading->bar = barObj->AddComponent<Image>();
  loading->bar->fillAmount = 0;
  Ref<GameObject> login = barObj;

  app.RunFrames(50);
  EXPECT_EQ(loading->counter, 50);
  EXPECT_FLOAT_EQ(loading->bar->fillAmount, 0.5f);
  std::shared_ptr<AsyncOperation> op = loading->op;
  ASSERT_NE(op, nullptr);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f) << "the load itself is long ready";
  app.RunFrames(49);
  EXPECT_FLOAT_EQ(loading->bar->fillAmount, 0.99f);
  EXPECT_EQ(built, 0);
  EXPECT_FALSE(op->isDone());
  app.Frame();  // the hundredth end of frame releases the activation
  EXPECT_FLOAT_EQ(loading->bar->fillAmount, 1.f);
  EXPECT_EQ(built, 0) << "the switch waits for the next frame boundary";
  app.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(built, 1);
  EXPECT_FALSE(login) << "the login scene went with the switch";
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

}  // namespace
}  // namespace plat
