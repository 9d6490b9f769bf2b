// The mistake deck ("错题本"): the player's own 失误 and 败着 of the kept games, as cards that
// come back on a spaced schedule (data/review_store.h keeps them and says the schedule).
//
// Index
//   DeckToday          the player's local calendar day on the game's clock
//   CardsOfReview      the cards of one reviewed game
//   KeepReview         a finished review kept with its game: its scores, its counts, its cards
//   StoredScores       a kept review's scores as the runner takes them
//
// Whose moves. A card is made of a move of the player's: the side the kept game says the player
// had, both sides in a game of two players on the device. A mistake or blunder ("失误", "败着",
// and the blunders "漏杀" and "送杀") makes a card; an inaccuracy does not.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/game_archive.h"
#include "data/review_store.h"
#include "modes/review_analysis.h"
#include "modes/review_runner.h"

namespace review {

// Days since 1970 of the local calendar date now. On the virtual clock (tests, the scripted
// driver) "now" runs with that clock from SetDeckClockStart (the device's time when first asked),
// so a test that moves the clock a day on is a day later.
int64_t DeckToday();
// Unix seconds at which the virtual clock's zero stands (tests); 0 goes back to the device's time.
void SetDeckClockStart(int64_t unixSeconds);
// The local calendar day of a moment (unix seconds).
int64_t LocalDay(int64_t unixSeconds);

// The cards of `game` (the kept game) as `review` (finished on its moves) judges its moves.
std::vector<data::DeckCard> CardsOfReview(const data::ArchivedGame& game,
                                          const ReviewRunner& review);
struct KeptCounts {
  int mistakes = 0, blunders = 0;  // the moves marked 失误 and 败着
  int cards = 0;                   // the cards added
};
// Keeps the finished review of a kept game (a row of the games table) under the current
// judgement, its scores and counts, and adds its cards on `today`, in one transaction; the
// counts kept and the cards made are handed back in `counts`. False when the game has no row,
// the review is not finished or nothing could be written.
bool KeepReview(const data::ArchivedGame& game, const ReviewRunner& review, int64_t today,
                KeptCounts* counts = nullptr);
// The scores kept for `game` under the current judgement (ReviewRunner::SetGame takes them);
// nothing when it has not been reviewed under it.
struct KeptScores {
  std::vector<PositionScore> first, deep;
};
std::optional<KeptScores> StoredScores(const data::ArchivedGame& game);

}  // namespace review
