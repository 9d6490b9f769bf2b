// StringSwitch: the local checks of a legal name and a resident identity number, and the MD5
// text digest the verification requests are signed with. Static operations only.
//
//   int age = account::StringSwitch::GetIDIsAudlt(id, name);  // 1 adult, 0 minor, -1, -2
//   bool ok = StringSwitch::IsValidName(name) && StringSwitch::IsValidNumber(id);
//
// Texts are UTF-8 and counted in characters (code points), never bytes. The age check writes
// the birth date ("qk_mw3m_player_birthday") and the age ("UserAge") to the stored preferences;
// the other checks write nothing. Main thread only.
#pragma once

#include <string>
#include <string_view>

class DateTime;

namespace account {

class StringSwitch {
 public:
  static constexpr const char* kBirthdayKey = "qk_mw3m_player_birthday";  // yyyyMMdd
  static constexpr const char* kAgeKey = "UserAge";                       // integer, years

  // Age check: 1 adult, 0 minor, -1 a number whose birth date cannot be read or is not
  // plausible (more than 120 years ago, or a future year), -2 no name. A number of 18
  // characters carries its birth date as yyyyMMdd from position 6, one of 15 as yyMMdd in the
  // 1900s. Someone turning 18 today is an adult. Month and day are read, not range-checked.
  static int GetIDIsAudlt(std::string_view strID, std::string_view playerName);
  // The same on a given date (the one above asks the device's local date).
  static int GetIDIsAudlt(std::string_view strID, std::string_view playerName,
                          const DateTime& today);

  // Names: one run of CJK unified ideographs (U+4E00..U+9FA5), or two such runs joined by one
  // middle dot "·" or bullet "•" (names of minority and foreign origin).
  static bool IsValidName(std::string_view name);

  // Numbers: 18 characters, 17 decimal digits and the check character of GB 11643
  // (ISO 7064 MOD 11-2, "X" standing for 10).
  static bool IsValidNumber(std::string_view numberID);
  // Whether `LastNum` is the check character for the weighted sum `totalNum` of the first 17
  // digits: its remainder modulo 11 picks "1 0 X 9 8 7 6 5 4 3 2"; "x" counts as "X".
  static bool Judge(int totalNum, std::string_view LastNum);

  // MD5 of the UTF-8 bytes, as 32 lower-case hex digits.
  static std::string Md5Sum(std::string_view strToEncrypt);
};

}  // namespace account
