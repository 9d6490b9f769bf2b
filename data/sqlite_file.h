// Opening a SQLite file the game keeps beside the profile (the games table, the reviews): the
// one way they are opened, checked and put aside when damaged.
//
//   sqlite_file::Opened o = sqlite_file::Open(path, 512u << 20, "GameArchive", [](sqlite3* db) {
//     return sqlite_file::Exec(db, "CREATE TABLE IF NOT EXISTS ...");
//   });
//   if (o.db) ...; if (o.putAside) ... tell the player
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

}  // namespace data::sqlite_file
