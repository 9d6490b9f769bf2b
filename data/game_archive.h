// GameArchive: every finished game, kept in a SQLite file of its own in the data folder
// ("games.db"), for the review screen's list of games.
//
//   Index
//     GameEnding           how a game ended: mate, a draw by rule, resignation, a clock
//     FinishedGame         one finished game: made by the table when it is decided, kept as it is
//                          and handed to the result panels and the review (ArchivedGame: a row
//                          read back)
//     GameArchive          one archive file: Add, Newest, Page, Get
//     NamePlayers          who played which colour, by role ("玩家", "电脑" ...)
//
// Table "games": id integer primary key, played_at text ("2027-01-02 04:55:00", local time),
// mode integer (FIGHT_SCENE_MODE), red text, black text (who played the colour: "玩家" the
// player, "电脑（初级）", the made-up opponent "玩家[4321]" ...), result integer (enumResultMode:
// 1 Red won, 2 draw, 3 Black won, 0 not known), start_fen text (board field and side), moves
// text (move text "h3e3", one blank between two), player_side integer (0 the player had Red, 1
// Black, -1 two players on the device), ending integer (GameEnding), reason text (why it ended,
// as the log says it), duration integer (seconds of a ranked or matched game, -1 none),
// player_clock and opponent_clock integer (seconds left on the move when it ended, -1 no
// clocks). A file of an older version gains the later columns when it is opened.
//
// Durable like the profile: WAL journal, synchronous=FULL, one row a transaction, so once Add
// returns true a kill or a crash loses nothing and a kill during a save leaves the archive as it
// was before that row. A file SQLite calls damaged is moved aside as
// "games.db.corrupt-<yyyyMMdd-HHmmss>" with one log line and the archive starts empty; a file
// that cannot be opened now is left alone and the archive keeps what it is given in memory for
// the run. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace data {

// How a game ended (the games table's "ending").
enum class GameEnding : int {
  Unknown = 0,
  Mate = 1,       // mate, or no move at all
  Draw = 2,       // a draw by rule (or a computer that could not answer)
  Resigned = 3,   // the player conceded a ranked or matched game
  OutOfTime = 4,  // a clock of a ranked or matched game ran out
};

struct FinishedGame {
  int64_t id = 0;        // its row once kept (below 0: kept in memory only); 0 not kept
  std::string playedAt;  // local time, "2027-01-02 04:55:00"
  int mode = 0;          // FIGHT_SCENE_MODE
  std::string red, black;
  int result = 0;  // enumResultMode: 1 Red won, 2 draw, 3 Black won, 0 not known
  std::string startFen;
  std::string moves;
  int playerSide = 0;  // 0 the player had Red, 1 Black, -1 two players on the device
  GameEnding ending = GameEnding::Unknown;
  std::string reason;
  int duration = -1;  // seconds the ranked or matched game lasted; -1 none counted
  int playerClock = -1, opponentClock = -1;  // seconds left on the move; -1 no clocks
  // Not kept in the table: the side to move when the game was decided (0 Red, 1 Black), by which
  // the result panels tell who won and book a draw.
  int sideToMove = 0;

  bool IsDraw() const { return result == 2; }
  // The player (the one at the foot of the board) won / lost; neither in a draw, an unknown
  // result or a two-player game.
  bool PlayerWon() const { return playerSide >= 0 && result == (playerSide == 0 ? 1 : 3); }
  bool PlayerLost() const { return playerSide >= 0 && result == (playerSide == 0 ? 3 : 1); }
};

// A finished game as the archive gives it back.
using ArchivedGame = FinishedGame;

class GameArchive {
 public:
  static constexpr const char* kFileName = "games.db";

  // Opens (or creates) the archive at `path`. Never fails: see the top of this file.
  explicit GameArchive(std::string path);
  ~GameArchive();
  GameArchive(const GameArchive&) = delete;
  GameArchive& operator=(const GameArchive&) = delete;

  // The archive of the data folder, opened on first use (and again after the data folder
  // changed, as tests and the --data-dir option do).
  static GameArchive& OfDataFolder();

  // Writing: the row is given its id and, when empty, the time now. False when it could only
  // be kept in memory.
  bool Add(ArchivedGame& game);
  // Reading, newest first (by time, then by id).
  std::vector<ArchivedGame> Newest(int limit = 200) const;
  std::optional<ArchivedGame> Get(int64_t id) const;
  // One page of that order: up to `count` rows from row `first` (0 the newest), and in `total`
  // how many rows there are. Only the page's rows are read, so a list of thousands of games
  // turns its pages as fast as a short one.
  std::vector<ArchivedGame> Page(int first, int count, int* total = nullptr) const;

  bool IsBackedByFile() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

 private:
  bool open();
  std::string path_;
  sqlite3* db_ = nullptr;
  std::vector<ArchivedGame> memory_;  // rows kept only in memory (the file failed)
  int64_t nextMemoryId_ = -1;
};

// The position text "now" in local time, as played_at holds it.
std::string ArchiveTimeNow();

// Who played which colour by role ("玩家", "电脑", "对手" ...), by mode (FIGHT_SCENE_MODE) and
// the player's side (0 Red, 1 Black, -1 two players on the device), which it also sets.
void NamePlayers(FinishedGame& game, int mode, int playerSide);

}  // namespace data
