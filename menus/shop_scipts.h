// The shop panel's templates (being written).
#pragma once

namespace menus {

void RegisterShopTemplates();

}  // namespace menus
