#include "data/review_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include "data/game_archive.h"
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

// Thousands of reviewed games and their cards take a few megabytes.
constexpr std::uintmax_t kMaxStoreBytes = 256u << 20;

std::string ScoresText(const std::vector<StoredScore>& scores) {
  std::string out;
  auto add = [&out](char sep, int v) {
    out += sep;
    out += std::to_string(v);
  };
  for (const StoredScore& s : scores) {
    if (!out.empty()) out += ';';
    out += std::to_string(s.value);
    add(',', s.bestMove);
    add(',', s.over ? 1 : 0);
    if (!s.deep) continue;
    add(',', s.deepValue);
    add(',', s.deepBest);
    add(',', s.deepOver ? 1 : 0);
  }
  return out;
}

std::optional<std::vector<StoredScore>> ScoresOf(const std::string& text) {
  std::vector<StoredScore> out;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ';')) {
    StoredScore s;
    int over = 0;
    char c1 = 0, c2 = 0;
    std::istringstream one(item);
    if (!(one >> s.value >> c1 >> s.bestMove >> c2 >> over) || c1 != ',' || c2 != ',')
      return std::nullopt;
    s.over = over != 0;
    char c3 = 0, c4 = 0, c5 = 0;
    if (one >> c3) {
      int deepOver = 0;
      if (c3 != ',' || !(one >> s.deepValue >> c4 >> s.deepBest >> c5 >> deepOver) || c4 != ',' ||
          c5 != ',')
        return std::nullopt;
      s.deep = true;
      s.deepOver = deepOver != 0;
    }
    out.push_back(s);
  }
  return out;
}

constexpr const char* kCardColumns =
    "id, fen, played, better, better_value, reply, mark, game_id, game_sig, ply, step, due, "
    "learned";

DeckCard CardRow(sqlite3_stmt* st) {
  DeckCard c;
  c.id = sqlite3_column_int64(st, 0);
  c.fen = Column(st, 1);
  c.played = sqlite3_column_int(st, 2);
  c.better = sqlite3_column_int(st, 3);
  c.betterValue = sqlite3_column_int(st, 4);
  c.reply = sqlite3_column_int(st, 5);
  c.mark = Column(st, 6);
  c.gameId = sqlite3_column_int64(st, 7);
  c.gameSig = Column(st, 8);
  c.ply = sqlite3_column_int(st, 9);
  c.step = sqlite3_column_int(st, 10);
  c.due = sqlite3_column_int64(st, 11);
  c.learned = sqlite3_column_int(st, 12) != 0;
  return c;
}

uint64_t Fnv1a(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::string GameSignature(const FinishedGame& game) {
  return game.playedAt + "#" + std::to_string(Fnv1a(game.startFen + "|" + game.moves));
}

ReviewStore::ReviewStore(std::string path) : path_(std::move(path)) {
  if (!open()) plat::LogError("ReviewStore: " + path_ + " cannot be opened now; nothing is kept");
}

ReviewStore::~ReviewStore() {
  if (db_) sqlite3_close_v2(db_);
}

bool ReviewStore::open() {
  const sqlite_file::Opened opened =
      sqlite_file::Open(path_, kMaxStoreBytes, "ReviewStore", [](sqlite3* db) {
        return Exec(
            db,
            "CREATE TABLE IF NOT EXISTS reviews (game_id INTEGER NOT NULL, game_sig TEXT NOT NULL, "
            "judgement TEXT NOT NULL, scores TEXT NOT NULL, mistakes INTEGER NOT NULL, blunders "
            "INTEGER NOT NULL, PRIMARY KEY (game_id, game_sig, judgement));CREATE TABLE IF NOT "
            "EXISTS cards (id INTEGER PRIMARY KEY, fen TEXT NOT NULL UNIQUE, played INTEGER NOT "
            "NULL, better INTEGER NOT NULL, better_value INTEGER NOT NULL, reply INTEGER NOT NULL, "
            "mark TEXT NOT NULL, game_id INTEGER NOT NULL, game_sig TEXT NOT NULL, ply INTEGER NOT "
            "NULL, step INTEGER NOT NULL, due INTEGER NOT NULL, learned INTEGER NOT NULL)");
      });
  db_ = opened.db;
  if (opened.putAside) notice_ = kDamagedNotice;
  return db_ != nullptr;
}

ReviewStore& ReviewStore::OfDataFolder() {
  static std::unique_ptr<ReviewStore> store;
  const std::string path = (fs::path(plat::DataFolder()) / kFileName).string();
  if (!store || store->Path() != path) store = std::make_unique<ReviewStore>(path);
  return *store;
}

std::string ReviewStore::TakeNotice() {
  return std::exchange(notice_, std::string());
}

// ---- Reviews ----

bool ReviewStore::Keep(int64_t gameId, const std::string& gameSig, const std::string& judgement,
                       const StoredReview& review) {
  Statement st(db_,
               "INSERT OR REPLACE INTO reviews (game_id, game_sig, judgement, scores, mistakes, "
               "blunders) VALUES (?, ?, ?, ?, ?, ?)");
  if (!st) return false;
  st.Int(1, gameId);
  st.Text(2, gameSig);
  st.Text(3, judgement);
  st.Text(4, ScoresText(review.scores));
  st.Int(5, review.mistakes);
  st.Int(6, review.blunders);
  if (sqlite3_step(st.st) == SQLITE_DONE) return true;
  plat::LogError(std::string("ReviewStore: the review cannot be saved: ") + sqlite3_errmsg(db_));
  return false;
}

bool ReviewStore::KeepWithCards(int64_t gameId, const std::string& gameSig,
                                const std::string& judgement, const StoredReview& review,
                                const std::vector<DeckCard>& cards, int64_t today) {
  if (!db_ || Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
  bool ok = true;
  for (const DeckCard& card : cards) ok = ok && AddCard(card, today);
  ok = ok && Keep(gameId, gameSig, judgement, review);
  if (ok && Exec(db_, "COMMIT") == SQLITE_OK) return true;
  Exec(db_, "ROLLBACK");
  plat::LogError("ReviewStore: the review of game " + std::to_string(gameId) + " cannot be saved");
  return false;
}

std::optional<StoredReview> ReviewStore::Find(int64_t gameId, const std::string& gameSig,
                                              const std::string& judgement) const {
  Statement st(db_,
               "SELECT scores, mistakes, blunders FROM reviews WHERE game_id = ? AND game_sig = ? "
               "AND judgement = ?");
  if (!st) return std::nullopt;
  st.Int(1, gameId);
  st.Text(2, gameSig);
  st.Text(3, judgement);
  if (sqlite3_step(st.st) != SQLITE_ROW) return std::nullopt;
  auto scores = ScoresOf(Column(st.st, 0));
  if (!scores) return std::nullopt;  // unreadable: scored again
  StoredReview r;
  r.scores = std::move(*scores);
  r.mistakes = sqlite3_column_int(st.st, 1);
  r.blunders = sqlite3_column_int(st.st, 2);
  return r;
}

std::optional<std::pair<int, int>> ReviewStore::Counts(int64_t gameId, const std::string& gameSig,
                                                       const std::string& judgement) const {
  Statement st(db_,
               "SELECT mistakes, blunders FROM reviews WHERE game_id = ? AND game_sig = ? AND "
               "judgement = ?");
  if (!st) return std::nullopt;
  st.Int(1, gameId);
  st.Text(2, gameSig);
  st.Text(3, judgement);
  if (sqlite3_step(st.st) != SQLITE_ROW) return std::nullopt;
  return std::make_pair(sqlite3_column_int(st.st, 0), sqlite3_column_int(st.st, 1));
}

// ---- Cards ----

bool ReviewStore::AddCard(const DeckCard& card, int64_t today) {
  if (!db_) return false;
  std::optional<DeckCard> old;
  {
    Statement find(db_,
                   (std::string("SELECT ") + kCardColumns + " FROM cards WHERE fen = ?").c_str());
    if (!find) return false;
    find.Text(1, card.fen);
    if (sqlite3_step(find.st) == SQLITE_ROW) old = CardRow(find.st);
  }
  if (!old) {
    Statement st(db_,
                 "INSERT INTO cards (fen, played, better, better_value, reply, mark, game_id, "
                 "game_sig, ply, step, due, learned) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0)");
    if (!st) return false;
    st.Text(1, card.fen);
    st.Int(2, card.played);
    st.Int(3, card.better);
    st.Int(4, card.betterValue);
    st.Int(5, card.reply);
    st.Text(6, card.mark);
    st.Int(7, card.gameId);
    st.Text(8, card.gameSig);
    st.Int(9, card.ply);
    st.Int(10, today);
    return sqlite3_step(st.st) == SQLITE_DONE;
  }
  // The same game scored again (another judgement) changes nothing of the schedule.
  const bool sameGame = old->gameId == card.gameId && old->gameSig == card.gameSig;
  Statement st(db_,
               "UPDATE cards SET played = ?, better = ?, better_value = ?, reply = ?, mark = ?, "
               "game_id = ?, game_sig = ?, ply = ?, step = ?, due = ?, learned = ? WHERE id = ?");
  if (!st) return false;
  st.Int(1, card.played);
  st.Int(2, card.better);
  st.Int(3, card.betterValue);
  st.Int(4, card.reply);
  st.Text(5, card.mark);
  st.Int(6, card.gameId);
  st.Text(7, card.gameSig);
  st.Int(8, card.ply);
  st.Int(9, sameGame ? old->step : 0);
  st.Int(10, sameGame ? old->due : today);
  st.Int(11, sameGame && old->learned ? 1 : 0);
  st.Int(12, old->id);
  return sqlite3_step(st.st) == SQLITE_DONE;
}

std::vector<DeckCard> ReviewStore::Due(int64_t today) const {
  std::vector<DeckCard> out;
  Statement st(db_, (std::string("SELECT ") + kCardColumns +
                     " FROM cards WHERE learned = 0 AND due <= ? ORDER BY due, id")
                        .c_str());
  if (!st) return out;
  st.Int(1, today);
  while (sqlite3_step(st.st) == SQLITE_ROW) out.push_back(CardRow(st.st));
  return out;
}

int ReviewStore::DueCount(int64_t today) const {
  Statement st(db_, "SELECT COUNT(*) FROM cards WHERE learned = 0 AND due <= ?");
  if (!st) return 0;
  st.Int(1, today);
  return sqlite3_step(st.st) == SQLITE_ROW ? sqlite3_column_int(st.st, 0) : 0;
}

std::vector<DeckCard> ReviewStore::AllCards() const {
  std::vector<DeckCard> out;
  Statement st(db_, (std::string("SELECT ") + kCardColumns + " FROM cards ORDER BY id").c_str());
  while (st && sqlite3_step(st.st) == SQLITE_ROW) out.push_back(CardRow(st.st));
  return out;
}

std::optional<DeckCard> ReviewStore::Card(int64_t id) const {
  Statement st(db_, (std::string("SELECT ") + kCardColumns + " FROM cards WHERE id = ?").c_str());
  if (!st) return std::nullopt;
  st.Int(1, id);
  if (sqlite3_step(st.st) != SQLITE_ROW) return std::nullopt;
  return CardRow(st.st);
}

std::optional<DeckCard> ReviewStore::Answer(int64_t id, bool passed, int64_t today) {
  std::optional<DeckCard> card = Card(id);
  if (!card || card->learned) return card;
  if (!passed) {
    card->step = 0;
    card->due = today + 1;
  } else if (card->step >= static_cast<int>(kIntervals.size())) {
    card->learned = true;
  } else {
    card->due = today + kIntervals[static_cast<size_t>(card->step)];
    ++card->step;
  }
  Statement st(db_, "UPDATE cards SET step = ?, due = ?, learned = ? WHERE id = ?");
  if (!st) return std::nullopt;
  st.Int(1, card->step);
  st.Int(2, card->due);
  st.Int(3, card->learned ? 1 : 0);
  st.Int(4, card->id);
  if (sqlite3_step(st.st) != SQLITE_DONE) {
    plat::LogError(std::string("ReviewStore: the card cannot be saved: ") + sqlite3_errmsg(db_));
    return std::nullopt;
  }
  return card;
}

}  // namespace data
