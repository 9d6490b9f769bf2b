/*
 * Builds and runs a panel for tuning the AI depths and the player's score, all kept in
 * PlayerPrefs. Build creates the nodes and Start wires their clicks. Pressing a row makes it the
 * selected one, the plus and minus buttons change its stored value, and DebugDoIt then has a live
 * DefineData reload. The table kRows ties it together: the node names used for building are the
 * ones used later to find a row and its text.
 */
#include "diagnostics/debug_list.h"

#include <charconv>

#include "platform/base/log.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/services/prefs.h"
#include "profile/define_data.h"
#include "ui/scene_makers.h"

namespace {

using namespace scene_makers;

constexpr Color kPanelShade{0.08f, 0.05f, 0.03f, 0.92f};
constexpr Color kRowShade{0.24f, 0.14f, 0.08f, 1};  // a row not selected (its toggle on)
constexpr Color kSelected{0.62f, 0.42f, 0.12f, 1};  // what shows when a row's toggle is off
constexpr Color kButton{0.45f, 0.18f, 0.10f, 1};

// The shortest text that reads back as the same float: 10 gives "10", where std::to_string would
// give "10.000000". No float needs the full 32 characters in this form, so the error code is not
// looked at.
std::string FloatText(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

GameObject* AddPlainButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                           const std::string& caption) {
  Image* button = AddImage(name, parent, pos, size, "UI/white", kButton);
  AddLabel("Text", button->gameObject(), {}, size, caption, 30, kCream);
  return button->gameObject();
}

}  // namespace

// Each row holds its node's name, its text node's name, the preference key, the label and the
// reset value. Node names must be unique, since ToggleChange finds the row by them. For a depth
// the reset value is also what an absent preference counts as, so changing it changes what players
// without a stored value see here.
const std::array<DebugList::Row, 15> DebugList::kRows = {{
    {"Toggle1 (0)", "CanJuAI", "CanJuAILevel", "残局AI深度：", 2},
    {"Toggle1 (1)", "CanTishiJu", "CanJuTipLevel", "残局提示深度：", 35},
    {"Toggle1 (2)", "DuiyiAI1", "ai_level_two", "业余三级：", 1},
    {"Toggle1 (3)", "DuiyiAI2", "ai_level_three", "业余二级：", 2},
    {"Toggle1 (4)", "DuiyiAI3", "ai_level_four", "业余一级：", 3},
    {"Toggle1 (5)", "DuiyiAI4", "ai_level_five", "三级棋士：", 4},
    {"Toggle1 (6)", "DuiyiAI5", "ai_level_six", "二级棋士：", 5},
    {"Toggle1 (7)", "DuiyiAI6", "ai_level_seven", "一级棋士：", 6},
    {"Toggle1 (8)", "DuiyiAI7", "ai_level_eight", "大师：", 7},
    {"Toggle1 (9)", "DuiyiAI8", "ai_level_nine", "特级大师：", 8},
    {"Toggle1 (10)", "AI1", "AI1", "初出茅庐：", 2},
    {"Toggle1 (11)", "AI2", "AI2", "登堂入室：", 20},
    {"Toggle1 (12)", "AI3", "AI3", "出神入化：", 25},
    {"Toggle1 (13)", "AI4", "AI4", "天人合一：", 40},
    {"Toggle1 (14)", "playerSocre", kScoreKey, "玩家分数：", 0},
}};

// Building and opening

DebugList* DebugList::Build(GameObject* parent) {
  GameObject* root = Node("DebugList", parent);
  Stretch(root);
  DebugList* list = root->AddComponent<DebugList>();

  GameObject* panel =
      AddImage("Panel", root, {0, -20}, {660, 1120}, "UI/white", kPanelShade)->gameObject();
  list->Panel = panel;
  GameObject* toggles = Node("LEVELU_Toggle", panel, {0, 60}, {620, 900});
  list->LEVELU_Toggle = toggles;
  for (size_t i = 0; i < kRows.size(); ++i) {
    const Row& row = kRows[i];
    // The 15 rows run from y 420 down to -420 in steps of 60; at 54 high they leave gaps of 6.
    Image* back = AddImage(row.toggle, toggles, {0, 420 - 60 * static_cast<float>(i)}, {620, 54},
                           "UI/white", kSelected);
    Image* check = AddImage("Checkmark", back->gameObject(), {}, {620, 54}, "UI/white", kRowShade);
    // The checkmark covers the whole row, and the press has to land on the row's own node, whose
    // name ToggleChange looks up.
    check->raycastTarget = false;
    auto* toggle = back->gameObject()->AddComponent<plat::Toggle>();
    toggle->graphic = check;
    // On means not selected here: the checkmark hides the highlight beneath it until the row is
    // pressed.
    toggle->SetIsOnWithoutNotify(true);
    AddLabel(row.textObject, back->gameObject(), {10, 0}, {580, 54}, row.label, 28, kCream,
             TextAnchor::MiddleLeft);
  }
  list->DebugBtn = AddPlainButton("DebugBtn", panel, {-240, -450}, {160, 80}, "重置");
  list->reduceBtn = AddPlainButton("reduceBtn", panel, {-40, -450}, {160, 80}, "-");
  list->AddBtn = AddPlainButton("AddBtn", panel, {160, -450}, {160, 80}, "+");
  panel->SetActive(false);
  // At the foot, opposite the menu's experience button, where nothing of the menu lies; over
  // the panel, so that it also hides it.
  list->IsShow = AddPlainButton("IsShow", root, {290, -490}, {84, 80}, "AI");
  return list;
}

void DebugList::OpenInActiveScene() {
  GameObject* existing = GameObject::Find("DebugList");
  // A node that merely has the name does not count; the component must be there too. With a panel
  // already in the scene the call does nothing, so it can be repeated.
  if (!existing || !existing->GetComponent<DebugList>()) {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) {
      plat::Log("DIAG: no canvas in this scene for the AI tuning panel");
      return;
    }
    Build(canvas);
  }
}

// Wiring

void DebugList::Start() {
  // Runs on the fields that Build filled in; a control that is null is passed over and simply
  // stays without a click.
  if (LEVELU_Toggle) {
    for (int i = 0; i < LEVELU_Toggle->childCount(); ++i) {
      plat::EventTriggerListener::Get(LEVELU_Toggle->child(i))->onClick = [this](GameObject* go) {
        ToggleChange(go);
      };
    }
  }
  // The function is copied into the listener, because `bind` and its arguments are gone once Start
  // returns.
  auto bind = [](GameObject* button, std::function<void()> fn) {
    if (button) plat::EventTriggerListener::Get(button)->onClick = [fn](GameObject*) { fn(); };
  };
  bind(IsShow, [this] { IswhoPaneFun(); });
  bind(DebugBtn, [this] { DebugBtnFun(); });
  bind(AddBtn, [this] { AddBtnFun(); });
  bind(reduceBtn, [this] { reduceBtnFun(); });
}

// What the controls do

std::string DebugList::RowText(const Row& row) {
  // The score is stored as a float and the depths as integers, so each key has to be read and
  // written with its own type. The string_view makes this a comparison of the text, not of
  // pointers.
  if (std::string_view(row.key) == kScoreKey)
    return row.label + FloatText(plat::PlayerPrefs::GetFloat(row.key, 0));
  // An absent depth is the one the game plays with, so that is what shows.
  return row.label + std::to_string(plat::PlayerPrefs::GetInt(row.key, row.reset));
}

void DebugList::showAllRows() {
  if (!LEVELU_Toggle) return;
  for (const Row& row : kRows) {
    // The path goes through the row to its text, such as "Toggle1 (3)/DuiyiAI2".
    plat::Transform* at =
        LEVELU_Toggle->transform()->Find(std::string(row.toggle) + "/" + row.textObject);
    if (!at) continue;
    if (auto* text = at->gameObject()->GetComponent<plat::Text>()) text->text = RowText(row);
  }
}

void DebugList::IswhoPaneFun() {
  isshowpanel = !isshowpanel;
  if (Panel) Panel->SetActive(isshowpanel);
  // Texts are rewritten at each opening, so values changed elsewhere in the meantime show up.
  if (isshowpanel) showAllRows();
}

void DebugList::ToggleChange(GameObject* go) {
  isOnclick = true;
  if (!LEVELU_Toggle || !go) return;
  for (int i = 0; i < LEVELU_Toggle->childCount(); ++i) {
    // Every row is turned on and then the pressed one off, whatever the toggle itself made of the
    // press. This leaves one highlighted row, and pressing the selected row again keeps it
    // selected.
    if (auto* t = LEVELU_Toggle->child(i)->GetComponent<plat::Toggle>())
      t->SetIsOnWithoutNotify(true);
  }
  auto* pressed = go->GetComponent<plat::Toggle>();
  if (pressed) pressed->SetIsOnWithoutNotify(false);
  for (const Row& row : kRows) {
    if (go->name != row.toggle || !pressed || pressed->isOn()) continue;
    // The key, label and text node are remembered here for change(), which works on them at each
    // later press of plus or minus.
    TempAIlevel = row.key;
    TempStr = row.label;
    plat::Transform* text = go->transform()->Find(row.textObject);
    TempObj = text ? text->gameObject() : nullptr;
  }
}

void DebugList::change(int sign) {
  if (TempAIlevel.empty()) return;  // no row selected yet
  const bool score = TempAIlevel == kScoreKey;
  if (score) {
    // The score moves by 10 a press and loses any fraction first: 12.5 becomes 12, then 22 on
    // plus.
    strnum = static_cast<int>(plat::PlayerPrefs::GetFloat(TempAIlevel, 0)) + 10 * sign;
    plat::PlayerPrefs::SetFloat(TempAIlevel, static_cast<float>(strnum));
  } else {
    int reset = 0;
    for (const Row& row : kRows)
      if (TempAIlevel == row.key) reset = row.reset;
    // Starts from the reset value when nothing is stored, the same value RowText shows. With
    // "CanJuTipLevel" absent the row reads 35, and plus stores 36.
    strnum = plat::PlayerPrefs::GetInt(TempAIlevel, reset) + sign;
    plat::PlayerPrefs::SetInt(TempAIlevel, strnum);
  }
  // Only the selected row is rewritten, in the same form as RowText: the label, then the value.
  if (TempObj) {
    if (auto* text = TempObj->GetComponent<plat::Text>())
      text->text = TempStr + std::to_string(strnum);
  }
  // The score is no depth: raising it leaves the live table alone; lowering it reloads the
  // table all the same, as the developers of the panel are used to.
  if (!score || sign < 0) DebugDoIt();
}

void DebugList::AddBtnFun() {
  change(+1);
}

void DebugList::reduceBtnFun() {
  change(-1);
}

void DebugList::DebugBtnFun() {
  // Resets every row, the score included, whichever is selected. The selection stays, and the next
  // plus or minus starts from the reset value because change() reads the preference again.
  for (const Row& row : kRows) {
    if (std::string_view(row.key) == kScoreKey)
      plat::PlayerPrefs::SetFloat(row.key, static_cast<float>(row.reset));
    else
      plat::PlayerPrefs::SetInt(row.key, row.reset);
  }
  showAllRows();
  DebugDoIt();
}

// Callers store the new values first, so that the reload comes after them. Without a DefineData
// the values simply stay in the preferences.
void DebugList::DebugDoIt() {
  if (DefineData* data = DefineData::Ins()) {
    data->LoadAILevelData();
    return;
  }
  plat::Log("DIAG: no DefineData awake; the depths are read when the next scene starts");
}
