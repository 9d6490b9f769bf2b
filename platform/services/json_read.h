// Reading JSON text that comes from outside the program (asset tables, the settings file, web
// answers) without trusting its shape.
//
//   plat::JsonReadError error;
//   std::optional<nlohmann::json> doc = plat::ReadJson(text, &error);
//   if (!doc) plat::LogError("Settings: '" + path + "' " + error.message);
//
// Rules:
// - Nothing throws. A syntax error, a number too large for a double ("1e400"), nesting deeper
//   than the limit, or running out of memory give no value and one reason.
// - Nesting is refused while parsing, at the first container past the limit, so a file of a few
//   hundred kilobytes of "[[[[" never builds a tree deep enough to exhaust the stack of code
//   that walks it (copying, printing, comparing values all recurse).
// - The reason never quotes the text: settings hold secrets, and a position is enough to find
//   the fault.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Containers inside containers; our deepest table (the record table) nests three.
inline constexpr int kJsonMaxDepth = 64;

struct JsonReadError {
  enum class Kind { None, Syntax, NumberOutOfRange, TooDeep, TooLarge };
  Kind kind = Kind::None;
  std::size_t byte = 0;  // of a syntax error, counted from 1; 0 for the other kinds
  std::string message;   // "is not valid JSON (at byte 12)", to follow the source's name
};

// The value in `text`, or nothing with the reason in `error` (when given). `maxDepth` counts
// nested arrays and objects: 1 allows [1, 2] but not [[1]].
std::optional<nlohmann::json> ReadJson(std::string_view text, JsonReadError* error = nullptr,
                                       int maxDepth = kJsonMaxDepth);

}  // namespace plat
