#include "modes/can_ju.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/localization_manager.h"
#include "modes/can_ju_panel.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "profile/define_data.h"
#include "table/game_pad_ui_puzzle.h"
#include "table/table_ui_common.h"

using plat::GameObject;
using plat::Transform;
using plat::Vec2;
using plat::Vec3;
using table_ui::ButtonSound;
using table_ui::L;

namespace {

bool IsTW() {
  LocalizationManager* loc = LocalizationManager::Ins();
  return loc && loc->GetIsTW();
}

plat::Text* TextOf(GameObject* root, const char* name) {
  Transform* t = root ? root->transform()->FindRecursive(name) : nullptr;
  return t ? t->gameObject()->GetComponent<plat::Text>() : nullptr;
}

GameObject* ObjectOf(GameObject* root, const char* name) {
  Transform* t = root ? root->transform()->FindRecursive(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// Adds a click to the Button on go (made when absent): a copy of a template keeps its own.
void OnButton(GameObject* go, plat::LifeRef owner, std::function<void()> fn) {
  if (!go) return;
  plat::Button* b = go->GetComponent<plat::Button>();
  if (!b) b = go->AddComponent<plat::Button>();
  b->onClick.AddListener(std::move(owner), std::move(fn));
}

// The pieces of text between the delimiters (each UTF-8), empty ones kept.
std::vector<std::string> SplitAt(const std::string& text, const std::vector<std::string>& marks) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < text.size();) {
    bool cut = false;
    for (const std::string& m : marks) {
      if (text.compare(i, m.size(), m) == 0) {
        pieces.emplace_back();
        i += m.size();
        cut = true;
        break;
      }
    }
    if (!cut) pieces.back() += text[i++];
  }
  return pieces;
}

// Centre of a rectangle in world space: its parent's transform applied to its local position
// moved from the pivot to the middle.
Vec3 WorldCentre(const Transform* t) {
  const plat::UiRect r = t->rect();
  const Vec2 pivot = t->pivot();
  Vec3 local = t->localPosition();
  local.x += (0.5f - pivot.x) * r.width;
  local.y += (0.5f - pivot.y) * r.height;
  const Transform* parent = t->parent();
  return parent ? parent->TransformPoint(local) : local;
}

}  // namespace

// ---- showing ----

void CanJu::OnEnable() {
  // A level panel left open when the panel was hidden (the back key) is not shown again.
  if (ObjGoPanel) ColseLevePanel();
  JsonManager* json = JsonManager::Ins();
  if (json) json->InitCanJuData();
  m_pChaView = json ? json->GetTagChangeView() : nullptr;
  if (scrollRect) {
    if (!viewport) {
      if (Transform* v = scrollRect->transform()->Find("Viewport")) viewport = v;
    }
    if (!content) {
      if (Transform* c = scrollRect->transform()->Find("Viewport/Content")) content = c;
    }
  }
  bindNavigation();
  isCanJuOnClickPos = false;
  if (Transform* go = transform()->FindRecursive("PageGoitem")) PageTopOrDownFun(go->gameObject());
  if (DefineData* data = DefineData::Ins()) DefineData::SetAILevel(data->AILevelData.CanJuAILevel);
}

void CanJu::bindNavigation() {
  for (const char* name : {"PageTop", "PageGoitem", "PageDown"}) {
    Transform* t = transform()->FindRecursive(name);
    if (!t) continue;
    plat::EventTriggerListener::Get(t->gameObject())->onClick = [this](GameObject* go) {
      ButtonSound();
      PageTopOrDownFun(go);
    };
  }
}

void CanJu::Start() {
  ButtonSound();
  setScrollBar(0);
  // The first showing went to the current puzzle before this reset: go there again, or a
  // player whose puzzle stands high on the page would first see the page's foot.
  if (WitchLevelObj) Nevigate(WitchLevelObj->transform(), false);
  auto bind = [](GameObject* go, std::function<void()> fn) {
    if (!go) return;
    plat::EventTriggerListener::Get(go)->onClick = [fn = std::move(fn)](GameObject*) { fn(); };
  };
  bind(BtnPageOn.get(), [this] {
    ButtonSound();
    PageOnFun();
  });
  bind(BtnPageDn.get(), [this] {
    ButtonSound();
    PageDnFun();
  });
  if (GameObject* top = TopMenuObj.get()) {
    if (top->childCount() > 0) bind(top->child(0), [this] { Goshop(); });
    if (top->childCount() > 1) bind(top->child(1), [this] { BackMuenBtn(); });
  }
}

void CanJu::setScrollBar(float value) {
  plat::ScrollRect* scroll = scrollRect.get();
  if (!scroll) return;
  scroll->StopMovement();
  scroll->SetVerticalNormalizedPosition(value);
  if (plat::Scrollbar* bar = scroll->verticalScrollbar.get()) bar->SetValueWithoutNotify(value);
}

// ---- the current puzzle and the page ----

bool CanJu::solved(int n) const {
  return m_pChaView && n >= 1 && n <= static_cast<int>(m_pChaView->size()) &&
         (*m_pChaView)[n - 1].m_bIsOK;
}

int CanJu::GetConetItem() const {
  if (!m_pChaView) return 0;
  for (size_t i = 1; i < m_pChaView->size(); ++i)
    if (!(*m_pChaView)[i].m_bIsOK && (*m_pChaView)[i - 1].m_bIsOK) return static_cast<int>(i);
  return 0;
}

GameObject* CanJu::LevelButton(int i) const {
  if (i < 1 || i > CHALLENGE_OnePage_Max_Level) return nullptr;
  plat::Ref<GameObject>& cached = buttons_[i - 1];
  if (!cached) {
    Transform* t = transform()->FindRecursive("ButtonLeve" + std::to_string(i));
    if (t) cached = t->gameObject();
  }
  return cached.get();
}

void CanJu::UpdatePage(int curPage) {
  WitchLevelObj = nullptr;
  if (BtnPageOn) BtnPageOn->SetActive(curPage > 1);
  if (BtnPageDn) BtnPageDn->SetActive(curPage < kPageCount);
  const std::string guan = L("guan");
  const bool tw = IsTW();
  for (int i = 1; i <= CHALLENGE_OnePage_Max_Level; ++i) {
    GameObject* button = LevelButton(i);
    if (!button || button->childCount() < 3) continue;
    const int n = (curPage - 1) * CHALLENGE_OnePage_Max_Level + i;
    button->transform()->SetLocalScale({0.8f, 0.8f, 1});
    if (auto* plate = button->child(0)->GetComponent<plat::Image>()) {
      plate->sprite = yuanpan;
      plate->transform()->SetSizeDelta({83, 43});
    }
    if (auto* caption = button->child(2)->GetComponent<plat::Text>()) {
      caption->text = "<color='#964628'>第" + std::to_string(n) + guan + "</color>";
      caption->transform()->SetSizeDelta({100, 40});
      caption->transform()->SetAnchoredPosition({0, -43});
    }
    auto* state = button->child(1)->GetComponent<plat::Image>();
    if (state) {
      state->transform()->SetSizeDelta({83, 175});
      state->transform()->SetAnchoredPosition({0, 65});
      state->sprite = Sprites[2];
    }
    if (button->childCount() > 3 && button->child(3)->name == modes::kNoHintMark)
      button->child(3)->SetActive(solved(n) && PuzzleRecord::SolvedWithoutHint(n - 1));
    plat::EventTriggerListener* click = plat::EventTriggerListener::Get(button);
    auto open = [this](GameObject* go) {
      ButtonSound();
      GotoLevel(go);
    };
    if (solved(n)) {
      if (state) state->sprite = Sprites[1];
      click->onClick = open;
    } else if (n == 1 || solved(n - 1)) {
      if (state) state->sprite = Sprites[tw ? 3 : 0];
      click->onClick = open;
      WitchLevelObj = button;
    } else {
      click->onClick = nullptr;
    }
  }
}

void CanJu::PageOnFun() {
  if (BtnPageOn) BtnPageOn->SetActive(true);
  if (BtnPageDn) BtnPageDn->SetActive(true);
  if (PageNum > 1) {
    --PageNum;
    UpdatePage(PageNum);
    setScrollBar(0);
  } else {
    PageNum = 1;
  }
}

void CanJu::PageDnFun() {
  if (BtnPageOn) BtnPageOn->SetActive(true);
  if (BtnPageDn) BtnPageDn->SetActive(true);
  if (PageNum < kPageCount) {
    ++PageNum;
    UpdatePage(PageNum);
    setScrollBar(0);
  } else {
    PageNum = kPageCount;
  }
}

void CanJu::PageTopOrDownFun(GameObject* go) {
  const std::string name = go ? go->name : "";
  if (name == "PageTop") {
    setScrollBar(1);
  } else if (name == "PageDown") {
    setScrollBar(0);
  } else if (name == "PageGoitem") {
    const int c = GetConetItem();
    PageNum = std::clamp(c / CHALLENGE_OnePage_Max_Level + 1, 1, kPageCount);
    UpdatePage(PageNum);
    if (WitchLevelObj) Nevigate(WitchLevelObj->transform(), isCanJuOnClickPos);
  }
}

// ---- scroll to an item ----

void CanJu::Nevigate(Transform* item, bool /*isOnClick*/) {
  plat::ScrollRect* scroll = scrollRect.get();
  Transform* view = viewport ? viewport.get() : (scroll ? scroll->transform() : nullptr);
  Transform* box = content.get();
  if (!item || !scroll || !view || !box) return;
  Transform* axes = scroll->transform();
  const Vec3 itemCentre = axes->InverseTransformPoint(WorldCentre(item));
  const Vec3 viewCentre = axes->InverseTransformPoint(WorldCentre(view));
  const Vec2 contentSize = box->rect().size();
  const Vec2 viewSize = view->rect().size();
  Vec2 target = scroll->normalizedPosition();
  const float dx = contentSize.x - viewSize.x;
  const float dy = contentSize.y - viewSize.y;
  if (dx != 0) target.x = std::clamp(target.x - (viewCentre.x - itemCentre.x) / dx, 0.0f, 1.0f);
  if (dy != 0) target.y = std::clamp(target.y - (viewCentre.y - itemCentre.y) / dy, 0.0f, 1.0f);
  // The move is immediate either way: a tap's scroll would be a zero-length tween too.
  scroll->StopMovement();
  scroll->SetNormalizedPosition(target);
  if (plat::Scrollbar* bar = scroll->verticalScrollbar.get()) bar->SetValueWithoutNotify(target.y);
}

// ---- the level panel ----

void CanJu::GotoLevel(GameObject* go) {
  plat::Text* caption =
      go && go->childCount() > 2 ? go->child(2)->GetComponent<plat::Text>() : nullptr;
  if (!caption) return;
  const std::vector<std::string> pieces = SplitAt(caption->text, {"第", IsTW() ? "關" : "关"});
  const int n = std::stoi(pieces.size() > 1 ? pieces[1] : std::string());
  plat::Log("点击了第" + std::to_string(n) + "关");
  DefineData::CanjuTextstr = std::to_string(n);

  if (ObjGoPanel) plat::Destroy(ObjGoPanel.get());
  GameObject* panel = plat::Templates::Instantiate(LevelPanelObj, transform());
  if (!panel) return;
  panel->SetActive(true);
  ObjGoPanel = panel;
  GameObject* body = panel->childCount() > 0 ? panel->child(0) : panel;
  table_ui::SetText(TextOf(body, "TileLevel"), "第" + std::to_string(n) + L("guan"));
  showStars(ObjectOf(body, modes::kLevelStars), PuzzleRecord::Stars(n));
  const bool done = solved(n);
  const std::string taken = "已" + L("lingqu");
  table_ui::SetText(TextOf(body, "goldnum"), done ? taken : "X10");
  table_ui::SetText(TextOf(body, "huiqinum"), done ? taken : "X1");
  table_ui::SetText(TextOf(body, "tishinum"), done ? taken : "X1");
  for (const char* name : {"ButtonPass", "ButtonColse"})
    OnButton(ObjectOf(body, name), lifeRef(), [this] {
      ButtonSound();
      ColseLevePanel();
    });
  OnButton(ObjectOf(body, "ButtonSure"), lifeRef(), [this, n] { GotoLevelFun(n); });
}

void CanJu::showStars(GameObject* row, int stars) {
  if (!row) return;
  row->SetActive(stars > 0);
  for (int i = 0; i < row->childCount(); ++i) {
    if (auto* star = row->child(i)->GetComponent<plat::Image>())
      star->sprite = i < stars ? "UI/promo/star_on" : "UI/promo/star_off";
  }
}

void CanJu::GotoLevelFun(int levelNum) {
  ButtonSound();
  if (loadGameScene) loadGameScene();
  DefineData::LEVELNUM = levelNum;
  ColseLevePanel();
}

void CanJu::ColseLevePanel() {
  if (ObjGoPanel) plat::Destroy(ObjGoPanel.get());
  ObjGoPanel = nullptr;
}

void CanJu::BackMuenBtn() {
  ButtonSound();
  gameObject()->SetActive(false);
  if (HomePanel) HomePanel->SetActive(true);
}

void CanJu::Goshop() {
  ButtonSound();
}

// ---- CanJuLevelPanel ----

void CanJuLevelPanel::Start() {
  for (GameObject* go : {Pass.get(), Colse.get()})
    OnButton(go, lifeRef(), [this] { BackMenuFun(); });
  OnButton(Sure.get(), lifeRef(), [this] { BackMenuFunOpen(); });
}

void CanJuLevelPanel::BackMenuFun() {
  ButtonSound();
  gameObject()->SetActive(false);
}

void CanJuLevelPanel::OnCloned(const plat::CloneMap& map) {
  TileLevel = map.Map(TileLevel.get());
  TishiNum = map.Map(TishiNum.get());
  HuiQiNum = map.Map(HuiQiNum.get());
  GoldNum = map.Map(GoldNum.get());
  Sure = map.Map(Sure.get());
  Pass = map.Map(Pass.get());
  Colse = map.Map(Colse.get());
}
