// What the desktop's HTTP client (http.cpp, libcurl) and the web's (http_web.cpp, the browser's
// fetch) share; internal to the layer.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/http.h"

namespace plat::http_detail {

// ASCII letters compared without case, as header names are.
bool EqualsNoCase(std::string_view a, std::string_view b);
// A request that got no answer: a ConnectionError of `error`, with its readable reason.
HttpResponse Failure(HttpError error, std::string text);

}  // namespace plat::http_detail
