// The tip toast of the menus: a one-line message that fades and is gone after 1.1 s.
//
//   PublicManagerFun::SetTipsText(parent, "敬请期待..");
//
// PublicManagerFun is the scene's singleton component that carries the call; the toast itself is
// a copy of "prefabs/Tips/TIpLife" whose first child is the image that fades and whose first
// grandchild is the text. menus::Tipslife runs one toast. (The game table has a toast of its
// own, table/tips.h, for its messages during a game.)
#pragma once

#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/scene/ui_graphics.h"
#include "platform/tween/tween.h"

class PublicManagerFun : public plat::Singleton_<PublicManagerFun> {
 public:
  // Opens the toast under ParentObj through the object pool (a plain copy without a pool),
  // 400 x 100 on the art's scale, shows it and puts _text in. Returns the toast.
  static plat::GameObject* SetTipsText(plat::GameObject* ParentObj, const std::string& _text);
  // The toast's text (its image's first child), or null.
  static plat::Text* TipText(plat::GameObject* tip);
};

namespace menus {

class Tipslife : public plat::Component {
 public:
  Tipslife() = default;
  Tipslife(const Tipslife& other) : plat::Component(other), obj(other.obj) {}

  // The image fades out in 1 s (its text in 2 s beside it); at 1.1 s the toast is destroyed,
  // with "TipNewObject" when one existed at start, and the table, when there is one, may show
  // its next tip.
  void Start() override;
  void OnDestroy() override;
  void OnCloned(const plat::CloneMap& map) override;

  plat::Ref<plat::GameObject> obj;  // the object whose image fades
  plat::Sequence sequen;
  plat::Ref<plat::GameObject> tipNewObject;

 private:
  void finish();
};

}  // namespace menus
