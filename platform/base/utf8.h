// UTF-8 as the game takes it from outside: well-formed only, with no stray or missing continuation
// byte, no overlong form, no surrogate and nothing past U+10FFFF.
//
//   plat::Utf8CharLength(text, i)   bytes of the well-formed character at i (i < size), 0 if none
//   plat::IsUtf8(text)              the whole text well-formed
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

inline size_t Utf8CharLength(std::string_view text, size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) return 1;
  const size_t extra = b >= 0xc2 && b < 0xe0   ? 1
                       : b >= 0xe0 && b < 0xf0 ? 2
                       : b >= 0xf0 && b < 0xf5 ? 3
                                               : 0;
  if (extra == 0 || text.size() - i <= extra) return 0;
  uint32_t cp = b & (0x3f >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xc0) != 0x80) return 0;
    cp = cp << 6 | (c & 0x3f);
  }
  if ((extra == 2 && (cp < 0x800 || (cp >= 0xd800 && cp < 0xe000))) ||
      (extra == 3 && (cp < 0x10000 || cp > 0x10ffff)))
    return 0;
  return extra + 1;
}

inline bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8CharLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace plat
