// A whole number read from a table's text field: a 32-bit decimal integer, optionally signed
// (one sign), with blanks allowed around it. `out` is written only when the whole text is one.
#pragma once

#include <cctype>
#include <charconv>
#include <string_view>
#include <system_error>

namespace data {

inline bool ParseInt32(std::string_view text, int& out) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
  }
  if (text.empty()) return false;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace data
