#include "menus/setting.h"

namespace menus {

void RegisterSettingTemplates() {}

}  // namespace menus
