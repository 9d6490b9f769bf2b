// UnfinishedGame: the game on the table as it stood after its last move, kept so that a game left
// by closing the window, a crash or a kill can be taken up again at the next start of its mode.
//
//   Index
//     UnfinishedGame      one kept game: mode, start position, moves, colour, level, opponent
//     Encode / Decode     the value as the text kept in the store (and back; a damaged text is
//                         no game)
//     UnfinishedStore     the kept games of the player's store: Load, Keep, Forget
//
// Where it lives. In the player's store (prefs.db, plat::PlayerPrefs), one text value a mode
// under "UnfinishedGame_<mode>". Every Keep writes the store at once in one SQLite transaction
// (WAL, synchronous=FULL), so the value is written whole or not at all: a kill during a write
// leaves the one before it. Living beside the profile lets a ranked game left unfinished be booked
// as a loss and forgotten in the same transaction: booked once, never twice, never lost. The
// store's own rules hold (0600, a damaged file put aside, a full disk runs on in memory).
//
// Main thread only (the store itself is locked).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {
class PrefsStore;
}

namespace data {

struct UnfinishedGame {
  int mode = 0;          // FIGHT_SCENE_MODE: 1 against the computer, 2 two players, 5 ranked
  std::string startFen;  // board field and side to move ("... w" / "... b")
  std::string moves;     // move text "h2e2", one blank between two
  int playerColor = 1;   // as DefineData::mColor: 1 the player has Red, 0 Black
  int aiDepth = 0;       // the computer's search depth ("AILevel")
  std::string aiText;    // the level's caption ("初级" ...)
  std::string opponent;  // the made-up opponent of a ranked game ("玩家[4321]")
  int duration = -1;     // seconds a ranked game had lasted; -1 none
  std::string savedAt;   // local time of the write, "2027-01-04 13:40:00"

  int MoveCount() const;
  bool operator==(const UnfinishedGame&) const = default;
};

// The text kept in the store: one "name=value" a line, the first line the format's mark. A value
// holds no line break (one that did is cut at it).
std::string Encode(const UnfinishedGame& game);
// Nothing when the text is not a whole game of this format (a store value damaged by hand, a
// later format): such a value is no game to offer.
std::optional<UnfinishedGame> Decode(std::string_view text);

class UnfinishedStore {
 public:
  // The store key of a mode's game.
  static std::string KeyOf(int mode);

  // The player's store (PlayerPrefs::Store()) unless one is given (the tests' files).
  explicit UnfinishedStore(plat::PrefsStore* store = nullptr);

  std::optional<UnfinishedGame> Load(int mode) const;
  // Kept at once, durably; false when the store could not write its file (it is kept in memory
  // for the run then).
  bool Keep(const UnfinishedGame& game);
  // The mode's game is forgotten, durably (nothing is written when there was none).
  bool Forget(int mode);

 private:
  plat::PrefsStore& store() const;
  plat::PrefsStore* store_;
};

}  // namespace data
