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
    review::GameTags header{"名局", "1959.01.01", "李义庭", "王嘉良", 1};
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
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"h2e2 h9g7\nh0g2 x9y9", "第2行 第4步 x9y9 看不懂"},
      {"h2e2 h2e2", "第1行 第2步 h2e2 不合规则"},
      {"C2.5 H8+7 C5+9", "第1行 第3步 C5+9 不合规则"},
      {"炮二平五\n马8进7\n炮五进五进", "第3行 第3步 炮五进五进 不合规则"},
      {"1. C2.5 H8+7\n2. H2+3 H8+7", "第2行 第4步 H8+7 不合规则"},
      {"[Event \"x\"]\n[FEN \"9/9/9/9/9/9/9/9/9/9 w\"]\n\nh2e2", "第2行 局面不对：缺少将帅"},
      {"4k4/9/9/9/9/9/9/9/9/9 w\nh2e2", "第1行 局面不对：缺少将帅"},
      // Positions that cannot stand on a board, by the engine's one check.
      {"3k5/9/9/9/9/9/9/9/9/3KK4 w\nd0d1", "第1行 局面不对：棋子多于一副棋"},  // three kings
      {"[FEN \"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1CC4C1/9/RNBAKABNR w - - 0 1\"]\nh2e2",
       "第1行 局面不对：棋子多于一副棋"},
      {"3k5/9/9/9/9/9/9/9/9/3K5 w\nd0e0", "第1行 局面不对：将帅照面"},
      {"4k4/9/9/9/9/9/9/9/4R4/3K5 w\nd0d1", "第1行 局面不对：不该走棋的一方正被将军"},
      {"4k4/9/9/9/9/9/9/9/9/K8 w\na0a1", "第1行 局面不对：有棋子在它到不了的位置"},
      {"4k4/9/9/9/9/9/9/9/9/3K5 x\nd0d1", "第1行 局面不对：写法不对"},
      // No moves at all.
      {"", "没有着法"},
      {"\n \n", "没有着法"},
      {"[Event \"x\"]\n[Result \"1-0\"]\n", "没有着法"},
      {"4k4/9/9/9/9/9/9/9/9/3K5 w\n1-0", "没有着法"},
      // A move after mate: the chariot on b10 mates.
      {"4k4/R8/9/9/9/9/9/9/9/1R1K5 w\nb0b9\ne9e8", "第3行 第2步 e9e8 已经将死，不能再走"},
      // Bytes that are no text in UTF-8 or GBK, and a NUL.
      {"h2e2 \xFF\xFF", "文字编码看不懂"},
      {std::string("h2e2\0h9g7", 9), "文字编码看不懂"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ParseGame(c.text, &why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
  // The longest game the engine's history holds is read; one move more is named as too long
  // (it used to be reported as an illegal move).
  std::string shuffle;
  for (int i = 0; i < review::kMaxGameMoves / 4 + 1; ++i) shuffle += "b0c2 b9c7 c2b0 c7b9 ";
  std::string why;
  ASSERT_EQ(review::kMaxGameMoves, 1023);
  auto longest = ParseGame(shuffle.substr(0, 5 * 1023), &why);
  ASSERT_TRUE(longest) << why;
  EXPECT_EQ(longest->game.Plies(), 1023);
  EXPECT_FALSE(ParseGame(shuffle, &why));
  EXPECT_EQ(why, "第1行 第1024步 c7b9 超过1023步，装不下");
  // Read in every notation, mixed: numbers, results and comments are left out.
  auto mixed = ParseGame("1. h2e2 {好} H8+7 2. 马二进三 ; 注\n*");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->game.MovesText(), "h3e3 h10g8 h1g3");
}

// Game files as players have them: each small file gives its first game's moves, and says how
// many more games it holds.
TEST(ReviewFormats, FilesAsPlayersHaveThem) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* moves;
    int moreGames;
  };
  const char* const kThree = "h3e3 h10g8 h1g3";
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBFh2e2 h9g7\nh0g2", kThree, 0},
      {"UTF-16 with its mark",
       std::string("\xFF\xFEh\0"
                   "2\0e\0"
                   "2\0 \0h\0"
                   "9\0g\0"
                   "7\0",
                   20),
       "h3e3 h10g8", 0},
      {"GBK, as Chinese programs save",
       "[Red \"\xBA\xFA\xC8\xD9\xBB\xAA\"]\n1. \xC5\xDA\xB6\xFE\xC6\xBD\xCE\xE5 "
       "\xC2\xED\xA3\xB8\xBD\xF8\xA3\xB7\n2. \xC2\xED\xB6\xFE\xBD\xF8\xC8\xFD",
       kThree, 0},
      {"NAGs", "1. h2e2 $1 h9g7 $14\n2. h0g2$2 *", kThree, 0},
      {"move marks", "1. h2e2! h9g7?\n2. h0g2!? *", kThree, 0},
      {"more move marks", "1. h2e2!! h9g7?? 2. h0g2?!", kThree, 0},
      {"variations, nested, with comments in them",
       "1. h2e2 (1. b2e2 {a comment (not a variation} (1. c3c4 c6c5)) h9g7\n"
       "(1... b9c7 2. h0g2 {)} (2. b0c2))\n2. h0g2 ; (a comment\n*",
       kThree, 0},
      {"numbers glued to the moves", "1.h2e2 1...h9g7 2.h0g2", kThree, 0},
      {"glued to Chinese names", "1.炮二平五 马8进7 2.马二进三", kThree, 0},
      {"glued to WXF", "1.C2.5 H8+7 2.H2+3", kThree, 0},
      {"Chinese numbering", "1、炮二平五 马8进7\n2、马二进三", kThree, 0},
      {"full-width numbering", "１．炮二平五　马８进７\n２．马二进三", kThree, 0},
      {"line ends of Windows", "[Event \"x\"]\r\n\r\n1. h2e2 h9g7\r\n2. h0g2 *\r\n", kThree, 0},
      {"two games with tags",
       "[Event \"a\"]\n1. h2e2 h9g7 2. h0g2 1-0\n\n[Event \"b\"]\n1. b2e2 *\n", kThree, 1},
      {"three games after their results", "1. h2e2 h9g7 2. h0g2 1-0\n1. b2e2 0-1 1. c3c4 *", kThree,
       2},
      {"two position lines",
       "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w\nh2e2 h9g7 h0g2\n"
       "4k4/9/9/9/9/9/9/9/9/3K5 w\nd0d1\n",
       kThree, 1},
  };
  for (const Case& c : cases) {
    std::string why;
    auto parsed = ParseGame(c.bytes, &why);
    ASSERT_TRUE(parsed) << c.what << ": " << why;
    EXPECT_EQ(parsed->game.MovesText(), c.moves) << c.what;
    EXPECT_EQ(parsed->moreGames, c.moreGames) << c.what;
  }
  EXPECT_EQ(ParseGame(cases[2].bytes)->header.red, "胡荣华");
  // The first game's tags, never the second's.
  auto first = ParseGame(cases[13].bytes);
  EXPECT_EQ(first->header.event, "a");
  EXPECT_EQ(first->header.result, 1);
}

// The tags of a finished game are written into the PGN and read back; a game with none says
// "*".
TEST(ReviewFormats, PgnTagsRoundTrip) {
  auto game = ReviewGame::FromText("", "h3e3 h10g8 h1g3");
  ASSERT_TRUE(game);
  const std::string unknown = review::ToPgn(*game, review::GameTags{});
  EXPECT_NE(unknown.find("[Result \"*\"]"), std::string::npos) << unknown;
  EXPECT_EQ(unknown.substr(unknown.size() - 3), " *\n");
  struct Case {
    int result;
    const char* tag;
  };
  for (const Case& c : {Case{1, "1-0"}, Case{2, "1/2-1/2"}, Case{3, "0-1"}, Case{0, "*"}}) {
    EXPECT_EQ(review::ResultTag(c.result), c.tag);
    EXPECT_EQ(review::ResultFromTag(c.tag), c.result);
    review::GameTags tags;
    tags.event = "排位赛";
    tags.date = "2027.01.04";
    tags.red = "电脑 (\"大师\" 级) \\";
    tags.black = "玩家\n二";
    tags.result = c.result;
    const std::string pgn = review::ToPgn(*game, tags);
    EXPECT_NE(pgn.find(std::string("[Result \"") + c.tag + "\"]"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find(std::string("h0g2 ") + c.tag + "\n"), std::string::npos) << pgn;
    auto back = ParseGame(pgn);
    ASSERT_TRUE(back) << pgn;
    EXPECT_EQ(back->game.moves, game->moves);
    EXPECT_EQ(back->header.event, tags.event);
    EXPECT_EQ(back->header.date, tags.date);
    EXPECT_EQ(back->header.red, tags.red) << pgn;
    EXPECT_EQ(back->header.black, "玩家 二");  // a value stays on its line
    EXPECT_EQ(back->header.result, c.result);
    EXPECT_EQ(back->moreGames, 0);
  }
}

}  // namespace
}  // namespace review_formats_test
