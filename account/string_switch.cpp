#include "account/string_switch.h"

#include <array>
#include <vector>

#include "data/timer_tools.h"
#include "platform/services/crypto.h"
#include "platform/services/prefs.h"
#include "platform/services/regex.h"

namespace account {
namespace {

// The characters of a UTF-8 text, each as its bytes; a stray byte counts as one character, so
// a damaged text is still measured and fails the checks below rather than being skipped.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t n = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 1;
    if (i + n > text.size()) n = 1;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string Join(const std::vector<std::string_view>& chars, size_t from, size_t count) {
  std::string out;
  for (size_t i = from; i < from + count && i < chars.size(); ++i) out += chars[i];
  return out;
}

bool IsDigit(std::string_view c) {
  return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

// A field of the birth date as a whole number; only decimal digits are read.
bool ParseNumber(std::string_view text, int& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Weights of the first 17 digits (2^(17-i) mod 11).
constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
// The check character for each remainder of the weighted sum modulo 11.
constexpr std::string_view kCheckCharacters = "10X98765432";

}  // namespace

int StringSwitch::GetIDIsAudlt(std::string_view strID, std::string_view playerName) {
  return GetIDIsAudlt(strID, playerName, DateTime::Now());
}

int StringSwitch::GetIDIsAudlt(std::string_view strID, std::string_view playerName,
                               const DateTime& today) {
  if (playerName.empty()) return -2;
  if (strID.empty()) return -1;

  // 1. The birth date, yyyyMMdd.
  const std::vector<std::string_view> chars = Characters(strID);
  std::string birthday;
  if (chars.size() == 18)
    birthday = Join(chars, 6, 8);
  else if (chars.size() == 15)
    birthday = "19" + Join(chars, 6, 6);
  else
    return -1;
  plat::PlayerPrefs::SetString(kBirthdayKey, birthday);

  // 2. Its year, month and day.
  const std::vector<std::string_view> date = Characters(birthday);
  int year = 0, month = 0, day = 0;
  if (!ParseNumber(Join(date, 0, 4), year) || !ParseNumber(Join(date, 4, 2), month) ||
      !ParseNumber(Join(date, 6, 2), day))
    return -1;

  // 3. A plausible year.
  const int nowYear = today.Year();
  if (year < nowYear - 120 || year > nowYear) return -1;

  // 4. The age: an adult from the eighteenth birthday on.
  if (year + 18 < nowYear) {
    plat::PlayerPrefs::SetInt(kAgeKey, nowYear - year);
    return 1;
  }
  if (year + 18 == nowYear) {
    const bool birthdayReached =
        month < today.Month() || (month == today.Month() && today.Day() >= day);
    plat::PlayerPrefs::SetInt(kAgeKey, birthdayReached ? 18 : 17);
    return birthdayReached ? 1 : 0;
  }
  plat::PlayerPrefs::SetInt(kAgeKey, nowYear - year);
  return 0;
}

bool StringSwitch::IsValidName(std::string_view name) {
  if (name.find("·") != std::string_view::npos || name.find("•") != std::string_view::npos)
    return plat::RegexIsMatch(name, "^[\\u4e00-\\u9fa5]+[·•][\\u4e00-\\u9fa5]+$");
  return plat::RegexIsMatch(name, "^[\\u4e00-\\u9fa5]+$");
}

bool StringSwitch::IsValidNumber(std::string_view numberID) {
  if (numberID.size() != 18) return false;
  int total = 0;
  for (size_t i = 0; i < 17; ++i) {
    const char c = numberID[i];
    if (c < '0' || c > '9') return false;
    total += (c - '0') * kWeights[i];
  }
  return Judge(total, numberID.substr(17));
}

bool StringSwitch::Judge(int totalNum, std::string_view LastNum) {
  if (totalNum < 0 || LastNum.size() != 1) return false;
  const char expected = kCheckCharacters[static_cast<size_t>(totalNum % 11)];
  if (expected == 'X') return LastNum[0] == 'X' || LastNum[0] == 'x';
  return IsDigit(LastNum) && LastNum[0] == expected;
}

std::string StringSwitch::Md5Sum(std::string_view strToEncrypt) {
  return plat::Md5Hex(strToEncrypt);
}

}  // namespace account
