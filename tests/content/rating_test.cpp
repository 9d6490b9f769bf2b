// The puzzles' stars: the figures they come from on small positions whose answers are known,
// the formula's cuts, the rank correlation, and the shipped table against its certificates.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/content/puzzle_certificates.h"
#include "tools/content/checks.h"
#include "tools/content/rating.h"

namespace {

// Puzzle 1 of the table: the rook from i5 to f5 mates at once (and so does the other rook).
const std::string kMateInOne = "5kb2/4P4/4P4/9/8R/8R/7CC/9/2pr1p2c/4K4 w";

TEST(PuzzleRating, ReadsTheCertificateBackAndWalksTheLongestDefence) {
  content::ProofNode tree;
  ASSERT_TRUE(content::ReadCertificate(kMateInOne, "i5f5", tree));
  EXPECT_TRUE(tree.replies.empty());
  // A move that is not legal there, and one move too many, do not fit.
  EXPECT_FALSE(content::ReadCertificate(kMateInOne, "a0a1", tree));
  EXPECT_FALSE(content::ReadCertificate(kMateInOne, "i5i6", tree));  // no mate, no answers
  EXPECT_FALSE(content::ReadCertificate(kMateInOne, "i5f5i4f4", tree));

  // Puzzle 4 (mate in 3): the certificate answers every reply; the main line takes the reply
  // whose answer is longest, down to the mate.
  const std::string fen = "4k4/3P2P2/b2N2R2/7r1/2b6/9/9/3n5/4p3r/2R2K3 w";
  ASSERT_TRUE(content::ReadCertificate(fen, "g7e7d8e8d7b8c0c8", tree));
  const std::vector<const content::ProofNode*> line = content::MainLine(tree);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(content::TreeDepth(*line[0]), 3);
  EXPECT_EQ(content::TreeDepth(*line[1]), 2);
  EXPECT_TRUE(line[2]->replies.empty());
}

TEST(PuzzleRating, CountsOnlyMovesAndTheWidthOfTheDefence) {
  content::MateProver prover(16);
  content::PuzzleRating r;
  // Puzzle 2: the rook's check from c0 to c9, one reply, the horse mates; neither Red move has a
  // twin that wins as fast.
  ASSERT_TRUE(content::RatePuzzle("5kc1c/1C2P4/b4N3/4P4/9/9/9/9/4p3r/2RK5 w", "c0c9f7h8", 200000,
                                  prover, r));
  EXPECT_EQ(r.mateMoves, 2);
  EXPECT_EQ(r.mainLineMoves, 2);
  EXPECT_EQ(r.onlyMoves, 2);
  EXPECT_EQ(r.unsettled, 0);
  EXPECT_EQ(r.blackReplies, 1);
  EXPECT_EQ(r.stars, 1);

  // Puzzle 1: either rook mates from the i-file, so the mate is no only move.
  ASSERT_TRUE(content::RatePuzzle(kMateInOne, "i5f5", 200000, prover, r));
  EXPECT_EQ(r.mateMoves, 1);
  EXPECT_EQ(r.onlyMoves, 0);
  EXPECT_EQ(r.blackReplies, 0);
  // A certificate that does not fit its position is no rating.
  EXPECT_FALSE(content::RatePuzzle(kMateInOne, "i5i6", 200000, prover, r));
}

// Several threads, each with its own prover, rate as one does alone; a certificate that does not
// fit gets no stars.
TEST(PuzzleRating, RatingOnThreadsMatchesRatingAlone) {
  const std::vector<content::RatedPuzzle> puzzles = {
      {kMateInOne, "i5f5"},
      {"5kc1c/1C2P4/b4N3/4P4/9/9/9/9/4p3r/2RK5 w", "c0c9f7h8"},
      {"4k4/3P2P2/b2N2R2/7r1/2b6/9/9/3n5/4p3r/2R2K3 w", "g7e7d8e8d7b8c0c8"},
      {kMateInOne, "i5i6"},
  };
  const std::vector<content::PuzzleRating> together = content::RateAll(puzzles, 200000, 3);
  ASSERT_EQ(together.size(), puzzles.size());
  content::MateProver prover(18);
  for (size_t k = 0; k + 1 < puzzles.size(); ++k) {
    content::PuzzleRating alone;
    ASSERT_TRUE(content::RatePuzzle(puzzles[k].fen, puzzles[k].certificate, 200000, prover, alone));
    EXPECT_EQ(together[k].stars, alone.stars) << k;
    EXPECT_EQ(together[k].onlyMoves, alone.onlyMoves) << k;
    EXPECT_EQ(together[k].blackReplies, alone.blackReplies) << k;
  }
  EXPECT_EQ(together.back().stars, 0);
}

TEST(PuzzleRating, StarsRiseWithTheScoreAtFixedCuts) {
  struct Case {
    int mate, only, replies, stars;
  } cases[] = {
      {1, 1, 0, 1}, {5, 5, 0, 1},    {5, 5, 2, 2},  {7, 7, 1, 3},
      {9, 9, 1, 4}, {11, 11, 64, 5}, {12, 0, 1, 2}, {30, 30, 1000, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(content::StarsFor(c.mate, c.only, c.replies), c.stars)
        << c.mate << " " << c.only << " " << c.replies;
  }
  // No replies count as one: the log of the width never goes below zero.
  EXPECT_DOUBLE_EQ(content::DifficultyScore(3, 2, 0), 5.0);
  EXPECT_DOUBLE_EQ(content::DifficultyScore(3, 2, 16), 7.0);
}

TEST(PuzzleRating, SpearmanTakesTiesAtTheirMeanRank) {
  EXPECT_DOUBLE_EQ(content::Spearman({1, 2, 3, 4}, {10, 20, 30, 40}), 1.0);
  EXPECT_DOUBLE_EQ(content::Spearman({1, 2, 3, 4}, {4, 3, 2, 1}), -1.0);
  EXPECT_DOUBLE_EQ(content::Spearman({1, 1, 1}, {1, 2, 3}), 0.0);
  // Ranks 1.5 1.5 3 4 against 1 2 3 4.
  EXPECT_NEAR(content::Spearman({5, 5, 6, 7}, {1, 2, 3, 4}), 0.9486833, 1e-6);
}

// The table ships the stars its certificates give: every row has one to five, and the first
// rows, rated again here, agree. The stars rise with the rows.
TEST(PuzzleRating, ShippedStarsComeFromTheCertificates) {
  std::ifstream in(std::string(XQ_ASSET_DIR) + "/datajson/tablefen2.json");
  const nlohmann::json rows = nlohmann::json::parse(in).at("RECORDS");
  std::map<int, puzzle_certificates::Certificate> certs = puzzle_certificates::Certificates();
  std::vector<double> stars, index;
  content::MateProver prover(18);
  for (const nlohmann::json& row : rows) {
    const int id = row.at("_id").get<int>();
    ASSERT_TRUE(row.contains("stars")) << id;
    const int s = row.at("stars").get<int>();
    EXPECT_GE(s, 1) << id;
    EXPECT_LE(s, 5) << id;
    stars.push_back(s);
    index.push_back(id);
    if (id > 40) continue;
    content::PuzzleRating r;
    ASSERT_TRUE(
        content::RatePuzzle(row.at("fen").get<std::string>(), certs[id].moves, 200000, prover, r))
        << id;
    EXPECT_EQ(r.stars, s) << "puzzle " << id;
  }
  EXPECT_GT(content::Spearman(stars, index), 0.9);
}

}  // namespace
