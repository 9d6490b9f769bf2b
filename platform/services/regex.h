// Regular expressions over UTF-8 texts, with Unicode ranges: the player-name check
// "^[\u4e00-\u9fa5]+$" is written exactly like that.
//
//   Index
//     RegexIsMatch   one-shot match (the compiled pattern is cached)
//     Regex          a compiled pattern to keep
//
//   bool ok = plat::RegexIsMatch(name, "^[\\u4e00-\\u9fa5]+[·•][\\u4e00-\\u9fa5]+$");
//
// Syntax: Perl-compatible (PCRE2), with two escapes read our own way: \uXXXX (four hex digits,
// also \u{X...}) is a code point, and \xHH takes exactly two hex digits. Patterns and texts are
// UTF-8 and matched by code points, so {2,10} counts characters, not bytes; \d, \w and \s are
// the Unicode classes. A match may lie anywhere in the text unless the pattern anchors it:
// IsMatch asks whether the pattern occurs in the text, not whether it covers all of it.
//
// An invalid pattern, a text that is not valid UTF-8, or a match that runs too long (runaway
// backtracking) gives false with a log line; nothing throws.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace plat {

// One-shot: compiles (or finds in the cache) and matches.
bool RegexIsMatch(std::string_view text, std::string_view pattern);

class Regex {
 public:
  // Compiling: an invalid pattern gives an object whose IsValid() is false (and a log line).
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  bool IsValid() const { return code_ != nullptr; }
  const std::string& Error() const { return error_; }  // why the pattern did not compile
  const std::string& Pattern() const { return pattern_; }

  // Matching (thread-safe)
  bool IsMatch(std::string_view text) const;

 private:
  struct Code;
  std::string pattern_;
  std::string error_;
  std::shared_ptr<Code> code_;
};

}  // namespace plat
