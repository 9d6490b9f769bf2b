/*
 * Joins the asset folder and a page path into a file address; an absolute folder supplies the
 * third slash.
 */
#include "menus/policy_pages.h"

#include "platform/services/system.h"

namespace menus {

std::string ShippedPageUrl(std::string_view page) {
  return "file://" + plat::AssetFolder() + "/" + std::string(page);
}

}  // namespace menus
