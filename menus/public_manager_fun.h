// The tip toast of the menus: a one-line message that fades and is gone after 1.1 s.
//
//   PublicManagerFun::SetTipsText(parent, "敬请期待..");
//
// PublicManagerFun is the scene's singleton component that carries the call; the toast itself is
// a copy of "prefabs/Tips/TIpLife" whose first child is the image that fades and whose first
// grandchild is the text. Tipslife (table/tips.h, the toast the table shows during a game) runs
// one toast.
#pragma once

#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/scene/ui_graphics.h"

class PublicManagerFun : public plat::Singleton_<PublicManagerFun> {
 public:
  // Opens the toast under ParentObj through the object pool (a plain copy without a pool),
  // 400 x 100 on the art's scale, shows it and puts _text in. Returns the toast.
  static plat::GameObject* SetTipsText(plat::GameObject* ParentObj, const std::string& _text);
  // The toast's text (its image's first child), or null.
  static plat::Text* TipText(plat::GameObject* tip);
};
