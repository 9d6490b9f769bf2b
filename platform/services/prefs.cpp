#include "platform/services/prefs.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <variant>

#include "platform/base/log.h"
#include "platform/services/files.h"
#include "platform/services/system.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// One stored value. The file keeps the type next to the value:
//   prefs(key TEXT PRIMARY KEY, type INTEGER, value)   type 0 int, 1 float, 2 text
using Value = std::variant<int, float, std::string>;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

struct PrefsStore::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::map<std::string, Value, std::less<>> values;
  // Pending changes since the last Save: a value to write, or nullopt to delete.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  bool clearAll = false;
  bool saveFailureLogged = false;
  PrefsNotice notice = PrefsNotice::None;  // for the player, until taken

  ~Impl() { CloseDb(); }

  void CloseDb() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    upsert = remove = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Opens the file and reads every row. Nothing is written until the file has been read
  // whole, so a file this version cannot use is left exactly as it was. On failure closes it
  // again and returns the SQLite code with its message in `error`.
  int TryOpen(const std::string& path, std::string& error) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      rc = QuickCheck(error);
    }
    bool hasTable = false;
    if (rc == SQLITE_OK) rc = HasPrefsTable(hasTable);
    if (rc == SQLITE_OK && hasTable) rc = LoadAll(db, values);
    if (rc == SQLITE_OK) rc = Exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec("PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK && !hasTable) rc = Exec(kSchema);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)",
                              -1, &upsert, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &remove, nullptr);
    if (rc != SQLITE_OK) {
      if (error.empty()) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      values.clear();
      CloseDb();
    }
    return rc;
  }

  int HasPrefsTable(bool& found) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &st,
        nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    found = rc == SQLITE_ROW;
    sqlite3_finalize(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // A damaged file answers with one row per problem found; all of them go to the log.
  int QuickCheck(std::string& error) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::string report;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (!report.empty()) report += '\n';
      report += text ? text : "?";
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return rc;
    if (report == "ok") return SQLITE_OK;
    error = "integrity check failed: " + report;
    return SQLITE_CORRUPT;
  }

  static int LoadAll(sqlite3* from, std::map<std::string, Value, std::less<>>& values) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(from, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (!keyText) continue;
      std::string key(keyText, sqlite3_column_bytes(st, 0));
      switch (sqlite3_column_int(st, 1)) {
        case 0: {
          sqlite3_int64 v = sqlite3_column_int64(st, 2);
          if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) break;
          values[key] = static_cast<int>(v);
          break;
        }
        case 1:
          // SQLite turns NaN into NULL on the way in; give it back as NaN.
          values[key] = sqlite3_column_type(st, 2) == SQLITE_NULL
                            ? std::numeric_limits<float>::quiet_NaN()
                            : static_cast<float>(sqlite3_column_double(st, 2));
          break;
        case 2: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
          values[key] = text ? std::string(text, sqlite3_column_bytes(st, 2)) : std::string();
          break;
        }
        default:
          break;  // a type this version does not know: left alone in the file
      }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Only what SQLite itself calls damage is moved aside. Anything else (a full disk, a folder
  // that cannot be written, another process holding the file, an I/O error) says nothing
  // about the file, which may well be a healthy profile: it is left exactly as it is.
  static bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  }

  // Reads what can be read from a file this run cannot write, without changing it: first as a
  // plain reader, then as an immutable file (a read-only folder where the shared-memory file
  // cannot be made). Returns how many values were read, or nothing.
  std::optional<size_t> LoadCopy(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
      if (c == '%' || c == '?' || c == '#') {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
        uri += buf;
      } else {
        uri += c;
      }
    }
    uri += "?immutable=1";
    for (const std::string& name : {path, uri}) {
      sqlite3* ro = nullptr;
      int rc = sqlite3_open_v2(name.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      std::map<std::string, Value, std::less<>> read;
      if (rc == SQLITE_OK) rc = LoadAll(ro, read);
      sqlite3_close(ro);
      if (rc == SQLITE_OK) {
        values = std::move(read);
        return values.size();
      }
    }
    return std::nullopt;
  }

  // Step 1. Open what is there. Step 2. If SQLite calls it damaged, keep it aside and start a
  // fresh file. Otherwise run on a copy in memory for this run and leave the file alone.
  void Open(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) MakePrivateFolder(parent.string());

    // Nothing SQLite could hang on or swell with: a FIFO, a link, a file past the bound.
    const StoreFileCheck check = PrepareStoreFile(path, PrefsStore::kMaxFileBytes);
    for (const std::string& note : check.notes) LogError("PREFS: " + note);
    std::string error = check.refusal;
    int rc = SQLITE_NOTADB;
    if (error.empty()) rc = TryOpen(path, error);
    if (rc == SQLITE_OK) return;
    if (!IsDamage(rc)) {
      notice = PrefsNotice::CannotSaveNow;
      if (!Exists(path)) {
        LogError("PREFS: cannot create '" + path + "' (" + error +
                 "); preferences are kept in memory only");
        return;
      }
      // Another process holding it must not keep this one waiting twice.
      const std::string why = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? "it is in use" : error;
      std::optional<size_t> read = LoadCopy(path);
      LogError("PREFS: cannot open '" + path + "' for writing (" + why +
               "); left it as it is and keep preferences in memory for this run (" +
               (read ? std::to_string(*read) + " values read from it" : "nothing could be read") +
               ")");
      return;
    }
    std::string moveError;
    const std::string aside = KeepStoreAside(path, &moveError);
    if (aside.empty()) {
      notice = PrefsNotice::CannotSaveNow;
      LogError("PREFS: cannot read '" + path + "' (" + error + ") nor move it aside (" + moveError +
               "); preferences are kept in memory only");
      return;
    }

    MakePrivateFile(path);
    std::string freshError;
    if (TryOpen(path, freshError) == SQLITE_OK) {
      notice = PrefsNotice::DamagedAndReset;
      LogError("PREFS: cannot read '" + path + "' (" + error + "); kept it as '" + aside +
               "' and started with empty preferences");
    } else {
      notice = PrefsNotice::CannotSaveNow;
      LogError("PREFS: cannot read '" + path + "' (" + error + "); kept it as '" + aside +
               "', and a fresh file failed too (" + freshError +
               "); preferences are kept in memory only");
    }
  }

  bool BindAndStep(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);  // leaves the step's error as the connection's message
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  }

  // Writes every pending change in one transaction. On failure returns SQLite's message, read
  // before the rollback replaces it.
  std::optional<std::string> WritePending() {
    if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) return sqlite3_errmsg(db);
    bool ok = !clearAll || Exec("DELETE FROM prefs") == SQLITE_OK;
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
      const std::string& key = it->first;
      if (!it->second) {
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        ok = BindAndStep(remove);
        continue;
      }
      const Value& v = *it->second;
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, static_cast<int>(v.index()));
      if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(upsert, 3, *i);
      } else if (const float* f = std::get_if<float>(&v)) {
        sqlite3_bind_double(upsert, 3, *f);
      } else {
        const std::string& s = std::get<std::string>(v);
        sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
      ok = BindAndStep(upsert);
    }
    if (ok && Exec("COMMIT") == SQLITE_OK) return std::nullopt;
    std::string message = sqlite3_errmsg(db);
    Exec("ROLLBACK");
    return message;
  }

  void Set(std::string_view key, Value v) {
    values.insert_or_assign(std::string(key), v);
    pending.insert_or_assign(std::string(key), std::move(v));
  }

  template <typename T>
  T Get(std::string_view key, T defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : defaultValue;
  }
};

PrefsStore::PrefsStore(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
  impl_->Open(path_);
}

PrefsStore::~PrefsStore() {
  Save();
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  return impl_->Get<int>(key, defaultValue);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  return impl_->Get<float>(key, defaultValue);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  return impl_->Get<std::string>(key, std::string(defaultValue));
}

std::optional<std::string> PrefsStore::ValueText(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::nullopt;
  struct Text {
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const {
      char buf[32];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
      return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Text{}, it->second);
}

bool PrefsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return impl_->values.find(key) != impl_->values.end();
}

void PrefsStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  impl_->Set(key, value);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  impl_->Set(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  impl_->Set(key, std::string(value));
}

void PrefsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return;
  impl_->values.erase(it);
  impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  impl_->values.clear();
  impl_->pending.clear();
  impl_->clearAll = true;
}

bool PrefsStore::Save() {
  std::lock_guard lock(mutex_);
  Impl& s = *impl_;
  if (!s.db) return false;
  if (s.pending.empty() && !s.clearAll) return true;
  if (std::optional<std::string> failure = s.WritePending()) {
    // Pending changes stay, so the next Save tries them again. The player hears of it once
    // for each run of failures, like the log.
    if (!s.saveFailureLogged) {
      LogError("PREFS: saving '" + path_ + "' failed: " + *failure);
      if (s.notice == PrefsNotice::None) s.notice = PrefsNotice::CannotSaveNow;
    }
    s.saveFailureLogged = true;
    return false;
  }
  s.pending.clear();
  s.clearAll = false;
  s.saveFailureLogged = false;
  return true;
}

bool PrefsStore::HasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return !impl_->pending.empty() || impl_->clearAll;
}

bool PrefsStore::IsBackedByFile() const {
  std::lock_guard lock(mutex_);
  return impl_->db != nullptr;
}

PrefsNotice PrefsStore::TakeNotice() {
  std::lock_guard lock(mutex_);
  return std::exchange(impl_->notice, PrefsNotice::None);
}

// The facade ------------------------------------------------------------------------------------

namespace {

std::mutex gFacadeMutex;
PrefsStore* gStore = nullptr;

void CloseAtExit() {
  std::lock_guard lock(gFacadeMutex);
  delete gStore;
  gStore = nullptr;
}

// The store is saved and closed by an exit handler rather than a static destructor: the handler
// is registered after the log exists, so it runs while logging still works.
void RegisterExitHandlerOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    RemoveLogListener(AddLogListener([](const LogLine&) {}));
    std::atexit(CloseAtExit);
  });
}

PrefsStore& StoreLocked() {
  if (!gStore) {
    RegisterExitHandlerOnce();
    gStore = new PrefsStore(PlayerPrefs::DefaultPath());
  }
  return *gStore;
}

}  // namespace

std::string PlayerPrefs::DefaultPath() {
  return DataFolder() + "/prefs.db";
}

void PlayerPrefs::Open(const std::string& path) {
  RegisterExitHandlerOnce();
  std::lock_guard lock(gFacadeMutex);
  delete gStore;
  gStore = new PrefsStore(path);
}

void PlayerPrefs::Close() {
  std::lock_guard lock(gFacadeMutex);
  delete gStore;
  gStore = nullptr;
}

PrefsStore& PlayerPrefs::Store() {
  std::lock_guard lock(gFacadeMutex);
  return StoreLocked();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
  return Store().HasKey(key);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  Store().DeleteAll();
}
bool PlayerPrefs::Save() {
  return Store().Save();
}
PrefsNotice PlayerPrefs::TakeNotice() {
  return Store().TakeNotice();
}

}  // namespace plat
