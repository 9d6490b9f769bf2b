// The converter's own parts: source readers, the two provers, and the engine-side checks that
// decide whether a proof or a record is accepted.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/content/checks.h"
#include "tools/content/prover.h"
#include "tools/content/sources.h"

namespace {

using content::CheckCertificate;

// Two chariots on an empty board: 1. a1a8 shuts rank 8 (the Red king on file d keeps Black's
// king off d9), 2. a0a9 mates. There is no mate in one.
constexpr const char* kLadder = "4k4/9/9/9/9/9/9/9/R8/R2K5 w";
// An advisor has no way to mate.
constexpr const char* kNoWin = "4k4/9/9/9/9/9/9/9/4A4/3K5 w";

std::string LadderCertificate() {
  content::Board b;
  EXPECT_TRUE(b.SetFen(kLadder));
  content::MateProver quick(16);
  content::ProofNode tree;
  int mate = 0;
  EXPECT_TRUE(quick.Prove(b, content::ProverLimits{}, tree, mate));
  return content::WriteCertificate(tree);
}

TEST(Provers, FindTheShortestMateAndRefuseAPositionWithoutOne) {
  content::Board b;
  ASSERT_TRUE(b.SetFen(kLadder));
  content::MateProver quick(16);
  content::ProofNode tree;
  int mate = 0;
  ASSERT_TRUE(quick.Prove(b, content::ProverLimits{}, tree, mate));
  EXPECT_EQ(mate, 2);
  EXPECT_EQ(content::TreeDepth(tree), 2);
  EXPECT_EQ(CheckCertificate(kLadder, content::WriteCertificate(tree)).error, "");

  ASSERT_TRUE(b.SetFen(kNoWin));
  EXPECT_FALSE(quick.Prove(b, content::ProverLimits{5, 3, 200000}, tree, mate));
  content::PnProver pn;
  EXPECT_FALSE(pn.Prove(b, 6, 200000, tree));
  EXPECT_EQ(b.Fen(), kNoWin);  // the provers leave the board as they found it
}

// A puzzle whose quickest win starts with quiet moves: the deepening prover, which tries quiet
// moves only when they threaten mate at once, finds a longer mate; the full-width search finds
// the mate in six and shows that none is shorter.
constexpr const char* kQuietStart = "2bnk4/2NPa4/9/9/6b2/1C3pN2/9/9/3p1p3/4K4 w";

TEST(Provers, TheFullWidthSearchFindsTheShortestMateAndShowsNoneShorter) {
  using Reach = content::MateProver::Reach;
  content::Board b;
  ASSERT_TRUE(b.SetFen(kQuietStart));
  content::MateProver prover(18);
  content::ProofNode tree;
  int mate = 0, fewest = 0;
  ASSERT_TRUE(
      prover.Prove(b, content::ProverLimits{content::kMaxMateMoves, 6, 100000}, tree, mate));
  EXPECT_GT(mate, 6);

  ASSERT_EQ(prover.ShortestMate(b, 30, 10000000, tree, fewest), Reach::Mate);
  EXPECT_EQ(fewest, 6);
  content::CertificateCheck check = CheckCertificate(kQuietStart, content::WriteCertificate(tree));
  EXPECT_EQ(check.error, "");
  EXPECT_EQ(check.mateMoves, 6);
  EXPECT_EQ(prover.ShortestMate(b, 5, 10000000, tree, fewest), Reach::NoMate);
  EXPECT_EQ(fewest, 6);
  // Out of nodes, it says how far it got and claims nothing more.
  EXPECT_EQ(prover.ShortestMate(b, 30, 500, tree, fewest), Reach::OutOfBudget);
  EXPECT_LT(fewest, 6);
  EXPECT_EQ(b.Fen(), kQuietStart);

  ASSERT_TRUE(b.SetFen(kNoWin));
  EXPECT_EQ(prover.ShortestMate(b, 4, 10000000, tree, fewest), Reach::NoMate);
  EXPECT_EQ(fewest, 5);
}

TEST(Certificates, AcceptAProofAndRejectEveryMutilation) {
  std::string good = LadderCertificate();
  // a1a8, then one answer to Black's only reply e9f9 (the replies themselves are implied).
  EXPECT_EQ(good.substr(0, 4), "a1a8");
  EXPECT_EQ(good.size(), 8u);
  content::CertificateCheck ok = CheckCertificate(kLadder, good);
  EXPECT_EQ(ok.error, "");
  EXPECT_EQ(ok.mateMoves, 2);

  EXPECT_NE(CheckCertificate(kLadder, good.substr(0, good.size() - 4)).error,
            "");                                                             // answer missing
  EXPECT_NE(CheckCertificate(kLadder, good + good.substr(0, 4)).error, "");  // left over
  EXPECT_NE(CheckCertificate(kLadder, "a1a9a0a9").error, "");  // check, but the king escapes
  EXPECT_NE(CheckCertificate(kLadder, "b1b2" + good.substr(4)).error, "");  // no piece there
  EXPECT_NE(CheckCertificate(kLadder, "").error, "");
  // The same moves do not win from another position.
  EXPECT_NE(CheckCertificate(kNoWin, good).error, "");
}

TEST(Certificates, RefuseALineLongerThanTheGameAllows) {
  // Mate in two proven with room to spare passes; with no room for a second move it cannot.
  content::Board b;
  ASSERT_TRUE(b.SetFen(kLadder));
  content::PnProver pn;
  content::ProofNode tree;
  EXPECT_FALSE(pn.Prove(b, 1, 100000, tree));
  EXPECT_TRUE(pn.Prove(b, 2, 100000, tree));
}

TEST(PuzzleStart, RefusesPositionsTheGameCannotPlay) {
  struct Case {
    const char* fen;
    const char* error;
  };
  const Case kCases[] = {
      {kLadder, ""},
      {"4k4/9/9/9/9/9/9/9/R8/R2K5 b", "Black to move"},
      {"3k5/9/9/9/9/9/9/9/9/3K5 w", "the kings face each other"},
      {"4k4/4R4/9/9/9/9/9/9/9/3K5 w", "Black is in check with Red to move"},
      {"9/9/9/9/9/9/9/9/R8/R2K5 w", "Black has no king"},
      // The engine would place two horses of a side and lose the third on loading.
      {"4k4/9/9/9/9/9/9/NNN6/9/3K5 w", "too many pieces of kind 'N'"},
      // The engine would take these as they stand.
      {"4k4/9/9/9/9/4B4/9/9/R8/R2K5 w", "piece 'B' cannot stand on e5"},
      {"4k4/9/9/9/9/9/9/9/R8/R2K2A2 w", "piece 'A' cannot stand on g1"},
  };
  for (const Case& c : kCases) EXPECT_EQ(content::CheckPuzzleStart(c.fen), c.error) << c.fen;
}

TEST(RecordReplay, NamesTheMovesAndStopsAtTheFirstIllegalOne) {
  const std::string start = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
  std::vector<std::string> names;
  EXPECT_EQ(content::ReplayRecord(start, {"h2e2", "h9g7", "h0g2", "i9h9"}, names), "");
  EXPECT_EQ(names, (std::vector<std::string>{"炮二平五", "马8进7", "马二进三", "车9平8"}));
  EXPECT_EQ(content::ReplayRecord(start, {"h2e2", "h9g7", "e2e9"}, names),
            "move 3 e2e9 is illegal");
  // Black to move first, as some endgame records start.
  EXPECT_EQ(content::ReplayRecord("4k4/9/9/9/9/9/9/9/9/3K5 b", {"e9e8"}, names), "");
  EXPECT_EQ(names, std::vector<std::string>{"将5进1"});
  // A start that is no position is refused before any move.
  EXPECT_EQ(content::ReplayRecord("4k4/9/9/9/9/9/9/9/9/3KA4 w", {"d1d2"}, names),
            "start position: piece 'A' cannot stand on e1");
  EXPECT_TRUE(names.empty());
}

TEST(Sources, ReportsUnreadableLinesWithTheirNumbersAndSkipsThem) {
  std::string path = ::testing::TempDir() + "/book.eglib";
  {
    std::ofstream out(path);
    out << "第012局 渴骥饮泉|" << kLadder << "|a1a8,e9f9,a0a9\n"
        << "第012局 渴骥饮泉|" << kLadder << "|a1a9\n"  // a variation of the same puzzle
        << "断线|4k4/9/9 w|a1a8\n"
        << "no fields here\n"
        << "坏着|" << kLadder << "|a1a8,zz\n"
        << "\n"
        << "无号|" << kNoWin << "|e3e4\n";
  }
  content::Problems problems;
  std::vector<content::PuzzleSource> got = content::ReadEglib(path, "书", problems);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].number, 12);
  EXPECT_EQ(got[0].title, "渴骥饮泉");
  EXPECT_EQ(got[0].solution, (std::vector<std::string>{"a1a8", "e9f9", "a0a9"}));
  EXPECT_EQ(got[1].title, "无号");
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].rfind(path + ":3: ", 0), 0u) << problems[0];
  EXPECT_EQ(problems[1].rfind(path + ":4: ", 0), 0u) << problems[1];
  EXPECT_EQ(problems[2].rfind(path + ":5: ", 0), 0u) << problems[2];
  std::remove(path.c_str());

  content::ReadEglib(path, "书", problems);
  EXPECT_EQ(problems.back(), path + ": cannot open");
}

TEST(Sources, SplitsNumberedTitles) {
  std::string title;
  EXPECT_EQ(content::SplitNumberedTitle("第315局 渴骥饮泉", title), 315);
  EXPECT_EQ(title, "渴骥饮泉");
  EXPECT_EQ(content::SplitNumberedTitle("笃信谨守", title), 0);
  EXPECT_EQ(title, "笃信谨守");
  EXPECT_EQ(content::SplitNumberedTitle("第局", title), 0);
  EXPECT_EQ(title, "第局");
}

}  // namespace
