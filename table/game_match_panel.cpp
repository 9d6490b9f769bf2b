#include "table/game_match_panel.h"

#include <string>

#include "data/timer_tools.h"
#include "platform/base/log.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "platform/time/clock.h"
#include "profile/define_data.h"
#include "table/game_pad_ui.h"
#include "table/table_ui_common.h"

using table_ui::Remap;
using table_ui::SetText;

// ---- GameMatchPanel ----

GameMatchPanel::GameMatchPanel(const GameMatchPanel& other)
    : plat::Component(other),
      LeftDoor(other.LeftDoor),
      RightDoor(other.RightDoor),
      StartAmni(other.StartAmni),
      PlayerHeadImage(other.PlayerHeadImage),
      PlayerNameText(other.PlayerNameText),
      ComputerHeadImage(other.ComputerHeadImage),
      ComputerNameText(other.ComputerNameText),
      Cannel(other.Cannel),
      StartTimes(other.StartTimes),
      currentTime(other.currentTime) {}

void GameMatchPanel::OnCloned(const plat::CloneMap& map) {
  Remap(LeftDoor, map);
  Remap(RightDoor, map);
  Remap(StartAmni, map);
  Remap(PlayerHeadImage, map);
  Remap(PlayerNameText, map);
  Remap(ComputerHeadImage, map);
  Remap(ComputerNameText, map);
  Remap(Cannel, map);
  Remap(StartTimes, map);
}

void GameMatchPanel::Start() {
  // Step 1. The player, and a placeholder for the opponent still being looked for.
  if (PlayerHeadImage) PlayerHeadImage->sprite = DefineData::GetPlayerUserHeadImage();
  SetText(PlayerNameText, DefineData::GetPlayerName.Get());
  if (ComputerHeadImage) ComputerHeadImage->sprite = std::string("Head/") + "computerHead";
  SetText(ComputerNameText, "...");
  // Step 2. Cancel leads back to the menu.
  if (Cannel) {
    plat::EventTriggerListener::Get(Cannel)->onClick = [](plat::GameObject*) {
      table_ui::ButtonSound();
      if (GamePadUI* ui = GamePadUI::Ins()) ui->BackMenu();
    };
  }
  // Step 3. Found somewhere between 0 and 10 seconds in.
  Randtimes = static_cast<float>(plat::Random::Range(50, 61));
  SetText(StartTimes, TimerTools::TimerIntToString(static_cast<int>(currentTime), false));
}

void GameMatchPanel::Update() {
  if (IsStart) return;
  currentTime -= plat::Time::deltaTime();
  if (currentTime > Randtimes) {
    SetText(StartTimes, TimerTools::TimerIntToString(static_cast<int>(currentTime), false));
    return;
  }
  plat::Log("匹配成功用时 " + std::to_string(static_cast<int>(Randtimes)));
  if (StartAmni) {
    if (auto* animator = StartAmni->GetComponent<plat::Animator>()) animator->SetEnabled(true);
  }
  StartGame();
  IsStart = true;
}

void GameMatchPanel::StartGame() {
  if (StartTimes) StartTimes->gameObject()->SetActive(false);
  if (Cannel) Cannel->SetActive(false);
  if (DefineData* data = DefineData::Ins()) {
    if (ComputerHeadImage) ComputerHeadImage->sprite = data->GetSomeOneHeadImage();
  }
  SetText(ComputerNameText, DefineData::s_romedUserid);
}

// ---- MatchAni ----

void MatchAni::Awake() {
  BindMethod(kEndEvent, [this] { evnetCallFunction(); });
}

void MatchAni::Start() {
  currentAnimator = GetComponent<plat::Animator>();
  dicClips = currentAnimator ? table_ui::DefaultClip(*currentAnimator) : nullptr;
  if (!dicClips) {
    plat::LogWarning("MatchAni: '" + name() + "' has no clip");
    return;
  }
  animationEvent = {dicClips->length, kEndEvent};
  dicClips->AddEvent(animationEvent);
  eventAdded_ = true;
  // The animation waits for the panel to find the opponent, unless it already has (an opponent
  // found in the panel's first frame switches the animator on before this runs).
  GameMatchPanel* panel = GetComponentInParent<GameMatchPanel>();
  if (!panel || !panel->IsStart) currentAnimator->SetEnabled(false);
}

void MatchAni::evnetCallFunction() {
  // The clip is shared by every copy of the template; each copy acts on its own first end.
  if (ended_) return;
  ended_ = true;
  if (dicClips && dicClips->name == "pipeianim") {
    if (DefineData* data = DefineData::Ins()) data->MatchBeginingGame = true;
    if (GamePadUI* ui = GamePadUI::Ins()) ui->ShowBanner();
  }
  plat::GameObject* panel = plat::GameObject::Find("GameMatchPanel");
  if (!panel) {  // a copy made without the pool keeps the "(Clone)" in its name
    if (auto* own = GetComponentInParent<GameMatchPanel>()) panel = own->gameObject();
  }
  if (panel) plat::Destroy(panel);
}

void MatchAni::OnDestroy() {
  if (!dicClips || !eventAdded_) return;
  table_ui::RemoveClipEvent(*dicClips, animationEvent);
  eventAdded_ = false;
}
