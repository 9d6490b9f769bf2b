// GameArchive: every finished game, kept in a SQLite file of its own in the data folder
// ("games.db"), for the review screen's list of games.
//
//   Index
//     ArchivedGame         one row: when, mode, who played which colour, result, start, moves
//     GameArchive          one archive file: Add, Newest, Page, Get
//     GameFromEngine       the game on the engine as start position and moves
//     ArchiveFinishedGame  the table's one call at the end of a game
//
// Table "games": id integer primary key, played_at text ("2027-01-02 04:55:00", local time),
// mode integer (FIGHT_SCENE_MODE), red text, black text (who played the colour: "玩家",
// "电脑", "玩家一" ...), result integer (enumResultMode: 1 Red won, 2 draw, 3 Black won, 0 not
// known), start_fen text (board field and side), moves text (move text "h3e3", one blank between
// two).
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

#include "engine/facade.h"
#include "engine/notation.h"

struct sqlite3;

namespace data {

struct ArchivedGame {
  int64_t id = 0;
  std::string playedAt;
  int mode = 0;
  std::string red, black;
  int result = 0;
  std::string startFen;
  std::string moves;
};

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

// The game on `engine`: the start position found by taking every move of the whole-game
// history back on a copy of the board, and those moves.
inline ArchivedGame GameFromEngine(const xq::Chalgorithm& engine) {
  ArchivedGame game;
  uint8_t board[256];
  for (int sq = 0; sq < 256; ++sq) board[sq] = engine.ucpcSquares[sq];
  const int n = engine.m_nHistory;
  for (int i = n - 1; i >= 1; --i) {
    const int mv = engine.m_mvHistory[i].wmv;
    if (mv == 0) continue;
    board[xq::SRC(mv)] = board[xq::DST(mv)];
    board[xq::DST(mv)] = engine.m_mvHistory[i].ucpcCaptured;
  }
  // Written from the board alone: no engine operation is made here, so a search still running
  // on another engine object is not disturbed (the search's distance is class-wide).
  game.startFen = xq::Chalgorithm::BoardToFEN(board, (engine.getsdPlayer() + (n - 1)) & 1);
  for (int i = 1; i < n; ++i) {
    const int mv = engine.m_mvHistory[i].wmv;
    if (mv == 0) continue;
    if (!game.moves.empty()) game.moves += ' ';
    game.moves += xq::notation::MoveToText(mv);
  }
  return game;
}

// Who played which colour, by mode (FIGHT_SCENE_MODE) and the player's side (0 Red, 1 Black,
// -1 two players on the device).
void NamePlayers(ArchivedGame& game, int mode, int playerSide);

// The result (enumResultMode: 1 Red won, 2 draw, 3 Black won, 0 not known) of a result panel's
// index (enumAniIndex: 1 the player won, 2 the player lost, 3 Black won, 4 Red won, 9 draw) for a
// player of side playerSide (0 Red, 1 Black; -1 two players, where 1 and 2 are not known).
inline int ArchiveResult(int aniIndex, int playerSide) {
  switch (aniIndex) {
    case 1:
      return playerSide < 0 ? 0 : playerSide == 0 ? 1 : 3;
    case 2:
      return playerSide < 0 ? 0 : playerSide == 0 ? 3 : 1;
    case 3:
      return 3;
    case 4:
      return 1;
    case 9:
      return 2;
    default:
      return 0;
  }
}

// Keeps the game the engine holds as a finished game of `mode` (FIGHT_SCENE_MODE) in the data
// folder's archive. playerSide: 0 the player had Red, 1 Black, -1 two players on the device.
// result: enumResultMode (1 Red won, 2 draw, 3 Black won). Inline, so the engine is linked by
// the caller (the table), not by this layer.
inline bool ArchiveFinishedGame(int mode, int playerSide, int result) {
  ArchivedGame game = GameFromEngine(xq::DllInterfaceManager::Engine());
  game.mode = mode;
  game.result = result;
  NamePlayers(game, mode, playerSide);
  return GameArchive::OfDataFolder().Add(game);
}

}  // namespace data
