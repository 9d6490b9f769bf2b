#include "account/login.h"

namespace account {

Login* Login::Ins() {
  return nullptr;
}

void Login::StartLoadingScene() {}

}  // namespace account
