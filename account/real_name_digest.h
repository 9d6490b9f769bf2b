// Keyed digests that stand in for a player's legal name and identity number wherever the
// verification has to remember a pair (which pair was sent, which pair the maker's service
// answered). The texts themselves are never stored.
//
//   std::string d = account::RealNameDigest::OfName(name);   // 64 lower-case hex digits
//   if (stored == d) ...                                       // the same name as before
//
// A digest is scrypt (memory-hard: about 0.15 s and 64 MiB each on a current desktop core)
// salted with a random 32-byte value of this installation, so equal texts give equal digests on
// one machine, a copy of the preferences alone tells nothing, and even a copy of the whole data
// folder (salt and birth date included) makes every guess at a number cost that much: the
// numbers that fit a known birth date take days of computing to search, not a second. The salt
// lives in its own file in the data folder ("realname.key", 64 hex digits), apart from the
// preferences, readable and writable by the player's account only (mode 0600, put right when
// found wider). A missing file is made on first use; a damaged one is replaced (the digests made
// under the old salt then match nothing, so a pair simply counts as new; so do digests kept by
// an older version of the game). When the folder cannot be written, a salt for this run only is
// used, with one log line. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace account {

// The stored preferences (texts) that remember a pair, each by its name key and number key.
struct StoredPair {
  const char* nameKey;
  const char* numberKey;
};
inline constexpr StoredPair kFirstNationalPair{"vrk_first_check_by_country_name",
                                               "vrk_first_check_by_country_id"};
inline constexpr StoredPair kSecondNationalPair{"vrk_second_check_by_country_name",
                                                "vrk_second_check_by_country_id"};
inline constexpr StoredPair kMakerAnsweredPair{"UserRealName", "UserCardID"};

class RealNameDigest {
 public:
  static constexpr const char* kKeyFileName = "realname.key";

  // Digests (64 lower-case hex digits); a name and a number never give the same digest.
  static std::string OfName(std::string_view name);
  static std::string OfNumber(std::string_view number);
  // Whether a stored value has the form of a digest (older versions stored the clear text).
  static bool IsDigest(std::string_view stored);

  // The three stored pairs above: a value still in clear text (kept by an older version) is
  // replaced by its digest, so comparisons go on working and the text is gone from the store.
  static void ScrubStoredPairs();

  // Where the key file is for the current data folder.
  static std::string KeyPath();
  // Forgets the key read so far (tests that change the data folder or the file).
  static void ForgetKey();
};

}  // namespace account
