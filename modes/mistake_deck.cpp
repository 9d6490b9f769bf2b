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
  if (g_clockStart == 0) g_clockStart = device - elapsed;
  return LocalDay(g_clockStart + elapsed);
}

std::vector<data::DeckCard> CardsOfReview(const data::ArchivedGame& game, const ReviewGame& moves,
                                          const std::vector<PositionScore>& scores) {
  std::vector<data::DeckCard> cards;
  if (scores.size() != static_cast<size_t>(moves.Plies() + 1)) return cards;
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  engine->Startup();
  engine->FromFEN(moves.Fen());
  const std::string sig = data::GameSignature(game);
  for (int i = 0; i < moves.Plies(); ++i) {
    const int mv = moves.moves[static_cast<size_t>(i)];
    const int mover = SideToMoveAt(moves, i);
    const MoveVerdict v =
        JudgeMove(scores[static_cast<size_t>(i)], scores[static_cast<size_t>(i) + 1], mv);
    if ((v.mark == MoveMark::Mistake || v.mark == MoveMark::Blunder) && v.betterMove != 0 &&
        IsPlayersMove(game, mover)) {
      data::DeckCard card;
      card.fen = xq::Chalgorithm::BoardToFEN(engine->ucpcSquares, mover);
      card.played = mv;
      card.better = v.betterMove;
      card.betterValue = scores[static_cast<size_t>(i)].value;
      card.reply = v.punishingReply;
      card.mark = MarkName(v);
      card.gameId = game.id;
      card.gameSig = sig;
      card.ply = i;
      cards.push_back(card);
    }
    if (!engine->LegalMove(mv) || !engine->MakeMove(mv)) break;
  }
  return cards;
}

bool KeepReview(const data::ArchivedGame& game, const ReviewGame& moves,
                const std::vector<PositionScore>& scores, int64_t today, int* cards) {
  if (game.id <= 0 || scores.size() != static_cast<size_t>(moves.Plies() + 1)) return false;
  data::StoredReview stored;
  for (const PositionScore& s : scores) stored.scores.push_back({s.value, s.bestMove, s.over});
  for (int i = 0; i < moves.Plies(); ++i) {
    const MoveMark mark =
        JudgeMove(scores[static_cast<size_t>(i)], scores[static_cast<size_t>(i) + 1],
                  moves.moves[static_cast<size_t>(i)])
            .mark;
    stored.mistakes += mark == MoveMark::Mistake ? 1 : 0;
    stored.blunders += mark == MoveMark::Blunder ? 1 : 0;
  }
  const std::vector<data::DeckCard> made = CardsOfReview(game, moves, scores);
  if (cards) *cards = static_cast<int>(made.size());
  // One transaction: a game whose cards could not be written is not marked reviewed.
  return data::ReviewStore::OfDataFolder().KeepWithCards(game.id, data::GameSignature(game),
                                                         JudgementKey(), stored, made, today);
}

std::optional<std::vector<PositionScore>> StoredScores(const data::ArchivedGame& game) {
  if (game.id <= 0) return std::nullopt;
  auto stored =
      data::ReviewStore::OfDataFolder().Find(game.id, data::GameSignature(game), JudgementKey());
  if (!stored) return std::nullopt;
  std::vector<PositionScore> scores;
  for (const data::StoredScore& s : stored->scores) {
    PositionScore p;
    p.scored = true;
    p.value = s.value;
    p.bestMove = s.bestMove;
    p.over = s.over;
    scores.push_back(p);
  }
  return scores;
}

}  // namespace review
