// The shipped puzzle and record tables, read as the game reads them and checked on the game's
// engine: every puzzle a proven forced win for Red, every record legal move by move and named
// correctly.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/notation.h"
#include "engine/position.h"
#include "tests/content/puzzle_certificates.h"
#include "tools/content/checks.h"
#include "tools/content/prover.h"

namespace {

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  return nlohmann::json::parse(in);
}

const nlohmann::json& Puzzles() {
  static const nlohmann::json table =
      ReadJson(std::string(XQ_ASSET_DIR) + "/datajson/tablefen2.json").at("RECORDS");
  return table;
}

const nlohmann::json& Records() {
  static const nlohmann::json table =
      ReadJson(std::string(XQ_ASSET_DIR) + "/datajson/chess_score.json").at("RECORDS");
  return table;
}

using puzzle_certificates::Certificate;
using puzzle_certificates::Certificates;

// The move strip drops punctuation and then every character that is not an ASCII letter or
// digit, a character from U+4E00 to U+9FA5 or white space: a name must be made of the kept
// characters only (Black's file digits are ASCII for this reason).
bool SurvivesStripCleanUp(const std::string& name) {
  for (size_t i = 0; i < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= '1' && c <= '9') {
      ++i;
      continue;
    }
    if ((c & 0xF0) != 0xE0 || i + 2 >= name.size()) return false;
    char32_t cp = ((c & 0x0F) << 12) | ((name[i + 1] & 0x3F) << 6) | (name[i + 2] & 0x3F);
    if (cp < 0x4E00 || cp > 0x9FA5) return false;
    i += 3;
  }
  return !name.empty();
}

TEST(PuzzleTable, HoldsFiveHundredFiftyNumberedRows) {
  const nlohmann::json& rows = Puzzles();
  ASSERT_EQ(rows.size(), 550u);
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].at("_id").get<int>(), static_cast<int>(k) + 1);
    EXPECT_FALSE(rows[k].at("title").get<std::string>().empty()) << k;
  }
}

TEST(PuzzleTable, EveryStartLoadsWithRedToMoveAndBlackNotInCheck) {
  std::set<std::string> boards;
  for (const nlohmann::json& row : Puzzles()) {
    std::string fen = row.at("fen").get<std::string>();
    EXPECT_EQ(content::CheckPuzzleStart(fen), "") << row.at("_id") << " " << fen;
    EXPECT_TRUE(boards.insert(fen.substr(0, fen.find(' '))).second) << "twice: " << fen;
  }
}

// The recorded proofs are replayed on the engine against every Black reply it generates: this
// proves each of the 550 puzzles a forced win under the game's own rules, in the number of Red
// moves its row ships as "mate".
TEST(PuzzleTable, EveryPuzzleIsAForcedWinForRed) {
  std::map<int, Certificate> certs = Certificates();
  for (const nlohmann::json& row : Puzzles()) {
    int id = row.at("_id").get<int>();
    auto it = certs.find(id);
    ASSERT_NE(it, certs.end()) << "no proof for puzzle " << id;
    content::CertificateCheck check =
        content::CheckCertificate(row.at("fen").get<std::string>(), it->second.moves);
    EXPECT_EQ(check.error, "") << "puzzle " << id;
    EXPECT_EQ(check.mateMoves, it->second.mateMoves) << "puzzle " << id;
    EXPECT_EQ(row.at("mate").get<int>(), check.mateMoves) << "the row ships its proof's length";
    EXPECT_LE(check.mateMoves, content::kMaxMateMoves);
    EXPECT_GE(it->second.fewest, 1) << "puzzle " << id;
    EXPECT_LE(it->second.fewest, it->second.mateMoves) << "puzzle " << id;
  }
}

// The first pages teach and the last ones challenge: the rows rise with the length of the mate,
// and every puzzle has a title of its own.
TEST(PuzzleTable, RowsRiseWithTheMateLengthAndTitlesAreDistinct) {
  std::map<int, Certificate> certs = Certificates();
  std::set<std::string> titles;
  int previous = 0;
  for (const nlohmann::json& row : Puzzles()) {
    int id = row.at("_id").get<int>();
    EXPECT_GE(certs[id].mateMoves, previous) << "puzzle " << id;
    previous = certs[id].mateMoves;
    EXPECT_TRUE(titles.insert(row.at("title").get<std::string>()).second)
        << "puzzle " << id << " shares its title " << row.at("title");
  }
  EXPECT_EQ(certs[1].mateMoves, 1);
  EXPECT_GE(certs[550].mateMoves, 10);
}

// The proofs themselves are found again from scratch for a fixed sample, each by the prover that
// found it, so the certificates are not taken on trust from the converter; where the sample
// claims a short mate is the shortest, the claim is searched again too.
TEST(PuzzleTable, SampleIsProvenAgainFromScratch) {
  using Reach = content::MateProver::Reach;
  std::map<int, Certificate> certs = Certificates();
  content::MateProver quick(20);
  content::PnProver pn;
  int sampled = 0, shortestChecked = 0;
  for (const nlohmann::json& row : Puzzles()) {
    int id = row.at("_id").get<int>();
    if (id % 50 != 7) continue;
    std::string fen = row.at("fen").get<std::string>();
    content::Board b;
    ASSERT_TRUE(b.SetFen(fen)) << fen;
    content::ProofNode tree;
    int mate = 0, fewest = 0;
    const Certificate& c = certs[id];
    bool found = false;
    if (c.method == "deepening") {
      found = quick.Prove(b, content::ProverLimits{content::kMaxMateMoves, 6, 100000}, tree, mate);
    } else if (c.method == "proof-number") {
      found = pn.Prove(b, content::kMaxMateMoves, 12000000, tree);
    } else if (c.method == "full-width") {
      found =
          quick.ShortestMate(b, c.mateMoves, 20000000, tree, fewest, c.mateMoves) == Reach::Mate;
    }
    ASSERT_TRUE(found) << "puzzle " << id << " by " << c.method;
    content::CertificateCheck check =
        content::CheckCertificate(fen, content::WriteCertificate(tree));
    EXPECT_EQ(check.error, "") << "puzzle " << id;
    if (c.fewest == c.mateMoves && c.mateMoves <= 5) {
      EXPECT_EQ(quick.ShortestMate(b, c.mateMoves - 1, 20000000, tree, fewest), Reach::NoMate)
          << "puzzle " << id << " is said to have no mate shorter than " << c.mateMoves;
      ++shortestChecked;
    }
    ++sampled;
  }
  EXPECT_EQ(sampled, 11);
  EXPECT_GE(shortestChecked, 3);
}

TEST(RecordTable, SevenCategoriesOfFortyToTwoHundred) {
  const std::map<int, int> codes = {{1547, 0}, {1548, 0}, {1549, 0}, {1556, 0},
                                    {1581, 0}, {1610, 0}, {4330, 0}};
  std::map<int, int> counts = codes;
  std::set<int> ids;
  for (const nlohmann::json& row : Records()) {
    int cid = row.at("c_id").get<int>();
    ASSERT_TRUE(codes.count(cid)) << cid;
    ++counts[cid];
    EXPECT_TRUE(ids.insert(row.at("id").get<int>()).second) << "id twice: " << row.at("id");
    EXPECT_FALSE(row.at("name").get<std::string>().empty());
  }
  for (const auto& [cid, n] : counts) {
    EXPECT_GE(n, 40) << cid;
    EXPECT_LE(n, 200) << cid;
  }
}

// Replays every record as the game table does: the "qiju" position, then the four-character
// groups of "step" through LegalMove and MakeMove; each name in "notes" must read back as that
// move, and survive the clean-up the move strip applies.
TEST(RecordTable, EveryRecordReplaysAndItsNotesNameItsMoves) {
  xq::Chalgorithm& e = xq::Chalgorithm::Instance();
  for (const nlohmann::json& row : Records()) {
    int id = row.at("id").get<int>();
    std::string qiju = row.at("qiju").get<std::string>();
    std::string step = row.at("step").get<std::string>();
    std::string notes = row.at("notes").get<std::string>();
    ASSERT_EQ(step.size() % 4, 0u) << id;
    ASSERT_FALSE(notes.empty());
    // Each name ends with "]", and one more "]" closes the list: the move strip splits at "]"
    // and leaves out the last two pieces, so every move is shown.
    ASSERT_GE(notes.size(), 2u) << id;
    ASSERT_EQ(notes.substr(notes.size() - 2), "]]") << id;
    std::vector<std::string> names;
    std::string name;
    for (char c : notes.substr(0, notes.size() - 1)) {
      if (c == ']') {
        names.push_back(name);
        name.clear();
      } else {
        name += c;
      }
    }
    ASSERT_EQ(names.size(), step.size() / 4) << id;

    e.InitShareArithmetic();
    e.Startup();
    e.FromFEN(qiju);
    std::string loaded = e.ToFEN();
    ASSERT_EQ(loaded.substr(0, loaded.find(' ')), qiju.substr(0, qiju.find(' '))) << id;
    uint8_t squares[256];
    for (size_t i = 0; i < names.size(); ++i) {
      // The game maps a group to points as x = letter - 94, y = 60 - digit.
      const char* g = step.c_str() + 4 * i;
      int src = (g[0] - 94) + 16 * (60 - g[1]), dst = (g[2] - 94) + 16 * (60 - g[3]);
      int mv = src + 256 * dst;
      ASSERT_EQ(mv, xq::notation::IccsToMove(step.substr(4 * i, 4)));
      for (int sq = 0; sq < 256; ++sq) squares[sq] = static_cast<uint8_t>(e.getucpcSquares(sq));
      EXPECT_EQ(xq::notation::ChineseToMove(squares, e.getsdPlayer(), names[i]), mv)
          << "record " << id << " move " << i + 1 << " " << names[i];
      EXPECT_TRUE(SurvivesStripCleanUp(names[i])) << "record " << id << " " << names[i];
      ASSERT_TRUE(e.LegalMove(mv)) << "record " << id << " move " << i + 1;
      ASSERT_TRUE(e.MakeMove(mv)) << "record " << id << " move " << i + 1;
      if (e.Captured()) e.SetIrrev();
    }
  }
}

// The content rules over the whole record table: each game once, none giving a puzzle's answer
// away, and titles a player can tell apart within a category, free of the sources' damage.
TEST(RecordTable, EachGameOnceAndNoneFromAPuzzleBoard) {
  std::set<std::string> puzzleBoards;
  for (const nlohmann::json& row : Puzzles()) {
    std::string fen = row.at("fen").get<std::string>();
    puzzleBoards.insert(fen.substr(0, fen.find(' ')));
  }
  std::map<std::string, int> games;  // start position and moves → the first record's id
  for (const nlohmann::json& row : Records()) {
    int id = row.at("id").get<int>();
    std::string qiju = row.at("qiju").get<std::string>();
    EXPECT_FALSE(puzzleBoards.count(qiju.substr(0, qiju.find(' '))))
        << "record " << id << " starts from a puzzle's board";
    auto [it, fresh] = games.emplace(qiju + "|" + row.at("step").get<std::string>(), id);
    EXPECT_TRUE(fresh) << "record " << id << " repeats record " << it->second;
  }
}

TEST(RecordTable, TitlesAreDistinctInTheirCategoryAndUndamaged) {
  std::map<std::pair<int, std::string>, int> titles;
  for (const nlohmann::json& row : Records()) {
    int id = row.at("id").get<int>();
    std::string name = row.at("name").get<std::string>();
    auto [it, fresh] = titles.emplace(std::make_pair(row.at("c_id").get<int>(), name), id);
    EXPECT_TRUE(fresh) << "records " << it->second << " and " << id << " are both " << name;
    std::u32string text;
    for (size_t i = 0; i < name.size();) {
      unsigned char c = static_cast<unsigned char>(name[i]);
      size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
      for (size_t k = 1; k < len && i + k < name.size(); ++k) cp = (cp << 6) | (name[i + k] & 0x3F);
      text += cp;
      i += len;
    }
    for (char32_t cp : text) {
      EXPECT_FALSE(cp >= 0xE000 && cp <= 0xF8FF) << "private-use character in " << id;
      EXPECT_FALSE(cp == U'囗' || cp == U'？') << "placeholder in " << id << " " << name;
      EXPECT_FALSE(cp >= U'０' && cp <= U'９') << "full-width digit in " << id << " " << name;
    }
  }
}

}  // namespace
