// The review's judgement on positions whose answer is known: the move to play, the chariot left
// hanging, the mate in one let go or let in; then the runner on its worker, cancelled halfway
// and started again.
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/notation.h"
#include "modes/review_analysis.h"
#include "modes/review_runner.h"
#include "platform/time/dispatch.h"

namespace review_test {
namespace {

using review::MoveMark;
using review::ReviewGame;
using xq::notation::MoveToText;
using xq::notation::TextToMove;

// One move judged: the position before it and after it, each scored as the review scores it.
struct Judged {
  review::PositionScore before, after;
  review::MoveVerdict verdict;
};

Judged Judge(const std::string& fen, const std::string& move) {
  std::string why;
  auto game = ReviewGame::FromText(fen, move, &why);
  EXPECT_TRUE(game) << why;
  Judged j;
  if (!game) return j;
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  EXPECT_TRUE(review::SetUpPosition(*engine, *game, 0));
  j.before = review::ScorePosition(*engine);
  EXPECT_EQ(engine->ToFEN(), game->Fen()) << "the search leaves the position as it found it";
  EXPECT_TRUE(review::SetUpPosition(*engine, *game, 1));
  j.after = review::ScorePosition(*engine);
  j.verdict = review::JudgeMove(j.before, j.after, game->moves[0]);
  return j;
}

class ReviewJudgement : public testing::Test {
 protected:
  void SetUp() override { xq::Chalgorithm::SetRandomSeed(7); }
};

// Two red chariots against a bare black king and one black chariot: b2b10 mates at once.
constexpr const char* kMateInOne = "4k4/R8/9/9/9/9/9/8r/1R7/3K5 w";
// Both palaces guarded; Red's chariot against Black's chariot and horse, the horse on c8 guards
// a7.
constexpr const char* kHorseGuards = "2bakab1r/9/2n6/4p4/9/9/4P4/9/9/R1BAKAB2 w";
// Black's two chariots aim at Red's back rank; only Red's chariot on i8 can still come to guard.
constexpr const char* kBackRank = "3k5/1r7/8R/9/9/9/9/9/r8/4K4 w";
// Both palaces guarded; Red's chariot takes Black's undefended chariot on a6.
constexpr const char* kFreeChariot = "2bakab2/9/9/4p4/r8/9/4P4/9/9/R1BAKAB2 w";

TEST_F(ReviewJudgement, KnownPositions) {
  struct Case {
    const char* what;
    const char* fen;
    const char* played;
    MoveMark mark;
    bool missedMate, allowedMate;
    const char* better;  // the arrow on the board; "" for no mark
    const char* reply;   // the punishing reply; "" when any or none
  };
  const Case cases[] = {
      {"the mate played", kMateInOne, "b2b10", MoveMark::None, false, false, "", ""},
      {"mate in one let go, chariot left hanging", kMateInOne, "b2b3", MoveMark::Blunder, true,
       false, "b2b10", "i3b3"},
      {"chariot left to the horse", kHorseGuards, "a1a7", MoveMark::Blunder, false, false, "",
       "c8a7"},
      {"mate in one let in", kBackRank, "i8h8", MoveMark::Blunder, false, true, "", "b9b1"},
      {"the free chariot taken", kFreeChariot, "a1a6", MoveMark::None, false, false, "", ""},
      {"the free chariot left", kFreeChariot, "e4e5", MoveMark::Blunder, false, false, "a1a6", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Judged j = Judge(c.fen, c.played);
    ASSERT_TRUE(j.before.scored && j.after.scored);
    EXPECT_EQ(j.verdict.mark, c.mark)
        << "loss " << j.verdict.loss << " before " << j.before.value << " after " << j.after.value;
    EXPECT_EQ(j.verdict.missedMate, c.missedMate);
    EXPECT_EQ(j.verdict.allowedMate, c.allowedMate);
    if (c.mark == MoveMark::None) {
      EXPECT_EQ(j.verdict.betterMove, 0);
      EXPECT_EQ(j.verdict.punishingReply, 0);
      continue;
    }
    // The better move is the engine's own and never the move played.
    EXPECT_EQ(j.verdict.betterMove, j.before.bestMove);
    EXPECT_NE(j.verdict.betterMove, TextToMove(c.played));
    if (*c.better) {
      EXPECT_EQ(MoveToText(j.verdict.betterMove), c.better);
    }
    EXPECT_EQ(j.verdict.punishingReply, j.after.bestMove);
    if (*c.reply) {
      EXPECT_EQ(MoveToText(j.verdict.punishingReply), c.reply);
    }
  }
}

TEST_F(ReviewJudgement, MateValuesAndForcedPositions) {
  // A mate in one is worth MATE_VALUE - 1 to the side that has it.
  EXPECT_EQ(Judge(kMateInOne, "b2b10").before.value, xq::MATE_VALUE - 1);
  // Mated: the game is over, nothing to search, lost.
  auto mated = ReviewGame::FromText(kMateInOne, "b2b10");
  ASSERT_TRUE(mated);
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  ASSERT_TRUE(review::SetUpPosition(*engine, *mated, 1));
  const review::PositionScore end = review::ScorePosition(*engine);
  EXPECT_TRUE(end.scored && end.over);
  EXPECT_EQ(end.value, -xq::MATE_VALUE);
  EXPECT_EQ(end.bestMove, 0);
  // One legal move (the king steps out of the chariot's check): scored through the position
  // after it, and that move is the best one.
  auto forced = ReviewGame::FromText(kMateInOne, "a9a10");
  ASSERT_TRUE(forced);
  ASSERT_TRUE(review::SetUpPosition(*engine, *forced, 1));
  const review::PositionScore one = review::ScorePosition(*engine);
  EXPECT_TRUE(one.scored);
  EXPECT_EQ(MoveToText(one.bestMove), "e10e9");
}

// A shipped master game: its 27th move 车二平五 mates in four. The review's verdict, from the
// second look where the first doubts, marks nothing: a move that forces mate is never a mistake,
// however the first look's horizon saw it.
TEST_F(ReviewJudgement, AShippedMatingMoveIsNotMarked) {
  std::ifstream in(std::string(XQ_ASSET_DIR) + "/datajson/chess_score.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(doc.is_object());
  std::optional<ReviewGame> game;
  for (const auto& record : doc["RECORDS"])
    if (record.value("id", 0) == 8)
      game = ReviewGame::FromIccs(record.value("qiju", ""), record.value("step", ""));
  ASSERT_TRUE(game);
  ASSERT_EQ(review::ChineseNames(*game).at(26), "车二平五");
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  auto score = [&](int ply, int depth) {
    EXPECT_TRUE(review::SetUpPosition(*engine, *game, ply));
    return review::ScorePosition(*engine, depth);
  };
  review::PositionScore before = score(26, review::kReviewDepth);
  review::PositionScore after = score(27, review::kReviewDepth);
  if (review::NeedsSecondLook(before, after, game->moves[26])) {
    before = score(26, review::kSecondLookDepth);
    after = score(27, review::kSecondLookDepth);
  }
  const review::MoveVerdict verdict = review::JudgeMove(before, after, game->moves[26]);
  EXPECT_EQ(verdict.mark, MoveMark::None) << "before " << before.value << " after " << after.value;
  EXPECT_GT(-after.value, xq::WIN_VALUE) << "the mate is seen";
}

namespace {
int64_t g_fakeNow = 0;
// A clock that runs ten seconds every time it is read: a search that watched it would stop at
// once.
int64_t RacingClock() {
  return g_fakeNow += 10'000;
}
}  // namespace

// The same position gets the same score and move whatever the random source and however slow
// the machine: a review's search watches neither.
TEST_F(ReviewJudgement, ScoresDoNotDependOnTheRandomSourceOrTheClock) {
  auto game = ReviewGame::FromText("", "h3e3 h10g8 h1g3 i10h10 i1h1 b10c8 b1c3");
  ASSERT_TRUE(game);
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  std::vector<std::pair<int, int>> seen;
  for (uint32_t seed : {1u, 99u, 12345u}) {
    xq::Chalgorithm::SetRandomSeed(seed);
    xq::Chalgorithm::SetTickCounter(seed == 12345u ? &RacingClock : nullptr);
    ASSERT_TRUE(review::SetUpPosition(*engine, *game, game->Plies()));
    const review::PositionScore score = review::ScorePosition(*engine, 7);
    seen.emplace_back(score.value, score.bestMove);
  }
  xq::Chalgorithm::SetTickCounter(nullptr);
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);
  // The game's own search keeps both: its bounds are back as they were.
  EXPECT_TRUE(xq::Chalgorithm::GetSearchBounds().clock);
  EXPECT_TRUE(xq::Chalgorithm::GetSearchBounds().rootNoise);
}

TEST(ReviewMarks, ThresholdsAndNames) {
  // Values for the mover before and (for the other side) after; played 1, best 2.
  struct Case {
    int before, after;
    MoveMark mark;
    const char* name;
  };
  const Case cases[] = {
      {30, -30, MoveMark::None, ""},
      {30, review::kInaccuracyLoss - 30 - 1, MoveMark::None, ""},
      {30, review::kInaccuracyLoss - 30, MoveMark::Inaccuracy, "缓着"},
      {30, review::kMistakeLoss - 30, MoveMark::Mistake, "失误"},
      {30, review::kBlunderLoss - 30, MoveMark::Blunder, "败着"},
      // Won either way: the cap keeps a big lead given back in part from being a blunder.
      {3000, -1500, MoveMark::None, ""},
      // A forced mate let go: always a blunder, even to a winning position.
      {xq::MATE_VALUE - 5, -900, MoveMark::Blunder, "漏杀"},
      // A slower mate is still a mate.
      {xq::MATE_VALUE - 3, -(xq::MATE_VALUE - 7), MoveMark::None, ""},
      // Mated by force after the move, from a position that was not lost.
      {-200, xq::MATE_VALUE - 2, MoveMark::Blunder, "送杀"},
      // Lost before and after: nothing more to lose, unless the mate comes markedly sooner.
      {-(xq::MATE_VALUE - 8), xq::MATE_VALUE - 7, MoveMark::None, ""},
      {-(xq::MATE_VALUE - 8), xq::MATE_VALUE - 4, MoveMark::None, ""},
      {-(xq::MATE_VALUE - 8), xq::MATE_VALUE - 2, MoveMark::Inaccuracy, "缓着"},
      // A move that keeps a forced mate is never a mistake, however much longer the mate is.
      {xq::MATE_VALUE - 3, -(xq::MATE_VALUE - 20), MoveMark::None, ""},
      // A loss by the perpetual rules is no mate (the table draws a perpetual): held like any
      // large value, so a big loss but never 送杀 or 漏杀, and no mate kept.
      {-200, xq::BAN_VALUE - 1, MoveMark::Blunder, "败着"},
      {xq::BAN_VALUE - 3, -50, MoveMark::Blunder, "败着"},
      {xq::BAN_VALUE - 3, -(xq::BAN_VALUE - 5), MoveMark::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
    review::PositionScore before{true, c.before, 2, false}, after{true, c.after, 3, false};
    const review::MoveVerdict v = review::JudgeMove(before, after, 1);
    EXPECT_EQ(v.mark, c.mark);
    EXPECT_EQ(review::MarkName(v), c.name);
    EXPECT_EQ(v.betterMove, c.mark == MoveMark::None ? 0 : 2);
    EXPECT_EQ(v.punishingReply, c.mark == MoveMark::None ? 0 : 3);
    // The engine's own move is never marked, whatever the values say.
    EXPECT_EQ(review::JudgeMove(before, after, 2).mark, MoveMark::None);
  }
  // Unscored positions give no verdict.
  EXPECT_EQ(review::JudgeMove({}, {true, 5000, 0, false}, 1).mark, MoveMark::None);
}

TEST(ReviewGames, ReadAndRefused) {
  // Move text and the records' ICCS groups give the same game.
  auto text = ReviewGame::FromText("", "h3e3 h10g8  b1c3");
  auto iccs = ReviewGame::FromIccs("", "h2e2h9g7b0c2");
  ASSERT_TRUE(text && iccs);
  EXPECT_EQ(text->moves, iccs->moves);
  EXPECT_EQ(text->MovesText(), "h3e3 h10g8 b1c3");
  EXPECT_EQ(review::ChineseNames(*text),
            (std::vector<std::string>{"炮二平五", "马8进7", "马八进七"}));
  EXPECT_EQ(review::SideToMoveAt(*text, 0), 0);
  EXPECT_EQ(review::SideToMoveAt(*text, 3), 1);
  EXPECT_EQ(review::SideToMoveAt(ReviewGame{"4k4/9/9/9/9/9/9/9/9/3K5 b", {}, ""}, 0), 1);
  // Refused, with the move named: malformed, illegal where it stands, an ICCS group cut short.
  struct Case {
    bool iccs;
    const char* moves;
    const char* why;
  };
  const Case cases[] = {
      {false, "h3e3 x9", "第2步 x9 不是着法"},   {false, "h3e3 h3e3", "第2步 h3e3 不合规则"},
      {false, "a1a5", "第1步 a1a5 不合规则"},    {true, "h2e2h9", "第2步 不完整"},
      {true, "h2e2z9g7", "第2步 z9g7 不是着法"},
  };
  for (const Case& c : cases) {
    std::string why;
    auto game =
        c.iccs ? ReviewGame::FromIccs("", c.moves, &why) : ReviewGame::FromText("", c.moves, &why);
    EXPECT_FALSE(game) << c.moves;
    EXPECT_EQ(why, c.why) << c.moves;
  }
}

// Every shipped record reads as a game, and its moves written as move
// text read back as the same moves.
TEST(ReviewGames, EveryShippedRecordRoundTrips) {
  for (const char* table : {"chess_score.json"}) {
    std::ifstream in(std::string(XQ_ASSET_DIR) + "/datajson/" + table);
    const nlohmann::json doc = nlohmann::json::parse(in);
    int records = 0;
    for (const auto& r : doc["RECORDS"]) {
      const std::string fen = r["qiju"].get<std::string>();
      std::string why;
      auto game = ReviewGame::FromIccs(fen, r["step"].get<std::string>(), &why);
      ASSERT_TRUE(game) << table << " " << r["id"] << ": " << why;
      auto back = ReviewGame::FromText(game->Fen(), game->MovesText(), &why);
      ASSERT_TRUE(back) << why;
      ASSERT_EQ(back->moves, game->moves) << r["id"];
      ASSERT_EQ(static_cast<int>(review::ChineseNames(*game).size()), game->Plies());
      ++records;
    }
    EXPECT_GT(records, 900) << table;
  }
}

// The runner on a real dispatch queue, drained as the frames would.
class ReviewRunnerTest : public testing::Test {
 protected:
  // A second look two plies deeper than the first shows what the runner does with it at a
  // fraction of the game's cost (these run under the sanitizers too).
  void SetUp() override {
    xq::Chalgorithm::SetRandomSeed(7);
    review::SetSecondLookDepth(review::kReviewDepth + 2);
  }
  void TearDown() override { review::SetSecondLookDepth(review::kSecondLookDepth); }
  // Drains until the runner stops or `limit` positions have come in.
  void Pump(review::ReviewRunner& runner, int limit = 1000) {
    int got = 0;
    runner.onScored = [&](int) { ++got; };
    while (runner.Running() && got < limit) {
      ASSERT_TRUE(queue.WaitForExpected());
      queue.Drain();
    }
  }
  plat::DispatchQueue queue;
};

TEST_F(ReviewRunnerTest, ScoresEveryPositionAndResumesAfterCancel) {
  // A short game with a blunder in it: Red leaves the chariot on a7 to the horse.
  auto game = ReviewGame::FromText(kHorseGuards, "e4e5 i10h10 a1a7 c8a7 e1e2");
  ASSERT_TRUE(game);
  review::ReviewRunner whole;
  whole.SetGame(*game);
  ASSERT_TRUE(whole.Start(queue));
  Pump(whole);
  ASSERT_TRUE(whole.Finished());
  EXPECT_FALSE(whole.Running());
  EXPECT_EQ(whole.Verdict(2).mark, MoveMark::Blunder);

  // Cancelled after two positions, then started again: it goes on from the third, and ends
  // with the same verdicts.
  review::ReviewRunner halves;
  halves.SetGame(*game);
  ASSERT_TRUE(halves.Start(queue));
  Pump(halves, 2);
  halves.Cancel();
  EXPECT_FALSE(halves.Running());
  EXPECT_EQ(halves.ScoredCount(), 2);
  EXPECT_EQ(halves.Verdict(2).mark, MoveMark::None) << "not scored yet";
  queue.Drain();  // a post of the cancelled run is dropped
  EXPECT_EQ(halves.ScoredCount(), 2);
  std::vector<int> order, again;
  halves.onScored = [&](int ply) {
    (std::find(order.begin(), order.end(), ply) == order.end() ? order : again).push_back(ply);
  };
  ASSERT_TRUE(halves.Start(queue));
  while (halves.Running()) {
    ASSERT_TRUE(queue.WaitForExpected());
    queue.Drain();
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5}));
  // The chariot left hanging is looked at again, deeper, from both of its positions, before
  // the runner goes on; a quiet move is not.
  EXPECT_EQ(std::vector<int>(again.begin(), again.begin() + 2), (std::vector<int>{2, 3}));
  EXPECT_TRUE(halves.LookedAgain(2) && halves.LookedAgain(3));
  EXPECT_FALSE(halves.LookedAgain(0));
  for (int i = 0; i < game->Plies(); ++i) {
    EXPECT_EQ(halves.Verdict(i).mark, whole.Verdict(i).mark) << i;
    EXPECT_EQ(halves.Verdict(i).betterMove, whole.Verdict(i).betterMove) << i;
  }
  EXPECT_FALSE(halves.Start(queue)) << "nothing left to score";
}

TEST_F(ReviewRunnerTest, CancelWhileSearchingAndDestroyWhileRunning) {
  auto game = ReviewGame::FromText("", "h3e3 h10g8 h1g3 i10h10 i1h1");
  ASSERT_TRUE(game);
  {
    // A stop the table's teardown left behind does not stop the review.
    xq::Chalgorithm::RequestStop();
    review::ReviewRunner runner;
    runner.SetGame(*game);
    ASSERT_TRUE(runner.Start(queue));
    Pump(runner);
    EXPECT_TRUE(runner.Finished());
  }
  {
    review::ReviewRunner runner;
    runner.SetGame(*game);
    ASSERT_TRUE(runner.Start(queue));
    runner.Cancel();  // the first search is stopped where it is
    EXPECT_EQ(runner.ScoredCount(), 0);
    ASSERT_TRUE(runner.Start(queue));
  }               // destroyed with a search running: stopped and joined
  queue.Drain();  // the post of the destroyed runner is dropped
  // The stop was for the review's search only: the next search runs in full.
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  engine->Startup();
  EXPECT_FALSE(xq::Chalgorithm::StopRequested());
  EXPECT_TRUE(review::ScorePosition(*engine, 3).scored);
}

}  // namespace
}  // namespace review_test
