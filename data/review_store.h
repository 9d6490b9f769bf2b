// ReviewStore: what the review has found in the kept games, in a SQLite file of its own in the
// data folder ("reviews.db"): each game's scores (so its review opens at once and the games list
// counts its mistakes) and the mistake deck's cards with their schedule.
//
//   Index
//     StoredScore     one position's value and best move, as the review scored it
//     StoredReview    one game's scores under one judgement, with its counts of 失误 and 败着
//     DeckCard        one card: a position, the move played there, the engine's better move, the
//                     game it came from, and where it stands in its schedule
//     ReviewStore     one file: the reviews (Keep, Find, Reviewed) and the cards (AddCard, Due,
//                     Card, Answer)
//     GameSignature   what tells a kept game from another that took its row later
//
// Table "reviews": game_id integer, game_sig text (GameSignature), judgement text (the review's
// key: depth, thresholds, rules), scores text ("value,best,over" a position, followed by
// ",value,best,over" of its second look where one was taken; ";" between two positions),
// mistakes and blunders integer; one row per game and judgement. Marks kept under another
// judgement are stale: the game is scored again and gets a row of its own.
//
// Table "cards": id integer primary key, fen text unique (board field and side: cards of one
// position are one card), played, better, better_value, reply integer (move codes, src + 256 *
// dst, and the better move's value for the side to move), mark text ("失误", "败着", "漏杀",
// "送杀"), game_id integer, game_sig text, ply integer (the move's index in its game), step
// integer (passes so far), due integer (the local calendar day it is due, days since 1970),
// learned integer (1: passed after its last interval, out of the deck). A card keeps its position
// and moves when its game is gone.
//
// Schedule. A new card is due the day it is made. A pass at step s brings it back
// kIntervals[s] days later (1, 3, 7, 21, 60) and counts the step; a pass once all five are done
// learns it. A fail brings it back the next day at step 0. The same mistake found again in
// another game brings a learned or waiting card back to today at step 0.
//
// Durable like the profile: WAL journal, synchronous=FULL, one change a transaction. A file SQLite
// calls damaged is moved aside as "reviews.db.corrupt-<yyyyMMdd-HHmmss>" (plat::KeepAside) with
// one log line, the store starts empty and TakeNotice says so once, for the player; a file that
// cannot be opened now is left alone and the store keeps nothing this run. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace data {

struct FinishedGame;

struct StoredScore {
  int value = 0;
  int bestMove = 0;
  bool over = false;
  // The second look, deeper, where the review took one.
  bool deep = false;
  int deepValue = 0, deepBest = 0;
  bool deepOver = false;
};

struct StoredReview {
  std::vector<StoredScore> scores;  // one per position, the start included
  int mistakes = 0, blunders = 0;
};

struct DeckCard {
  int64_t id = 0;
  std::string fen;  // the position before the move: board field, a blank and "w" or "b"
  int played = 0;
  int better = 0;
  int betterValue = 0;  // for the side to move
  int reply = 0;        // the engine's answer to the move played
  std::string mark;
  int64_t gameId = 0;
  std::string gameSig;
  int ply = 0;
  int step = 0;
  int64_t due = 0;
  bool learned = false;
};

// Days between a pass and the card's return, by the passes made before it.
inline constexpr std::array<int, 5> kIntervals = {1, 3, 7, 21, 60};

// The kept game's identity beyond its row: when it was played and what was played, so a row
// number given again (a games table put aside and started afresh) is not taken for the old game.
std::string GameSignature(const FinishedGame& game);

class ReviewStore {
 public:
  static constexpr const char* kFileName = "reviews.db";
  static constexpr const char* kDamagedNotice = "错题本已损坏，已重新开始";

  explicit ReviewStore(std::string path);
  ~ReviewStore();
  ReviewStore(const ReviewStore&) = delete;
  ReviewStore& operator=(const ReviewStore&) = delete;

  // The store of the data folder, opened on first use (and again after the data folder changed).
  static ReviewStore& OfDataFolder();

  // Reviews
  bool Keep(int64_t gameId, const std::string& gameSig, const std::string& judgement,
            const StoredReview& review);
  // A game's review and its cards (AddCard on `today`) in one transaction: all or nothing, and
  // one sync of the file however many cards.
  bool KeepWithCards(int64_t gameId, const std::string& gameSig, const std::string& judgement,
                     const StoredReview& review, const std::vector<DeckCard>& cards, int64_t today);
  std::optional<StoredReview> Find(int64_t gameId, const std::string& gameSig,
                                   const std::string& judgement) const;
  // The counts alone (the games list).
  std::optional<std::pair<int, int>> Counts(int64_t gameId, const std::string& gameSig,
                                            const std::string& judgement) const;

  // Cards. AddCard makes the card of a new position due `today`; a position already carded is
  // one card: it takes the newer game's moves, and a mistake from another game brings it back to
  // today at step 0. False when nothing could be written.
  bool AddCard(const DeckCard& card, int64_t today);
  std::vector<DeckCard> Due(int64_t today) const;  // not learned, due by today; oldest due first
  int DueCount(int64_t today) const;
  std::vector<DeckCard> AllCards() const;
  std::optional<DeckCard> Card(int64_t id) const;
  // A pass or a fail on `today` (see the schedule above); the card as it now stands.
  std::optional<DeckCard> Answer(int64_t id, bool passed, int64_t today);

  bool IsBackedByFile() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }
  // What the player is to be told about the file ("" when nothing), once.
  std::string TakeNotice();

 private:
  bool open();
  std::string path_;
  sqlite3* db_ = nullptr;
  std::string notice_;
};

}  // namespace data
