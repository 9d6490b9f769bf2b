// The setting panel's templates (being written).
#pragma once

namespace menus {

void RegisterSettingTemplates();

}  // namespace menus
