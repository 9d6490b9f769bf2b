// The rating prompt and the cross-promotion panels' templates (being written).
#pragma once

namespace menus {

void RegisterPromoTemplates();

}  // namespace menus
