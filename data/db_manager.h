// The records database "chess.db": the game records and endgame puzzles of the JSON tables, in
// SQLite, shipped in the asset folder and copied once into the data folder.
//
//   Index
//     DBManager   the copy in the data folder (ProvideCopy), the one connection to it
//                 (OpenConnectionDB, CloseDB)
//
//   DBManager* db = DBManager::Ins();   // on the object `main` provisions from (main_startup.h)
//   db->OpenConnectionDB();             // opens once; later calls reuse the connection
//
// Tables (the rows mirror the JSON tables row for row, in the same order):
//   "chess_score"  "id", "c_id", "name", "qiju", "step", "notes"   all text; "id" and "c_id"
//                  hold decimal integers
//   "tablefen2"    "_id" integer, "title", "fen", "flag" text ("1" solved; shipped as "0")
// The game's screens read the JSON tables; nothing here runs a statement on the connection.
//
// The copy: a missing copy is written whole (a temporary file in the data folder, synced, then
// renamed), so a start killed in the middle never leaves half a database. A copy that is not a
// SQLite file, or fails SQLite's integrity check (a truncated file does), is moved aside as
// "chess.db.corrupt-<time>" and copied again, with one log line; so is anything under the name
// that is not a regular file (a FIFO, a link) or a file past kMaxCopyBytes. The copy is the
// player's alone (0600). A sound copy is left as it is
// (so an update of the game does not replace it), and so is one that cannot be read now (an
// error line, no connection). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/singleton.h"

struct sqlite3;
struct sqlite3_stmt;

class DBManager : public plat::Singleton_<DBManager> {
 public:
  DBManager() = default;
  DBManager(const DBManager&) = delete;  // one connection, one owner
  ~DBManager() override;

  // The connection
  // Opens the copy in the data folder read-write (copying it there first when it is missing);
  // true once a connection is open. A second call returns at once with the first connection.
  bool OpenConnectionDB();
  // Drops the last command and reader, closes the connection and logs "关闭数据库". Also done
  // when the manager's object is destroyed.
  void CloseDB();

  // The copy
  // Makes sure a sound copy lies in the data folder: "文件已经存在" when one does, else copies the
  // shipped file (putting a damaged copy aside first). False, after an error line, when there is
  // no sound copy at the end.
  bool ProvideCopy();
  std::string SourcePath() const;       // asset folder + "/" + dbName + ".db"
  std::string DestinationPath() const;  // data folder + "/" + dbName + ".db"
  // What the file at `path` is: none at all, a SQLite database that passes its integrity check,
  // a damaged one (no regular file within the bound, not SQLite, or failing the check), or one
  // that cannot be read now (no permission, held by another process, an I/O error), which says
  // nothing about the file. `why` says what is wrong.
  enum class CopyState { Missing, Sound, Damaged, Unreadable };
  static CopyState CheckCopy(const std::string& path, std::string* why);

  void OnDestroy() override { CloseDB(); }

  // The shipped database is under a megabyte; nothing larger is read or kept as its copy.
  static constexpr std::uintmax_t kMaxCopyBytes = 64u << 20;

  std::string dbName = "chess";
  sqlite3* connection = nullptr;
  sqlite3_stmt* mSqliteCommand = nullptr;     // none: no statement is run
  sqlite3_stmt* mSqliteDataReader = nullptr;  // none
};
