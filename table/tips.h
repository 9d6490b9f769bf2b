// Tips: the confirmation dialog of the game table (and of the shop). A copy of its template is
// made under the interface, ShowTips sets the message and the purpose, and the confirm button
// carries the purpose out:
//   "lose"     the player resigns: the loss is routed and flagged for the result panel
//   "shop"     a purchase: the callback runs and the dialog is hidden (the shop reuses it)
//   "Restart"  a new game on the same table
//   "quit"     back to the menu
//   "quitProgram"  the program ends (asked when the window is closed during a game)
//
// Tipslife: the short tip toast ("MovingWait", "ReadytoDie" ...). Its picture fades out over
// 1 s and the toast is gone after 1.1 s; then the table may show the next one.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_graphics.h"
#include "platform/tween/tween.h"

class Tips : public plat::Component {
 public:
  Tips() = default;
  Tips(const Tips& other);

  void Start() override;
  void OnCloned(const plat::CloneMap& map) override;

  // Sets the message and the purpose ("lose", "shop", "Restart", "quit").
  void ShowTips(const std::string& _where, const std::string& _text);
  void BtnSureFun();
  void BtnCloseFun();

  plat::Ref<plat::Text> Textstr;
  plat::Ref<plat::GameObject> BtnSure;
  plat::Ref<plat::GameObject> BtnCancel;
  plat::Ref<plat::GameObject> BtnColse;
  plat::Ref<plat::Text> SureText;
  std::string Where;
  bool IsShop = false;  // not used by the table
  std::function<void()> OnClickCompleteCallBack;
};

class Tipslife : public plat::Component {
 public:
  Tipslife() = default;
  Tipslife(const Tipslife& other) : plat::Component(other), obj(other.obj) {}

  void Start() override;
  void OnDestroy() override;
  void OnCloned(const plat::CloneMap& map) override;

  plat::Ref<plat::GameObject> obj;  // the object whose picture fades
  plat::Sequence sequen;
  plat::Ref<plat::GameObject> tipNewObject;  // "TipNewObject", when one exists at start

 private:
  void finish();
};
