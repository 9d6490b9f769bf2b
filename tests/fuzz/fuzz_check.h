// What every fuzz program shares: a check that stops the run with its reason (libFuzzer keeps
// the input that did it), the input split into lines, and a log kept quiet so that the inputs
// that provoke error lines do not flood the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/base/log.h"

namespace xq_fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %s %.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

#define XQ_FUZZ_CHECK(cond, detail)                      \
  do {                                                   \
    if (!(cond)) ::xq_fuzz::Fail(#cond " ::", (detail)); \
  } while (0)

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Lines without their '\n'; a last line without one counts too.
inline std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline void QuietLog() {
  plat::SetLogSink([](const plat::LogLine&) {});
}

}  // namespace xq_fuzz
