/*
 * Turns a finished review of a kept game into practice cards and moves its scores to and from the
 * review store. KeepReview copies the scores of each position, counts the marks, takes the cards
 * from CardsOfReview and writes them all in one call; StoredScores reads such a record back into
 * the runner's form. Both find the record by game id, game signature and judgement key, so a game
 * judged under another key counts as not reviewed. The day numbers come from LocalDay, which
 * DeckToday feeds with the device's time or with the virtual clock's, offset by g_clockStart.
 */
#include "modes/mistake_deck.h"

#include <chrono>
#include <memory>
#include <string>

#include "data/timer_tools.h"
#include "platform/base/log.h"
#include "platform/time/clock.h"

namespace review {
namespace {

int64_t g_clockStart = 0;

bool IsPlayersMove(const data::ArchivedGame& game, int mover) {
  return game.playerSide < 0 || game.playerSide == mover;
}

}  // namespace

int64_t LocalDay(int64_t unixSeconds) {
  using namespace std::chrono;
  const DateTime local = DateTime::LocalFromUnix(sys_time<microseconds>(seconds(unixSeconds)));
  // Floors the local wall time, not the UTC time, so the day changes at local midnight: 23:30 on 2
  // January 1970 gives 1, half an hour later gives 2.
  return floor<days>(local.wall()).time_since_epoch().count();
}

void SetDeckClockStart(int64_t unixSeconds) {
  g_clockStart = unixSeconds;
}

int64_t DeckToday() {
  using namespace std::chrono;
  const int64_t device = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  plat::Clock* clock = plat::Time::Current();
  if (!clock || clock->source() != plat::ClockSource::Virtual) return LocalDay(device);
  const auto elapsed = static_cast<int64_t>(clock->realtimeSinceStartupAsDouble());
  // Pinned on first use, so that later calls move with the virtual clock alone: device 1000000 and
  // elapsed 40 pin 999960, and at elapsed 86440 the moment is 1086400, exactly one day on.
  if (g_clockStart == 0) g_clockStart = device - elapsed;
  return LocalDay(g_clockStart + elapsed);
}

std::vector<data::DeckCard> CardsOfReview(const data::ArchivedGame& game,
                                          const ReviewRunner& review) {
  std::vector<data::DeckCard> cards;
  const ReviewGame& moves = review.Game();
  if (!review.Finished()) return cards;
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  engine->Startup();
  engine->FromFEN(moves.Fen());
  const std::string sig = data::GameSignature(game);
  for (int i = 0; i < moves.Plies(); ++i) {
    const int mv = moves.moves[static_cast<size_t>(i)];
    const int mover = SideToMoveAt(moves, i);
    const MoveVerdict v = review.Verdict(i);
    // A verdict without a better move is passed over, since its card would have no answer to
    // store.
    if ((v.mark == MoveMark::Mistake || v.mark == MoveMark::Blunder) && v.betterMove != 0 &&
        IsPlayersMove(game, mover)) {
      // The value the better move keeps, from the look the verdict was made from.
      const bool deep = review.LookedAgain(i) && review.LookedAgain(i + 1);
      data::DeckCard card;
      // The board still stands before move i here, because the move is made only at the end of the
      // loop body.
      card.fen = xq::Chalgorithm::BoardToFEN(engine->ucpcSquares, mover);
      card.played = mv;
      card.better = v.betterMove;
      card.betterValue =
          deep ? review.DeepScores()[static_cast<size_t>(i)].value : review.Score(i).value;
      card.reply = v.punishingReply;
      card.mark = MarkName(v);
      card.gameId = game.id;
      card.gameSig = sig;
      card.ply = i;
      cards.push_back(card);
    }
    // Keeps the engine in step with i. A move that cannot be played ends the replay, as later
    // boards would be wrong; the cards made so far are still returned.
    if (!engine->LegalMove(mv) || !engine->MakeMove(mv)) break;
  }
  return cards;
}

bool KeepReview(const data::ArchivedGame& game, const ReviewRunner& review, int64_t today,
                KeptCounts* counts) {
  const ReviewGame& moves = review.Game();
  if (game.id <= 0 || !review.Finished()) return false;
  data::StoredReview stored;
  // Positions outnumber moves by one, so the last ply is included: 40 moves store 41 scores.
  for (int ply = 0; ply <= moves.Plies(); ++ply) {
    const PositionScore& s = review.Score(ply);
    const PositionScore& d = review.DeepScores()[static_cast<size_t>(ply)];
    stored.scores.push_back({s.value, s.bestMove, s.over, d.scored, d.value, d.bestMove, d.over});
  }
  for (int i = 0; i < moves.Plies(); ++i) {
    const MoveMark mark = review.Verdict(i).mark;
    stored.mistakes += mark == MoveMark::Mistake ? 1 : 0;
    stored.blunders += mark == MoveMark::Blunder ? 1 : 0;
  }
  const std::vector<data::DeckCard> made = CardsOfReview(game, review);
  // Filled before the store is written, so only the return value tells whether anything was kept.
  if (counts) *counts = {stored.mistakes, stored.blunders, static_cast<int>(made.size())};
  // One transaction: a game whose cards could not be written is not marked reviewed.
  return data::ReviewStore::OfDataFolder().KeepWithCards(game.id, data::GameSignature(game),
                                                         JudgementKey(), stored, made, today);
}

std::optional<KeptScores> StoredScores(const data::ArchivedGame& game) {
  if (game.id <= 0) return std::nullopt;
  auto stored =
      data::ReviewStore::OfDataFolder().Find(game.id, data::GameSignature(game), JudgementKey());
  if (!stored) return std::nullopt;
  KeptScores kept;
  for (const data::StoredScore& s : stored->scores) {
    PositionScore first, deep;
    // KeepReview stores finished reviews only, so a first score is there for every ply. The deep
    // entry is pushed even when it was not scored, which keeps both vectors indexed by ply.
    first.scored = true;
    first.value = s.value;
    first.bestMove = s.bestMove;
    first.over = s.over;
    deep.scored = s.deep;
    deep.value = s.deepValue;
    deep.bestMove = s.deepBest;
    deep.over = s.deepOver;
    kept.first.push_back(first);
    kept.deep.push_back(deep);
  }
  return kept;
}

}  // namespace review
