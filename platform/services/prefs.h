// Stored preferences: the per-device key-value store that holds the player's profile, settings
// and progress. Integers, floats and texts, each read with a default when the key is absent.
//
//   Index
//     PrefsStore   one store on one SQLite file (tests open many)
//     PlayerPrefs  the game's static facade over the store of the data folder
//     PrefsNotice  what the player is to be told about the store, once (the game shows it)
//
//   plat::PlayerPrefs::SetInt("Mygold", 120);
//   int gold = plat::PlayerPrefs::GetInt("Mygold", 100);
//   plat::PlayerPrefs::Save();  // durable from here on
//
// Rules the game relies on:
// - Writes go to memory and are visible to every later read at once. Save() writes all pending
//   changes to the file in one transaction (WAL journal, synchronous=FULL): once Save() returns
//   true, a crash or a kill of the process loses nothing. Changes made after the last Save() are
//   lost if the process dies; on an orderly shutdown (closing the store, PlayerPrefs::Close(), or
//   the normal end of the program) they are saved, as players expect.
// - Each key holds one type. Reading a key with another type's getter returns the default, as
//   if the key were absent (GetInt of a key set with SetFloat gives the default); HasKey is true
//   whatever the type. Setting a key with another type replaces it and its type.
// - A file that SQLite calls damaged (not a database, corrupt, or failing its integrity check)
//   is reported once in the log with SQLite's whole report, moved aside as
//   "<file>.corrupt-<yyyyMMdd-HHmmss>" and the store starts empty; the player is told once
//   (TakeNotice gives DamagedAndReset). So is anything under the name that is not a regular file
//   (a FIFO, a link, a folder) or a file past kMaxFileBytes: SQLite never opens it. A companion
//   file ("-wal", "-shm", "-journal") that is not a regular file goes aside alone.
// - The store's files are the player's alone (0600 whatever the umask, and the folder 0700): the
//   file is made before SQLite opens it, so its journals take its mode; one found wider is
//   narrowed (the program's start logs it once, plat::NarrowDataFolder).
// - Any other failure to open (a full disk, a folder that cannot be written, another process
//   holding the file, an I/O error) says nothing about the file: it is left exactly as it is,
//   what can be read from it is loaded, and the store runs in memory for the rest of the run
//   (Save() returns false; TakeNotice gives CannotSaveNow). So it is when even a fresh file
//   cannot be made.
// - A failed Save() logs SQLite's own message once per run of failures, and the player is told
//   once that progress cannot be saved now. Nothing here throws or ends the program.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// What the player should be told about the store, once, at the next scene.
enum class PrefsNotice {
  None,
  DamagedAndReset,  // the stored progress was damaged and has been started afresh
  CannotSaveNow,    // the store runs in memory: progress of this run cannot be saved
};

class PrefsStore {
 public:
  // A store file (or its write-ahead log) larger than this is refused like a damaged one: the
  // profile is a few hundred small values.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  // Opens (or creates) the store file at `path`. Never fails: see the rules above.
  explicit PrefsStore(std::string path);
  ~PrefsStore();  // saves pending changes, then closes the file
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Reading (a missing key, or a key of another type, gives the default)
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;
  // The stored value as text whatever its type (ints in decimal, floats in their shortest
  // round-trip form), or nothing when the key is absent; for tools and the scripted driver.
  std::optional<std::string> ValueText(std::string_view key) const;

  // Writing (in memory until Save)
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Flushing
  bool Save();                     // writes pending changes durably; false when the file failed
  bool HasUnsavedChanges() const;  // anything written since the last successful Save
  const std::string& Path() const { return path_; }
  bool IsBackedByFile() const;  // false when the store fell back to memory only

  // The player's notice
  PrefsNotice TakeNotice();  // the notice waiting, then None until something new happens

 private:
  struct Impl;
  std::string path_;
  mutable std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
};

// The game's store, reached from anywhere through static calls. The file is
// DataFolder() + "/prefs.db" unless Open() chose another one before first use.
class PlayerPrefs {
 public:
  // Store in use
  static void Open(const std::string& path);  // saves and closes the previous store first
  static void Close();                        // saves and closes; the next call reopens
  static PrefsStore& Store();                 // opens the default file on first use
  static std::string DefaultPath();           // DataFolder() + "/prefs.db"

  // The store's operations
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
  static PrefsNotice TakeNotice();
};

}  // namespace plat
