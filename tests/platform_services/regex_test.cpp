// Regular expressions with Unicode ranges, as the real-name check uses them.
#include "platform/services/regex.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"

namespace {

const char* kName = "^[\\u4e00-\\u9fa5]+$";
const char* kDotted = "^[\\u4e00-\\u9fa5]+[·•][\\u4e00-\\u9fa5]+$";
const char* kShort = "^[\\u4e00-\\u9fa5]{2,10}$";

TEST(Regex, MatchesByCodePointRanges) {
  struct {
    const char* pattern;
    std::string text;
    bool match;
  } cases[] = {
      {kName, "张三", true},
      {kName, "一", true},       // U+4E00, first of the range
      {kName, "龥", true},       // U+9FA5, last of the range
      {kName, "\u9fa6", false},  // just past it
      {kName, "〇", false},      // U+3007, an ideographic zero outside it
      {kName, "", false},
      {kName, "Zhang", false},
      {kName, "张三a", false},
      {kName, "张 三", false},
      {kName, "张三123", false},
      {kName, "张三\n", true},  // "$" also matches before a final line break (PCRE2's default)
      {kDotted, "阿沛·阿旺晋美", true},
      {kDotted, "阿沛•阿旺", true},
      {kDotted, "·阿沛", false},
      {kDotted, "阿沛·", false},
      {kDotted, "阿沛··阿旺", false},
      {kDotted, "阿沛.阿旺", false},
      {kDotted, "Ahmed·阿旺", false},
      {kShort, "张", false},
      {kShort, "张三", true},
      {kShort, "一二三四五六七八九十", true},
      {kShort, "一二三四五六七八九十百", false},  // 11 characters, 33 bytes
      {"\\d+", "ab12", true},                     // unanchored: anywhere in the text
      {"^\\w+$", "张三", true},                   // \w is the Unicode class
      {"^\\x41$", "A", true},                     // \xHH takes two digits
      {"^\\u{4e00}$", "一", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::RegexIsMatch(c.text, c.pattern), c.match) << c.pattern << " on " << c.text;
}

TEST(Regex, InvalidUtf8TextIsNoMatchWithALogLine) {
  const std::string bad[] = {
      "\xe5\xbc",      // a character cut short
      "\xff",          // never valid
      "\xc0\xaf",      // over-long form of "/"
      "\xed\xa0\x80",  // a lone surrogate
      "张\x80三",      // a stray continuation byte in the middle
  };
  for (const std::string& text : bad) {
    plat::ScopedLogCapture capture;
    EXPECT_FALSE(plat::RegexIsMatch(text, kName));
    EXPECT_FALSE(plat::RegexIsMatch(text, ".*"));
    EXPECT_TRUE(capture.Contains("not valid UTF-8"));
  }
}

TEST(Regex, InvalidPatternIsNoMatchWithALogLine) {
  for (std::string pattern : {"[abc", "(", "a{2,1}", "\\", "[\xff]"}) {
    plat::ScopedLogCapture capture;
    plat::Regex re(pattern);
    EXPECT_FALSE(re.IsValid()) << pattern;
    EXPECT_FALSE(re.Error().empty());
    EXPECT_FALSE(re.IsMatch("abc"));
    EXPECT_FALSE(plat::RegexIsMatch("abc", pattern));
    EXPECT_TRUE(capture.Contains("invalid pattern"));
  }
}

TEST(Regex, RunawayBacktrackingStopsWithNoMatch) {
  plat::ScopedLogCapture capture;
  std::string text(40, 'a');
  text += '!';
  EXPECT_FALSE(plat::RegexIsMatch(text, "^(a+)+$"));
  EXPECT_TRUE(capture.Contains("failed"));
}

TEST(Regex, CompiledPatternServesManyTexts) {
  plat::Regex re(kDotted);
  ASSERT_TRUE(re.IsValid());
  EXPECT_TRUE(re.IsMatch("买买提·艾力"));
  EXPECT_FALSE(re.IsMatch("买买提"));
  plat::Regex moved = std::move(re);
  EXPECT_TRUE(moved.IsMatch("买买提•艾力"));
}

}  // namespace
