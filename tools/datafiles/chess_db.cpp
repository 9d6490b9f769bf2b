/*
 * Turns two JSON tables into one SQLite file. Both tables are read and checked in memory before
 * the database is opened, so bad input stops the run with no file created. The rows then go, in
 * file order, into a temporary database beside the output, which takes the output's name only
 * after it has been committed, compacted and closed. Every step reports failure by returning false
 * or an empty optional with the reason in `error`, and the caller stops there.
 */
#include "tools/datafiles/chess_db.h"

#include <sqlite3.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "data/csv_manager.h"
#include "data/file_replace.h"
#include "platform/services/files.h"

namespace datafiles {
namespace {

using json = nlohmann::json;

// Strings are returned bare, since dump() would wrap them in quotes; other values become their
// JSON spelling, so 12 gives "12" and null gives "null".
std::string TextOf(const json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// The "RECORDS" rows of one table as the texts of `members`, in file order.
std::optional<std::vector<std::vector<std::string>>> ReadRows(
    const std::string& path, const std::vector<const char*>& members,
    const std::vector<const char*>& wholeNumbers, std::string* error) {
  plat::FileRead text = plat::ReadFileBounded(path, 64 << 20);
  if (!text.ok()) {
    *error = text.reason;
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which the next test
  // catches.
  json table = json::parse(text.bytes, nullptr, false);
  if (table.is_discarded() || !table.is_object() || !table.contains("RECORDS") ||
      !table["RECORDS"].is_array()) {
    *error = "'" + path + "' is not a JSON object with a \"RECORDS\" array";
    return std::nullopt;
  }
  std::vector<std::vector<std::string>> rows;
  for (const json& record : table["RECORDS"]) {
    // `rows` holds only finished rows, so the count in messages starts at 1: with two rows kept,
    // the current one is row 3.
    const std::string where = "'" + path + "' row " + std::to_string(rows.size() + 1);
    if (!record.is_object()) {
      *error = where + " is not an object";
      return std::nullopt;
    }
    std::vector<std::string> row;
    for (const char* member : members) {
      if (!record.contains(member)) {
        *error = where + " has no \"" + member + "\"";
        return std::nullopt;
      }
      row.push_back(TextOf(record[member]));
      // Only the check matters here; the text itself is kept, and InsertRows parses it again for
      // the integer column.
      int ignored = 0;
      for (const char* number : wholeNumbers)
        if (std::string(number) == member && !CSVManager::ParseInt32(row.back(), &ignored)) {
          *error = where + ": \"" + member + "\" is not a whole number";
          return std::nullopt;
        }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  *error = std::string(sql) + ": " + (message ? message : "?");
  sqlite3_free(message);
  return false;
}

// Inserts every row; `integerColumn` (or -1) is bound as an integer, the rest as text.
bool InsertRows(sqlite3* db, const char* sql, const std::vector<std::vector<std::string>>& rows,
                int integerColumn, const char* extraText, std::string* error) {
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) != SQLITE_OK) {
    *error = std::string(sql) + ": " + sqlite3_errmsg(db);
    return false;
  }
  bool ok = true;
  for (const auto& row : rows) {
    // A statement that has been stepped must be reset before SQLite accepts new bindings.
    sqlite3_reset(insert);
    int column = 0;
    for (; column < static_cast<int>(row.size()); ++column) {
      const std::string& text = row[static_cast<size_t>(column)];
      if (column == integerColumn) {
        int value = 0;
        // The result can go unchecked because ReadRows has already refused any "_id" that does not
        // parse.
        CSVManager::ParseInt32(text, &value);
        sqlite3_bind_int(insert, column + 1, value);
      } else {
        sqlite3_bind_text(insert, column + 1, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
      }
    }
    // After the loop `column` equals the row's size, so the extra text fills the next parameter:
    // for a three-member puzzle row, number 4, "flag".
    if (extraText) sqlite3_bind_text(insert, column + 1, extraText, -1, SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      *error = std::string(sql) + ": " + sqlite3_errmsg(db);
      ok = false;
      break;
    }
  }
  // Reached on failure too: an unfinalized statement would make sqlite3_close refuse to close.
  sqlite3_finalize(insert);
  return ok;
}

}  // namespace

bool MakeChessDb(const std::string& datajsonFolder, const std::string& output, std::string* error,
                 int* records, int* puzzles) {
  auto games = ReadRows(datajsonFolder + "/chess_score.json",
                        {"id", "c_id", "name", "qiju", "step", "notes"}, {"id", "c_id"}, error);
  if (!games) return false;
  auto fens = ReadRows(datajsonFolder + "/tablefen2.json", {"_id", "title", "fen"}, {"_id"}, error);
  if (!fens) return false;

  // Built whole beside the output, then renamed over it.
  const std::string building = data::TemporaryPathFor(output);
  // A leftover from an interrupted run would make CREATE TABLE fail.
  std::remove(building.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    *error = "cannot create '" + building + "': " + sqlite3_errmsg(db);
    // SQLite usually hands out a handle even when opening fails, and it must still be closed,
    // after its message is read.
    sqlite3_close(db);
    return false;
  }
  // The chain stops at the first failure, so `error` keeps that reason. Running without a rollback
  // journal is acceptable because a failed build is deleted. VACUUM comes after COMMIT since
  // SQLite refuses it inside a transaction.
  bool ok = Exec(db, "PRAGMA journal_mode=OFF", error) && Exec(db, "BEGIN", error) &&
            Exec(db,
                 "CREATE TABLE \"chess_score\" (\"id\" TEXT, \"c_id\" TEXT, \"name\" TEXT, "
                 "\"qiju\" TEXT, \"step\" TEXT, \"notes\" TEXT)",
                 error) &&
            Exec(db,
                 "CREATE TABLE \"tablefen2\" (\"_id\" INTEGER, \"title\" TEXT, \"fen\" TEXT, "
                 "\"flag\" TEXT)",
                 error) &&
            InsertRows(db, "INSERT INTO \"chess_score\" VALUES (?, ?, ?, ?, ?, ?)", *games, -1,
                       nullptr, error) &&
            InsertRows(db, "INSERT INTO \"tablefen2\" VALUES (?, ?, ?, ?)", *fens, 0, "0", error) &&
            Exec(db, "COMMIT", error) && Exec(db, "VACUUM", error);
  // Closing happens whether or not the build succeeded, and an earlier error is not overwritten.
  if (sqlite3_close(db) != SQLITE_OK && ok) {
    *error = "cannot finish '" + building + "'";
    ok = false;
  }
  if (ok && std::rename(building.c_str(), output.c_str()) != 0) {
    *error = "cannot rename '" + building + "' to '" + output + "'";
    ok = false;
  }
  if (!ok) {
    std::remove(building.c_str());
    return false;
  }
  *records = static_cast<int>(games->size());
  *puzzles = static_cast<int>(fens->size());
  return true;
}

}  // namespace datafiles
