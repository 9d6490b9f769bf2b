// The login scene's controller (being written).
#pragma once

#include "platform/scene/component.h"

namespace account {

class Login : public plat::Component {
 public:
  static Login* Ins();
  // Replaces the login scene by the menu behind the loading bar.
  void StartLoadingScene();
};

}  // namespace account
