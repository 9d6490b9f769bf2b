#include "platform/services/json_read.h"

#include <new>

namespace plat {
namespace {

using json = nlohmann::json;

// Thrown from the parser's callback to stop at the first container past the limit; the
// parser unwinds the few levels it built so far.
struct TooDeep {};

JsonReadError Make(JsonReadError::Kind kind, std::size_t byte, std::string message) {
  return JsonReadError{kind, byte, std::move(message)};
}

}  // namespace

std::optional<json> ReadJson(std::string_view text, JsonReadError* error, int maxDepth) {
  JsonReadError why;
  try {
    // The callback sees the count of containers around a value; a container that starts with
    // `maxDepth` around it would be one too many.
    json::parser_callback_t limit = [&](int depth, json::parse_event_t event, json&) {
      if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
        if (depth >= maxDepth) throw TooDeep{};
      }
      return true;
    };
    return json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/true);
  } catch (const TooDeep&) {
    why = Make(JsonReadError::Kind::TooDeep, 0,
               "nests arrays and objects deeper than " + std::to_string(maxDepth) + " levels");
  } catch (const json::parse_error& e) {
    why = Make(JsonReadError::Kind::Syntax, e.byte,
               "is not valid JSON (at byte " + std::to_string(e.byte) + ")");
  } catch (const json::out_of_range&) {
    why = Make(JsonReadError::Kind::NumberOutOfRange, 0, "holds a number out of range");
  } catch (const json::exception&) {
    why = Make(JsonReadError::Kind::Syntax, 0, "is not valid JSON");
  } catch (const std::bad_alloc&) {
    why = Make(JsonReadError::Kind::TooLarge, 0, "is too large to read");
  }
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace plat
