// The web build's font lookup: the one Chinese face the desktop finds through fontconfig is
// packed into the page's files (make web), so every family name finds it there.
#include <sys/stat.h>

#include <string>

#include "platform/media/media_internal.h"

namespace plat::media {

std::string FontconfigMatch(const std::string& /*family*/) {
  static const std::string kPacked = "/fonts/wqy-microhei.ttc";
  struct stat st {};
  return stat(kPacked.c_str(), &st) == 0 ? kPacked : std::string();
}

}  // namespace plat::media
