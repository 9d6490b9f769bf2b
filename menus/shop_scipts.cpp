#include "menus/shop_scipts.h"

namespace menus {

void RegisterShopTemplates() {}

}  // namespace menus
