// Opening a SQLite file the game keeps beside the profile (the games table, the reviews): the
// one way they are opened, checked and put aside when damaged.
//
//   sqlite_file::Opened o = sqlite_file::Open(path, 512u << 20, "GameArchive", [](sqlite3* db) {
//     return sqlite_file::Exec(db, "CREATE TABLE IF NOT EXISTS ...");
//   });
//   if (o.db) ...; if (o.putAside) ... tell the player
//
// Statement holds a prepared statement on such a file for the length of a scope.
//
// Nothing SQLite could hang on or swell with (a FIFO, a link, a file past `maxBytes`) is opened:
// it goes aside like a damaged file. The file is the player's alone (0600). It is opened in WAL
// mode with full syncs, `prepare` makes its tables (SQLITE_OK or an error code), and it must
// pass SQLite's quick check. A damaged file is put aside once, with its journal, and opened
// afresh; any other failure leaves it as it is. Log lines begin with `who`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace data::sqlite_file {

struct Opened {
  sqlite3* db = nullptr;  // null when the file cannot be used now
  bool putAside = false;  // a damaged file was put aside and a new one made
};

Opened Open(const std::string& path, std::uintmax_t maxBytes, const char* who,
            const std::function<int(sqlite3*)>& prepare);

// Runs `sql`; the SQLite result code.
int Exec(sqlite3* db, const char* sql);
// Column `i` of the row as text ("" for NULL).
std::string Column(sqlite3_stmt* st, int i);

// A prepared statement that finalizes itself; false when `sql` did not prepare (or there is no
// file). Text and Int bind parameter `i` (from 1).
//
//   sqlite_file::Statement st(db, "SELECT moves FROM games WHERE id = ?");
//   st.Int(1, id);
//   if (st && sqlite3_step(st.st) == SQLITE_ROW) ...
struct Statement {
  Statement(sqlite3* db, const char* sql);
  explicit Statement(sqlite3* db, const std::string& sql) : Statement(db, sql.c_str()) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return st != nullptr; }
  void Text(int i, const std::string& s);
  void Int(int i, int64_t v);

  sqlite3_stmt* st = nullptr;
};

}  // namespace data::sqlite_file
