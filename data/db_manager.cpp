#include "data/db_manager.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/file_replace.h"
#include "platform/base/log.h"
#include "platform/services/files.h"
#include "platform/services/system.h"

namespace {

// The first 16 bytes of every SQLite 3 file. SQLite takes an empty file for an empty database,
// so the header is checked before SQLite is asked.
constexpr char kSqliteHeader[] = "SQLite format 3";  // and its terminating zero: 16 bytes

// SQLite's answers that are about the file itself rather than about reaching it.
bool MeansDamaged(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

}  // namespace

DBManager::~DBManager() {
  // A manager that never woke gets no OnDestroy; its connection is closed all the same.
  if (connection) CloseDB();
}

std::string DBManager::SourcePath() const {
  return plat::AssetFolder() + "/" + dbName + ".db";
}

std::string DBManager::DestinationPath() const {
  return plat::DataFolder() + "/" + dbName + ".db";
}

DBManager::CopyState DBManager::CheckCopy(const std::string& path, std::string* why) {
  // A FIFO would hang the start, a link to a device swell it: neither is a copy.
  std::string what;
  const plat::FileKind kind = plat::CheckRegularFile(path, &what, kMaxCopyBytes);
  if (kind == plat::FileKind::Missing) return CopyState::Missing;
  if (kind == plat::FileKind::Other) {
    *why = "it is " + what;
    return CopyState::Damaged;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *why = std::string("cannot read it: ") + std::strerror(errno);
    return CopyState::Unreadable;
  }
  char head[sizeof kSqliteHeader] = {};
  const size_t n = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (n != sizeof head || std::memcmp(head, kSqliteHeader, sizeof head) != 0) {
    *why = "not a SQLite file";
    return CopyState::Damaged;
  }
  // A short-lived read-only connection of its own: the kept connection runs no statement.
  sqlite3* db = nullptr;
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(5)", -1, &check, nullptr);
  std::string report;
  if (rc == SQLITE_OK) {
    // One row "ok", or a row per fault found (the first five).
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
      const char* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      if (line && std::strcmp(line, "ok") == 0) continue;
      report += (report.empty() ? "" : "; ") + std::string(line ? line : "?");
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK && report.empty()) report = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_finalize(check);
  sqlite3_close(db);
  if (report.empty()) return CopyState::Sound;
  *why = report;
  // Faults the check lists are in the file; an error code is only when it names damage.
  return rc == SQLITE_OK || MeansDamaged(rc) ? CopyState::Damaged : CopyState::Unreadable;
}

bool DBManager::ProvideCopy() {
  const std::string source = SourcePath();
  const std::string destination = DestinationPath();
  std::string why;
  if (const CopyState state = CheckCopy(destination, &why); state != CopyState::Missing) {
    if (state == CopyState::Sound) {
      plat::Log("文件已经存在");
      return true;
    }
    if (state == CopyState::Unreadable) {
      plat::LogError("DB: cannot check the copy '" + destination + "' (" + why +
                     "); left as it is");
      return false;
    }
    std::string error;
    std::string aside = plat::KeepAside(destination, &error);
    if (aside.empty()) {
      plat::LogError("DB: the copy '" + destination + "' is damaged (" + why +
                     ") and cannot be moved aside (" + error + ")");
      return false;
    }
    plat::LogWarning("DB: the copy '" + destination + "' was damaged (" + why + "); kept as '" +
                     aside + "', copying the shipped file again");
  }
  std::string error;
  const plat::FileRead shipped = plat::ReadFileBounded(source, kMaxCopyBytes);
  if (!shipped.ok()) {
    plat::LogError("DB: " + shipped.reason);
    return false;
  }
  if (!data::ReplaceFile(destination, shipped.bytes, &error)) {
    plat::LogError("DB: " + error);
    return false;
  }
  return true;
}

bool DBManager::OpenConnectionDB() {
  if (connection) return true;
  const std::string path = DestinationPath();
  // Only a file is opened: SQLite would wait forever on a FIFO.
  if (plat::CheckRegularFile(path) != plat::FileKind::Regular && !ProvideCopy()) return false;
  plat::Log("数据库文件地址 =data source=" + path);
  // Read-write and never created here: a missing file is an error, not a new empty database.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    plat::LogError("DB: cannot open '" + path +
                   "': " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    sqlite3_close(db);
    return false;
  }
  connection = db;
  return true;
}

void DBManager::CloseDB() {
  if (mSqliteCommand) {
    if (connection) sqlite3_interrupt(connection);
    sqlite3_finalize(mSqliteCommand);
    mSqliteCommand = nullptr;
  }
  if (mSqliteDataReader) {
    sqlite3_finalize(mSqliteDataReader);
    mSqliteDataReader = nullptr;
  }
  if (connection) {
    sqlite3_close_v2(connection);
    connection = nullptr;
  }
  plat::Log("关闭数据库");
}
