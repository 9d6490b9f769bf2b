// AIGameMenu: the level menu of a game against the computer (inside GamePadUI::AILevelPanel).
// Four strengths ("Toggle1" .. "Toggle4" under LEVELU_Toggle: the depths AI1 .. AI4, 2, 20, 25
// and 40 by default) and the player's colour ("Toggle1" red, "Toggle2" black under
// FIRST_Toggle); the start button sets the game up. Opening it and starting at once plays at
// depth 2 with red.
#pragma once

#include "data/unfinished_game.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

class AIGameMenu : public plat::Component {
 public:
  void Start() override;

  void ToggleChange(plat::GameObject* toggle);
  void FirstToggleChange(plat::GameObject* toggle);
  void StartGame();
  void GoGamePad(plat::GameObject* go);

  plat::Ref<plat::GameObject> LevelBtnObj;  // not used
  plat::Ref<plat::GameObject> OnClickStart;
  plat::Ref<plat::GameObject> LEVELU_Toggle;
  plat::Ref<plat::GameObject> FIRST_Toggle;

 private:
  // Sets the menu to a game left unfinished and starts it (the table takes its moves up).
  void takeUp(const data::UnfinishedGame& left);
  static void switchAllOff(plat::GameObject* parent);
  static void switchOn(plat::GameObject* toggle);
  static bool isOn(plat::GameObject* toggle);
  static std::string label(plat::GameObject* toggle);
};
