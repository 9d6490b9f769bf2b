#include "table/ai_game_menu.h"

#include <string>

#include "platform/base/log.h"
#include "platform/scene/ui_controls.h"
#include "profile/define_data.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/game_snapshot.h"

namespace {

// The toggle of a group by name. The group's toggles are the ones tapped, so a missing one is a
// fault of the scene and logged.
plat::GameObject* ChildNamed(plat::GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  plat::Transform* t = parent->transform()->FindOrLog(name);
  return t ? t->gameObject() : nullptr;
}

const char* BoolText(bool b) {
  return b ? "True" : "False";
}

}  // namespace

void AIGameMenu::switchAllOff(plat::GameObject* parent) {
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i)
    if (auto* t = parent->child(i)->GetComponent<plat::Toggle>()) t->SetIsOn(false);
}

void AIGameMenu::switchOn(plat::GameObject* toggle) {
  if (!toggle) return;
  if (auto* t = toggle->GetComponent<plat::Toggle>()) t->SetIsOn(true);
}

bool AIGameMenu::isOn(plat::GameObject* toggle) {
  auto* t = toggle ? toggle->GetComponent<plat::Toggle>() : nullptr;
  return t && t->isOn();
}

std::string AIGameMenu::label(plat::GameObject* toggle) {
  if (!toggle || toggle->childCount() < 2) return {};
  auto* text = toggle->child(1)->GetComponent<plat::Text>();
  return text ? text->text : std::string();
}

void AIGameMenu::Start() {
  // Step 1. The toggles answer through their names; their own click does nothing, so a second
  // click on the chosen strength keeps it chosen.
  if (OnClickStart)
    plat::EventTriggerListener::Get(OnClickStart)->onClick = [this](plat::GameObject*) {
      StartGame();
    };
  auto bind = [this](plat::GameObject* parent, void (AIGameMenu::*fn)(plat::GameObject*)) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
      plat::GameObject* toggle = parent->child(i);
      if (auto* t = toggle->GetComponent<plat::Toggle>()) {
        t->interactable = false;
        t->disabledColor = t->normalColor;
      }
      plat::EventTriggerListener::Get(toggle)->onClick = [this, fn](plat::GameObject* go) {
        (this->*fn)(go);
      };
    }
  };
  bind(LEVELU_Toggle, &AIGameMenu::ToggleChange);
  bind(FIRST_Toggle, &AIGameMenu::FirstToggleChange);

  // Step 2. The first strength is chosen, its caption handed to the interface.
  switchAllOff(LEVELU_Toggle);
  if (LEVELU_Toggle && LEVELU_Toggle->childCount() > 0) {
    switchOn(LEVELU_Toggle->child(0));
    DefineData::AITextstr = label(LEVELU_Toggle->child(0));
  }
  // Step 3. Red is chosen.
  switchAllOff(FIRST_Toggle);
  if (FIRST_Toggle && FIRST_Toggle->childCount() > 0) switchOn(FIRST_Toggle->child(0));
  DefineData::mColor = 1;
  // Step 4. The depth of the first strength (2) until the player picks another.
  DefineData::SetAILevel(2);

  // A game left unfinished and taken up again: its strength and colour, and it starts at once.
  if (const data::UnfinishedGame* left = game_snapshot::PendingResume(DefineData::FIGHTINGSCENENUM))
    takeUp(*left);
}

void AIGameMenu::takeUp(const data::UnfinishedGame& left) {
  const AILevelDataStu levels =
      DefineData::Ins() ? DefineData::Ins()->AILevelData : DefineData::DefaultAILevelData();
  const int depths[] = {levels.AI1, levels.AI2, levels.AI3, levels.AI4};
  if (LEVELU_Toggle)
    for (int i = 0; i < 4 && i < LEVELU_Toggle->childCount(); ++i)
      if (depths[i] == left.aiDepth) {
        switchAllOff(LEVELU_Toggle);
        switchOn(LEVELU_Toggle->child(i));
        break;
      }
  if (FIRST_Toggle && FIRST_Toggle->childCount() > 1) {
    switchAllOff(FIRST_Toggle);
    switchOn(FIRST_Toggle->child(left.playerColor == 1 ? 0 : 1));
  }
  DefineData::mColor = left.playerColor == 1 ? 1 : 0;
  if (!left.aiText.empty()) DefineData::AITextstr = left.aiText;
  if (left.aiDepth > 0) DefineData::SetAILevel(left.aiDepth);
  StartGame();
}

void AIGameMenu::ToggleChange(plat::GameObject* toggle) {
  if (!toggle) return;
  switchAllOff(LEVELU_Toggle);
  const AILevelDataStu levels =
      DefineData::Ins() ? DefineData::Ins()->AILevelData : DefineData::DefaultAILevelData();
  const std::string& name = toggle->name;
  int depth = 0;
  int number = 0;
  if (name == "Toggle1") depth = levels.AI1, number = 1;
  if (name == "Toggle2") depth = levels.AI2, number = 2;
  if (name == "Toggle3") depth = levels.AI3, number = 3;
  if (name == "Toggle4") depth = levels.AI4, number = 4;
  if (number == 0) {
    DefineData::SetAILevel(0);
    return;
  }
  plat::GameObject* chosen = ChildNamed(LEVELU_Toggle, name);
  switchOn(chosen);
  plat::Log("点击了Toggle" + std::to_string(number) + "==" + BoolText(isOn(chosen)));
  DefineData::AITextstr = label(toggle);
  DefineData::SetAILevel(depth);
}

void AIGameMenu::FirstToggleChange(plat::GameObject* toggle) {
  if (!toggle) return;
  switchAllOff(FIRST_Toggle);
  const std::string& name = toggle->name;
  plat::GameObject* chosen = nullptr;
  if (name == "Toggle1") {
    DefineData::mColor = 1;
    chosen = ChildNamed(FIRST_Toggle, name);
  } else if (name == "Toggle2") {
    DefineData::mColor = 0;
    chosen = ChildNamed(FIRST_Toggle, name);
  }
  switchOn(chosen);
  plat::Log(std::string("点击了Toggle一==") + BoolText(isOn(chosen)));
}

void AIGameMenu::StartGame() {
  GamePadUI* ui = GamePadUI::Ins();
  if (ui && ui->AILevelPanel) {
    ui->AILevelPanel->SetActive(false);
  } else {
    gameObject()->SetActive(false);
  }
  if (GamePad* pad = GamePad::Ins()) pad->InitChessPadByFEN(DefineData::FIGHTINGSCENENUM);
  if (ui) ui->SetTitleText(1);
}

void AIGameMenu::GoGamePad(plat::GameObject* go) {
  if (go) plat::Log(go->name);
}
