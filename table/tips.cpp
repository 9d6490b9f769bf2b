#include "table/tips.h"

#include "data/localization_manager.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "table/game_end.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/game_snapshot.h"
#include "table/sound_manager.h"
#include "table/table_ui_common.h"

using table_ui::ButtonSound;
using table_ui::RankedOrMatched;
using table_ui::Remap;

// ---- Tips ----

Tips::Tips(const Tips& other)
    : plat::Component(other),
      Textstr(other.Textstr),
      BtnSure(other.BtnSure),
      BtnCancel(other.BtnCancel),
      BtnColse(other.BtnColse),
      SureText(other.SureText),
      Where(other.Where),
      IsShop(other.IsShop) {}

void Tips::OnCloned(const plat::CloneMap& map) {
  Remap(Textstr, map);
  Remap(BtnSure, map);
  Remap(BtnCancel, map);
  Remap(BtnColse, map);
  Remap(SureText, map);
}

void Tips::Start() {
  auto bind = [this](plat::GameObject* go, void (Tips::*fn)()) {
    if (!go) return;
    plat::EventTriggerListener::Get(go)->onClick = [this, fn](plat::GameObject*) { (this->*fn)(); };
  };
  bind(BtnSure, &Tips::BtnSureFun);
  bind(BtnCancel, &Tips::BtnCloseFun);
  bind(BtnColse, &Tips::BtnCloseFun);
  if (SureText) {
    if (auto* loc = LocalizationManager::Ins()) {
      loc->LocalizeAndSetFont(SureText, "queding");
    } else {
      SureText->text = table_ui::L("queding");
    }
  }
}

void Tips::ShowTips(const std::string& _where, const std::string& _text) {
  if (Textstr) Textstr->text = _text;
  Where = _where;
}

void Tips::BtnSureFun() {
  GamePadUI* ui = GamePadUI::Ins();
  if (Where == "lose") {
    // Conceded, unless the game has ended meanwhile (a clock ran out under the open question).
    GamePad* pad = GamePad::Ins();
    if (pad && !pad->GetGameover()) {
      game_end::FinishResigned();
      if (ui) ui->RunAnimation(static_cast<int>(enumAniIndex::Loss));
    }
    if (ui) ui->Tips_UI = false;
    plat::Destroy(gameObject());
    ButtonSound();
  } else if (Where == "shop") {
    if (auto* s = SoundManager::Ins()) s->PlayBtnBuySound();
    if (OnClickCompleteCallBack) OnClickCompleteCallBack();
    gameObject()->SetActive(false);
  } else if (Where == "Restart") {
    ButtonSound();
    if (GamePad* pad = GamePad::Ins()) pad->Restart();
    plat::Destroy(gameObject());
  } else if (Where == "quit") {
    ButtonSound();
    game_snapshot::GameLeft();  // left on purpose: not offered back
    if (ui) ui->BackMenu();
    plat::Destroy(gameObject());
  } else if (Where == "quitProgram") {
    // The window's close button during a game: the player said yes, the program ends.
    ButtonSound();
    plat::Destroy(gameObject());
    plat::RequestQuit();
  }
}

void Tips::BtnCloseFun() {
  ButtonSound();
  if (Where == "shop") {
    gameObject()->SetActive(false);
    return;
  }
  plat::Destroy(gameObject());
  if (RankedOrMatched()) {
    if (GamePadUI* ui = GamePadUI::Ins()) ui->Tips_UI = false;
  }
}

// ---- Tipslife ----

void Tipslife::OnCloned(const plat::CloneMap& map) {
  Remap(obj, map);
}

void Tipslife::Start() {
  tipNewObject = plat::GameObject::Find("TipNewObject");
  plat::Image* image = obj ? obj->GetComponent<plat::Image>() : nullptr;
  // The frame keeps most of its colour for the first half of its second and then goes, so the
  // message is read on it (eased out, it was half gone after 0.3 s and left the message floating
  // over the board).
  if (image) plat::DOFade(image, 0, 1.0f).SetEase(plat::Ease::InCubic);
  sequen = plat::CreateSequence(gameObject());
  // The message itself lingers a little longer than its frame.
  plat::Text* text = obj ? obj->GetComponentInChildren<plat::Text>() : nullptr;
  if (text) sequen.Append(plat::DOFade(text, 0, 2.0f));
  sequen.InsertCallback(1.1f, [this] { finish(); });
}

void Tipslife::finish() {
  plat::Destroy(gameObject());
  if (tipNewObject) plat::Destroy(tipNewObject.get());
  if (GamePadUI* ui = GamePadUI::Ins()) ui->OnTipDestroyed();
}

void Tipslife::OnDestroy() {
  sequen.Kill();
}
