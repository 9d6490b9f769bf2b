// The service terms and the privacy policy the game ships with (assets/games/*.html), as the
// file addresses the system's browser opens: the pages say what this program itself stores and
// sends, so they come with it rather than from a web site.
//
//   plat::OpenURL(menus::ShippedPageUrl(menus::kPrivacyPage));
#pragma once

#include <string>
#include <string_view>

namespace menus {

inline constexpr const char* kServicesPage = "games/services.html";
inline constexpr const char* kPrivacyPage = "games/privacy.html";

// "file:///<asset folder>/<page>". The open-page call opens file addresses below the asset
// folder only, and none with blanks: an asset folder whose path has one is refused with a log line.
std::string ShippedPageUrl(std::string_view page);

}  // namespace menus
