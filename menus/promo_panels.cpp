#include "menus/promo_panels.h"

namespace menus {

void RegisterPromoTemplates() {}

}  // namespace menus
