// The guarded JSON reader: what it refuses, and that it refuses deep nesting before building it.
#include "platform/services/json_read.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = plat::JsonReadError::Kind;

// Depth 2 gives "[[1]]", and depth 0 gives the inner text alone.
std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// The limit counts how many containers are open at once, so siblings do not add up: "[1, [2],
// {"a": 3}]" holds three containers but reaches depth 2. A bare number has depth 0 and passes even
// with limit 0.
TEST(JsonRead, DepthLimitCountsContainersNotBrackets) {
  const struct {
    std::string text;
    int limit;
    bool read;
  } cases[] = {
      {"1", 0, true},
      {"[]", 0, false},
      {"[1, [2], {\"a\": 3}]", 2, true},
      {"[[[1]]]", 2, false},
      {"{\"a\": {\"b\": [1]}}", 3, true},
      {"{\"a\": {\"b\": [[1]]}}", 3, false},
      // Brackets inside texts are text.
      {"[\"[[[[[[[[\", \"{{{{{{\"]", 1, true},
      {Nested(64), plat::kJsonMaxDepth, true},
      {Nested(65), plat::kJsonMaxDepth, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40) + " limit " + std::to_string(c.limit));
    plat::JsonReadError error;
    auto value = plat::ReadJson(c.text, &error, c.limit);
    EXPECT_EQ(value.has_value(), c.read);
    EXPECT_EQ(error.kind, c.read ? Kind::None : Kind::TooDeep);
  }
  // Called without a limit, so the default must admit 64 levels. The compact dump is 64 opening
  // brackets, one digit and 64 closing ones, 129 bytes, which shows that no level was lost.
  EXPECT_EQ(plat::ReadJson(Nested(64))->dump().size(), 129u);
}

// Positions count from 1, and an early end is reported one past the last byte: the cut-off salt
// text is 15 bytes long, so its fault is at byte 16. In the third case the stray x is the tenth
// byte.
TEST(JsonRead, EveryFaultIsOneReasonThatNeverQuotesTheText) {
  const struct {
    std::string text;
    Kind kind;
    const char* says;
  } cases[] = {
      {"", Kind::Syntax, "is not valid JSON (at byte 1)"},
      {"{\"salt\": \"_9f3e", Kind::Syntax, "is not valid JSON (at byte 16)"},
      {"{\"a\": 1} x", Kind::Syntax, "is not valid JSON (at byte 10)"},
      {"1e400", Kind::NumberOutOfRange, "holds a number out of range"},
      {"{\"salt\": \"_9f3e\", \"n\": -4e444}", Kind::NumberOutOfRange,
       "holds a number out of range"},
      {std::string(200000, '['), Kind::TooDeep, "nests arrays and objects deeper than 64 levels"},
      {Repeat("{\"a\": [", 40000), Kind::TooDeep, "deeper than 64"},
  };
  for (const auto& c : cases) {
    // Cut to 40 characters, since two of the texts run to 200000 bytes and more.
    SCOPED_TRACE(c.text.substr(0, 40));
    plat::JsonReadError error;
    EXPECT_FALSE(plat::ReadJson(c.text, &error).has_value());
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    // Two inputs carry this salt, one with broken syntax and one with a number too large, so both
    // kinds of message are checked for leaking input.
    EXPECT_EQ(error.message.find("9f3e"), std::string::npos) << error.message;
    EXPECT_FALSE(plat::ReadJson(c.text).has_value());  // without a place for the reason
  }
}

TEST(JsonRead, ValuesComeBackAsParsed) {
  auto value = plat::ReadJson(R"({"id": "12", "n": 1.5, "list": [true, null, "确定"]})");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ((*value)["id"], "12");
  // 1.5 has an exact binary form, so plain equality is enough.
  EXPECT_EQ((*value)["n"], 1.5);
  EXPECT_EQ((*value)["list"][2], "确定");
  EXPECT_TRUE((*value)["list"][1].is_null());
}

}  // namespace
