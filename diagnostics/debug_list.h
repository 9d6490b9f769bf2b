// DebugList: the developer's AI tuning panel over the menu. Fifteen rows, each a stored search
// depth (or the player's rank score) shown as its label and value; a row is selected by its
// toggle, then AddBtn and reduceBtn change it by one (the score by ten); DebugBtn puts every
// row back to the depths of a fresh install; IsShow shows and hides the panel. A depth that
// changes is pushed into the live table at once (DefineData::AILevelData), so the next game
// plays it.
//
//   DebugList::OpenInActiveScene();   // the menu's developer switch, through
//   ui/debug_console_hook.h
//
// Objects (built by Build under a canvas):
//   DebugList
//     Panel
//       LEVELU_Toggle
//         "Toggle1 (0)" .. "Toggle1 (14)"   each a Toggle with its row's text object below
//           Checkmark, CanJuAI | CanTishiJu | DuiyiAI1 .. DuiyiAI8 | AI1 .. AI4 | playerSocre
//       DebugBtn, reduceBtn, AddBtn
//     IsShow                        the show/hide button, always on screen
// The selected row is the one whose toggle is off (every other is on).
#pragma once

#include <array>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

class DebugList : public plat::Component {
 public:
  struct Row {
    const char* toggle;      // the toggle's object
    const char* textObject;  // the row's text
    const char* key;         // its stored preference
    const char* label;
    int reset;  // the value of a fresh install
  };
  static const std::array<Row, 15> kRows;
  static constexpr const char* kScoreKey = "qk_xq_net_score";  // a float, in tens

  // Building and opening
  static DebugList* Build(plat::GameObject* parent);
  // Puts the panel over the scene on screen, under its canvas, unless it is there already: its
  // IsShow button appears and shows the panel (hidden until then, so the scene below keeps its
  // taps).
  static void OpenInActiveScene();

  // Wiring: the toggles' and the buttons' click listeners.
  void Start() override;

  // What the controls do
  void IswhoPaneFun();                      // IsShow
  void ToggleChange(plat::GameObject* go);  // a row's toggle
  void AddBtnFun();                         // AddBtn
  void reduceBtnFun();                      // reduceBtn
  void DebugBtnFun();                       // DebugBtn: reset
  // The stored depths into DefineData::AILevelData.
  static void DebugDoIt();

  // The text a row shows now: its label and stored value.
  static std::string RowText(const Row& row);

  // Fields
  plat::Ref<plat::GameObject> LEVELU_Toggle;
  plat::Ref<plat::GameObject> IsShow;
  plat::Ref<plat::GameObject> DebugBtn;
  plat::Ref<plat::GameObject> AddBtn;
  plat::Ref<plat::GameObject> reduceBtn;
  plat::Ref<plat::GameObject> Panel;
  bool isshowpanel = false;
  bool IsDeBug = false;
  bool isOnclick = false;
  plat::Ref<plat::GameObject> TempObj;
  std::string TempStr;
  std::string TempAIlevel;
  int strnum = 0;

 private:
  void change(int sign);
  void showAllRows();
};
