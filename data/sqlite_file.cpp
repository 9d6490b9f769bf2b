/*
 * Opens a SQLite file for a store, starting it afresh when it is damaged, and wraps the running of
 * statements. Open checks the path, configures the connection, lets the caller's prepare set it up
 * and then has Sound check the contents. If a step reports damage, the file is moved aside and the
 * sequence runs once more.
 */
#include "data/sqlite_file.h"

#include <sqlite3.h>

#include "platform/base/log.h"
#include "platform/services/files.h"

namespace data::sqlite_file {
namespace {

bool IsDamage(int rc) {
  // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) becomes 11,
  // SQLITE_CORRUPT.
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// The file passes SQLite's quick check.
bool Sound(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
  // A file with faults gives rows describing them instead of the single "ok".
  const bool ok = sqlite3_step(st) == SQLITE_ROW && Column(st, 0) == "ok";
  sqlite3_finalize(st);
  return ok;
}

}  // namespace

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string Column(sqlite3_stmt* st, int i) {
  const unsigned char* text = sqlite3_column_text(st, i);
  // A NULL column gives a null pointer, which std::string must not be built from.
  return text ? reinterpret_cast<const char*>(text) : "";
}

Statement::Statement(sqlite3* db, const char* sql) {
  if (db && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    // A null st marks the failure, and finalizing null does nothing.
    st = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(st);
}

void Statement::Text(int i, const std::string& s) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so s may go before the statement runs.
  sqlite3_bind_text(st, i, s.c_str(), -1, SQLITE_TRANSIENT);
}

void Statement::Int(int i, int64_t v) {
  sqlite3_bind_int64(st, i, v);
}

Opened Open(const std::string& path, std::uintmax_t maxBytes, const char* who,
            const std::function<int(sqlite3*)>& prepare) {
  const std::string tag = std::string(who) + ": ";
  Opened opened;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const plat::StoreFileCheck check = plat::PrepareStoreFile(path, maxBytes);
    for (const std::string& note : check.notes) plat::LogError(tag + note);
    sqlite3* db = nullptr;
    int rc = check.refusal.empty()
                 ? sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr)
                 : SQLITE_NOTADB;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 1000);
      rc = Exec(db, "PRAGMA journal_mode=WAL");
      if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=FULL");
      // A damage code from prepare also gets the file put aside; its other errors leave the file
      // in place.
      if (rc == SQLITE_OK) rc = prepare(db);
      if (rc == SQLITE_OK && !Sound(db)) rc = SQLITE_CORRUPT;
      if (rc == SQLITE_OK) {
        opened.db = db;
        return opened;
      }
    }
    const std::string why = !check.refusal.empty() ? check.refusal
                            : db                   ? sqlite3_errmsg(db)
                                                   : "no memory";
    // Closed before the file is moved, and after why has copied the message the connection owns.
    if (db) sqlite3_close_v2(db);
    // Errors such as a locked file leave it untouched, and a second round of damage gives up.
    if (!IsDamage(rc) || attempt > 0) {
      plat::LogError(tag + why);
      return opened;
    }
    // A damaged file is put aside, with its journal, and the store starts afresh.
    std::string error;
    const std::string aside = plat::KeepStoreAside(path, &error);
    if (aside.empty()) {
      plat::LogError(tag + path + " is damaged (" + why + ") and " + error);
      return opened;
    }
    plat::LogError(tag + path + " is damaged (" + why + "), kept as " + aside);
    opened.putAside = true;
  }
  return opened;
}

}  // namespace data::sqlite_file
