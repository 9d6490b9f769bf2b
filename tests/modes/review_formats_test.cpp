// Games as exchange text: WXF names on positions that need each of its forms, every shipped
// record written in each format and read back, the record table's own move names read as a
// pasted list, and malformed or illegal input refused with its place named.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/notation.h"
#include "modes/review_formats.h"

namespace review_formats_test {
namespace {

using review::ParseGame;
using review::ReviewGame;

std::string Wxf(const std::string& fen, const std::string& move) {
  xq::Chalgorithm engine;
  engine.initZobrist();
  engine.Startup();
  engine.FromFEN(fen);
  return review::MoveToWxf(engine.ucpcSquares, xq::notation::TextToMove(move));
}

TEST(ReviewFormats, WxfNames) {
  constexpr const char* kOpening = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
  struct Case {
    const char* fen;
    const char* move;
    const char* wxf;
  };
  const Case cases[] = {
      {kOpening, "h3e3", "C2.5"},
      {kOpening, "h10g8", "H8+7"},
      {kOpening, "a1a2", "R9+1"},
      {kOpening, "c1e3", "E7+5"},
      {kOpening, "f10e9", "A6+5"},
      {kOpening, "e1e2", "K5+1"},
      {kOpening, "g4g5", "P3+1"},
      // Two red chariots on file e: front and rear; a black cannon going back.
      {"4k4/9/9/9/4R4/9/9/4R4/9/3K5 w", "e6d6", "R+.6"},
      {"4k4/9/9/9/4R4/9/9/4R4/9/3K5 w", "e3e2", "R--1"},
      {"3k5/9/4c4/9/9/9/4c4/9/9/4K4 b", "e4e6", "C+-2"},
      // Three red pawns on file c (Red's 7th): front, middle by its file, rear.
      {"4k4/9/2P6/2P6/9/2P6/9/9/9/3K5 w", "c8b8", "P+.8"},
      {"4k4/9/2P6/2P6/9/2P6/9/9/9/3K5 w", "c7d7", "P7.6"},
      {"4k4/9/2P6/2P6/9/2P6/9/9/9/3K5 w", "c5c6", "P-+1"},
      // Pawns piled on two files: the file first.
      {"4k4/9/9/2P3P2/2P3P2/9/9/9/9/3K5 w", "c7b7", "7+.8"},
      {"4k4/9/9/2P3P2/2P3P2/9/9/9/9/3K5 w", "g6h6", "3-.2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Wxf(c.fen, c.move), c.wxf) << c.fen << " " << c.move;
}

// Every shipped record, written in each format and read back, gives the same moves; and the
// record's own move names, read as a pasted Chinese list, give them too.
TEST(ReviewFormats, EveryShippedRecordRoundTrips) {
  std::ifstream in(std::string(XQ_ASSET_DIR) + "/datajson/chess_score.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  int records = 0, namedAlike = 0;
  for (const auto& r : doc["RECORDS"]) {
    auto game = ReviewGame::FromIccs(r["qiju"].get<std::string>(), r["step"].get<std::string>());
    ASSERT_TRUE(game) << r["id"];
    review::GameHeader header{"名局", "1959.01.01", "李义庭", "王嘉良", 1};
    const std::string texts[3] = {review::ToIccsText(*game), review::ToWxfText(*game),
                                  review::ToPgn(*game, header)};
    for (const std::string& text : texts) {
      std::string why;
      auto back = ParseGame(text, &why);
      ASSERT_TRUE(back) << r["id"] << ": " << why << "\n" << text;
      ASSERT_EQ(back->game.moves, game->moves) << r["id"] << "\n" << text;
      ASSERT_EQ(back->game.Fen(), game->Fen());
    }
    auto pgn = ParseGame(texts[2]);
    EXPECT_EQ(pgn->header.red, "李义庭");
    EXPECT_EQ(pgn->header.result, 1);
    auto named = ParseGame(game->Fen() + "\n" + r["notes"].get<std::string>());
    namedAlike += named && named->game.moves == game->moves;
    ++records;
  }
  EXPECT_GT(records, 900);
  EXPECT_EQ(namedAlike, records) << "records whose own move names read as their moves";
}

TEST(ReviewFormats, PgnCarriesTheReviewsValues) {
  auto game = ReviewGame::FromText("", "h3e3 h10g8 h1g3");
  ASSERT_TRUE(game);
  const std::vector<int> values = {12, -5, 230};
  const std::vector<std::string> marks = {"", "缓着", ""};
  const std::string pgn =
      review::ToPgn(*game, {"人机对战", "2027.01.02", "玩家", "电脑", 0}, &values, &marks);
  EXPECT_NE(pgn.find("[FEN \"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 "
                     "1\"]"),
            std::string::npos)
      << pgn;
  EXPECT_NE(pgn.find("1. h2e2 {+12} h9g7 {-5 缓着} 2. h0g2 {+230} *"), std::string::npos) << pgn;
  auto back = ParseGame(pgn);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->game.moves, game->moves);
}

TEST(ReviewFormats, RefusedWithThePlaceNamed) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"h2e2 h9g7\nh0g2 x9y9", "第2行 第4步 x9y9 看不懂"},
      {"h2e2 h2e2", "第1行 第2步 h2e2 不合规则"},
      {"C2.5 H8+7 C5+9", "第1行 第3步 C5+9 不合规则"},
      {"炮二平五\n马8进7\n炮五进五进", "第3行 第3步 炮五进五进 不合规则"},
      {"1. C2.5 H8+7\n2. H2+3 H8+7", "第2行 第4步 H8+7 不合规则"},
      {"[Event \"x\"]\n[FEN \"9/9/9/9/9/9/9/9/9/9 w\"]\n\nh2e2", "第2行 局面不对"},
      {"4k4/9/9/9/9/9/9/9/9/9 w\nh2e2", "第1行 局面不对"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ParseGame(c.text, &why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
  // Read in every notation, mixed: numbers, results and comments are left out.
  auto mixed = ParseGame("1. h2e2 {好} H8+7 2. 马二进三 ; 注\n*");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->game.MovesText(), "h3e3 h10g8 h1g3");
}

}  // namespace
}  // namespace review_formats_test
