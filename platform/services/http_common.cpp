/*
 * Helpers for building and searching a response; header lookup relies on the caseless comparison
 * here.
 */
#include <cctype>
#include <utility>

#include "platform/services/http.h"
#include "platform/services/http_internal.h"

namespace plat {
namespace http_detail {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7F
    // can be.
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

HttpResponse Failure(HttpError error, std::string text) {
  HttpResponse r;
  // Status stays 0 and headers and body stay empty, from the defaults.
  r.result = HttpResult::ConnectionError;
  r.error = error;
  r.errorText = std::move(text);
  return r;
}

}  // namespace http_detail

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (http_detail::EqualsNoCase(key, name)) return value;
  return std::nullopt;
}

}  // namespace plat
