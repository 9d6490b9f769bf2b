// The desktop's font lookup: fontconfig knows where Debian put the faces.
#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/media/media_internal.h"

namespace plat::media {

std::string FontconfigMatch(const std::string& family) {
  if (!FcInit()) return {};
  std::string result;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &res)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      result = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return result;
}

}  // namespace plat::media

#if defined(XQ_SANITIZE)
// Fontconfig loses a few hundred bytes while parsing its configuration, once per process; it
// is not ours to fix, so sanitizer builds of anything that finds fonts do not report it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
