/*
 * Stores finished games as rows of one SQLite table and reads them back newest first, as a list, a
 * page or a single game. Opening runs a set-up step that makes the table, brings it to the present
 * columns and adds an index; the reads then share one column list, which Row unpacks by position.
 * When there is no connection or an insert fails, the game goes to a list in memory under a
 * negative id, and the reads take that list in beside the file's rows. SQL and Newer sort by the
 * same order, which the merging depends on.
 */
#include "data/game_archive.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "data/sqlite_file.h"
#include "platform/base/log.h"
#include "platform/services/files.h"
#include "platform/services/system.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using sqlite_file::Column;
using sqlite_file::Exec;
using sqlite_file::Statement;

std::string Stamp(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // Has to hold the text and its terminating zero: the archive's format gives 19 characters, well
  // within 32.
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

// Ten thousand long games take a few tens of megabytes.
constexpr std::uintmax_t kMaxArchiveBytes = 512u << 20;

// Reads by position, so the indices follow kColumns: 0 is id, 13 is opponent_clock. A column added
// or moved there has to change here too, and in Add's INSERT, whose parameters count from 1 and
// leave out id.
ArchivedGame Row(sqlite3_stmt* st) {
  ArchivedGame g;
  g.id = sqlite3_column_int64(st, 0);
  g.playedAt = Column(st, 1);
  g.mode = sqlite3_column_int(st, 2);
  g.red = Column(st, 3);
  g.black = Column(st, 4);
  g.result = sqlite3_column_int(st, 5);
  g.startFen = Column(st, 6);
  g.moves = Column(st, 7);
  g.playerSide = sqlite3_column_int(st, 8);
  g.ending = static_cast<GameEnding>(sqlite3_column_int(st, 9));
  g.reason = Column(st, 10);
  g.duration = sqlite3_column_int(st, 11);
  g.playerClock = sqlite3_column_int(st, 12);
  g.opponentClock = sqlite3_column_int(st, 13);
  return g;
}

constexpr const char* kColumns =
    "id, played_at, mode, red, black, result, start_fen, moves, player_side, ending, reason, "
    "duration, player_clock, opponent_clock";

// The columns added after the first version, with what an older row holds in them.
constexpr std::pair<const char*, const char*> kLaterColumns[] = {
    {"player_side", "INTEGER NOT NULL DEFAULT 0"},
    {"ending", "INTEGER NOT NULL DEFAULT 0"},
    {"reason", "TEXT NOT NULL DEFAULT ''"},
    {"duration", "INTEGER NOT NULL DEFAULT -1"},
    {"player_clock", "INTEGER NOT NULL DEFAULT -1"},
    {"opponent_clock", "INTEGER NOT NULL DEFAULT -1"},
};

// table_info gives one row per column, with the column's name at index 1. A statement that could
// not be prepared reads as a missing column.
bool HasColumn(sqlite3* db, const char* name) {
  Statement st(db, "PRAGMA table_info(games)");
  bool found = false;
  while (st && !found && sqlite3_step(st.st) == SQLITE_ROW) found = Column(st.st, 1) == name;
  return found;
}

// A file of an older version gains the later columns, in one transaction. Its rows named the
// player "玩家" by role, which tells on which side the player sat.
int AddLaterColumns(sqlite3* db) {
  // The columns arrive in one transaction, so finding the first means the others are there too. A
  // table just made by open() has only the first eight columns and comes through here as well.
  if (HasColumn(db, kLaterColumns[0].first)) return SQLITE_OK;
  // IMMEDIATE takes the write lock at once, so no other connection can change the table between
  // the checks below and the ALTERs.
  int rc = Exec(db, "BEGIN IMMEDIATE");
  // SQLite adds a NOT NULL column to an existing table only with a default that is not null, which
  // the type text carries.
  for (const auto& [name, type] : kLaterColumns) {
    if (rc != SQLITE_OK) break;
    if (!HasColumn(db, name))
      rc = Exec(db, (std::string("ALTER TABLE games ADD COLUMN ") + name + " " + type).c_str());
  }
  // Red "玩家" against Black "电脑" gives 0, the reverse gives 1, and "红方玩家" against "黑方玩家" gives -1.
  if (rc == SQLITE_OK)
    rc =
        Exec(db,
             "UPDATE games SET player_side = CASE WHEN black = '玩家' THEN 1 WHEN red = '红方玩家' "
             "THEN -1 ELSE 0 END");
  if (rc == SQLITE_OK) {
    rc = Exec(db, "COMMIT");
  } else {
    // Takes back the columns added so far, so the next opening finds the first one absent and
    // starts over. rc keeps the earlier error, not this call's answer.
    Exec(db, "ROLLBACK");
  }
  if (rc == SQLITE_OK) plat::Log("GameArchive: the games table gained its later columns");
  return rc;
}

// Comparing text is enough for the time, because the stamp has a fixed width with the largest unit
// first: "2027-01-02 13:00:00" is greater than "2027-01-02 04:55:00". Keep this in step with the
// ORDER BY in Newest and Page, or merged rows would follow another order than the file's.
bool Newer(const ArchivedGame& a, const ArchivedGame& b) {
  if (a.playedAt != b.playedAt) return a.playedAt > b.playedAt;
  return a.id > b.id;
}

}  // namespace

std::string ArchiveTimeNow() {
  return Stamp("%Y-%m-%d %H:%M:%S");
}

GameArchive::GameArchive(std::string path) : path_(std::move(path)) {
  if (!open()) {
    plat::LogError("GameArchive: " + path_ + " cannot be opened now; games are kept for this run");
  }
}

GameArchive::~GameArchive() {
  if (db_) sqlite3_close_v2(db_);
}

bool GameArchive::open() {
  // The archive is the player's alone (0600; the start-up's narrowing of the data folder says so
  // in the log when it was not).
  db_ = sqlite_file::Open(path_, kMaxArchiveBytes, "GameArchive", [](sqlite3* db) {
          // Table, then columns, then index; the first error ends the set-up and is handed back to
          // sqlite_file::Open. Each step leaves a file that already has its part as it is, so the
          // same steps suit new and old files.
          const int rc =
              Exec(db,
                   "CREATE TABLE IF NOT EXISTS games (id INTEGER PRIMARY KEY, played_at TEXT NOT "
                   "NULL, mode INTEGER NOT NULL, red TEXT NOT NULL, black TEXT NOT NULL, result "
                   "INTEGER NOT NULL, start_fen TEXT NOT NULL, moves TEXT NOT NULL)");
          if (rc != SQLITE_OK) return rc;
          // The lists read the newest first, a page at a time: an index in that order spares
          // each page a sort of the whole table.
          const int later = AddLaterColumns(db);
          return later == SQLITE_OK ? Exec(db,
                                           "CREATE INDEX IF NOT EXISTS games_newest ON games "
                                           "(played_at DESC, id DESC)")
                                    : later;
        }).db;
  return db_ != nullptr;
}

GameArchive& GameArchive::OfDataFolder() {
  static std::unique_ptr<GameArchive> archive;
  const std::string path = (fs::path(plat::DataFolder()) / kFileName).string();
  // A changed folder destroys the old archive, together with the games it held only in memory, so
  // callers should ask for the reference again and not keep it.
  if (!archive || archive->Path() != path) archive = std::make_unique<GameArchive>(path);
  return *archive;
}

bool GameArchive::Add(ArchivedGame& game) {
  // Set before the insert, so that a game kept only in memory also has a time to be sorted by.
  if (game.playedAt.empty()) game.playedAt = ArchiveTimeNow();
  if (db_) {
    // Stays an error when the statement cannot be prepared, which sends the game to memory just as
    // a failed step does.
    int rc = SQLITE_ERROR;
    {
      Statement st(db_,
                   "INSERT INTO games (played_at, mode, red, black, result, start_fen, moves, "
                   "player_side, ending, reason, duration, player_clock, opponent_clock) VALUES "
                   "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
      if (st) {
        st.Text(1, game.playedAt);
        st.Int(2, game.mode);
        st.Text(3, game.red);
        st.Text(4, game.black);
        st.Int(5, game.result);
        st.Text(6, game.startFen);
        st.Text(7, game.moves);
        st.Int(8, game.playerSide);
        st.Int(9, static_cast<int>(game.ending));
        st.Text(10, game.reason);
        st.Int(11, game.duration);
        st.Int(12, game.playerClock);
        st.Int(13, game.opponentClock);
        rc = sqlite3_step(st.st);
      }
    }
    // An INSERT gives no rows, so its success is SQLITE_DONE.
    if (rc == SQLITE_DONE) {
      game.id = sqlite3_last_insert_rowid(db_);
      return true;
    }
    plat::LogError(std::string("GameArchive: the game cannot be saved: ") + sqlite3_errmsg(db_));
  }
  // Counts down -1, -2, -3, apart from the ids SQLite hands out here, which start at 1. One id is
  // therefore enough for Get to tell the two places apart.
  game.id = nextMemoryId_--;
  memory_.push_back(game);
  return false;
}

std::vector<ArchivedGame> GameArchive::Newest(int limit) const {
  std::vector<ArchivedGame> out = memory_;
  if (db_) {
    Statement st(db_, std::string("SELECT ") + kColumns +
                          " FROM games ORDER BY played_at DESC, id DESC LIMIT ?");
    if (st) {
      st.Int(1, limit);
      while (sqlite3_step(st.st) == SQLITE_ROW) out.push_back(Row(st.st));
    }
  }
  // The file's newest `limit` rows are enough whatever memory adds: with limit 200 and 3 games in
  // memory, up to 203 are sorted and then cut to 200. Cutting before the sort could drop a newer
  // game.
  std::sort(out.begin(), out.end(), Newer);
  // SQLite takes a negative LIMIT as no limit; here it becomes 0, so the cast cannot make a huge
  // size of it and the list comes back empty.
  if (static_cast<int>(out.size()) > limit) out.resize(static_cast<size_t>(std::max(limit, 0)));
  return out;
}

std::vector<ArchivedGame> GameArchive::Page(int first, int count, int* total) const {
  first = std::max(first, 0);
  count = std::max(count, 0);
  int rows = static_cast<int>(memory_.size());
  std::vector<ArchivedGame> out;
  if (db_) {
    if (Statement count(db_, "SELECT COUNT(*) FROM games");
        count && sqlite3_step(count.st) == SQLITE_ROW)
      rows += sqlite3_column_int(count.st, 0);
    // The order is found on the short columns alone; only the page's rows are read whole. Rows
    // kept in memory (a failed save) mix in by time, so then the file's rows are read from the
    // top.
    Statement st(db_, std::string("SELECT ") + kColumns +
                          " FROM games WHERE id IN (SELECT id FROM games ORDER BY played_at "
                          "DESC, id DESC LIMIT ? OFFSET ?) ORDER BY played_at DESC, id DESC");
    if (st) {
      // For first 20 and count 10 this asks for LIMIT 10 OFFSET 20, or for LIMIT 30 OFFSET 0 when
      // memory holds games: a file row on the merged page is among the file's first 30.
      st.Int(1, memory_.empty() ? count : first + count);
      st.Int(2, memory_.empty() ? first : 0);
      while (sqlite3_step(st.st) == SQLITE_ROW) out.push_back(Row(st.st));
    }
  }
  if (total) *total = rows;
  if (memory_.empty()) return out;
  out.insert(out.end(), memory_.begin(), memory_.end());
  std::sort(out.begin(), out.end(), Newer);
  // Both ends are held within the list: of 25 rows, first 20 and count 10 give rows 20 to 24, and
  // a page past the end is empty.
  const auto from = std::min(out.size(), static_cast<size_t>(first));
  const auto to = std::min(out.size(), from + static_cast<size_t>(count));
  return {out.begin() + static_cast<std::ptrdiff_t>(from),
          out.begin() + static_cast<std::ptrdiff_t>(to)};
}

std::optional<ArchivedGame> GameArchive::Get(int64_t id) const {
  for (const ArchivedGame& g : memory_)
    if (g.id == id) return g;
  if (!db_) return std::nullopt;
  Statement st(db_, std::string("SELECT ") + kColumns + " FROM games WHERE id = ?");
  if (!st) return std::nullopt;
  st.Int(1, id);
  if (sqlite3_step(st.st) != SQLITE_ROW) return std::nullopt;
  return Row(st.st);
}

void NamePlayers(FinishedGame& game, int mode, int playerSide) {
  game.playerSide = playerSide < 0 ? -1 : playerSide;
  std::string player = "玩家", other;
  switch (mode) {
    case 1:
      other = "电脑";
      break;
    case 3:
      other = "残局";
      break;
    case 4:
      player = other = "棋谱";
      break;
    case 5:
    case 6:
      other = "对手";
      break;
    default:
      other = "玩家";
      break;
  }
  // Two players on one device are named by colour whatever the mode. Otherwise `player` goes to
  // the player's side and `other` to the opposite one; in mode 4 both hold the same name, so the
  // side makes no difference to the names.
  if (playerSide < 0) {
    game.red = "红方玩家";
    game.black = "黑方玩家";
  } else if (playerSide == 1) {
    game.red = other;
    game.black = player;
  } else {
    game.red = player;
    game.black = other;
  }
}

}  // namespace data
