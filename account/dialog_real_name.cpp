#include "account/dialog_real_name.h"

namespace account {

void BuildDialogRealName(plat::GameObject*) {}

}  // namespace account
