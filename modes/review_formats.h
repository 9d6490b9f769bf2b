// A game as text in the formats Xiangqi programs exchange, and back.
//
// Index
//   MoveToWxf        one move in WXF notation ("C2.5", "H8+7", "R+.3", "P-.4", "3+.4")
//   ToIccsText       the start position, then the ICCS moves ("h2e2 h9g7"), one line each
//   ToWxfText        the start position, then numbered WXF move pairs
//   GameTags         what a PGN file says besides the moves: result, players, event, date
//   ToPgn            a PGN-style file: the Xiangqi tags (FEN, Format, Result, ...) and ICCS
//                    moves, with the review's values as comments when there are any
//   ParseGame        any of the three, or a pasted list of Chinese move names ("炮二平五 马8进7",
//                    the record table's "炮二平五]马8进7]" too); a malformed or illegal input is
//                    refused with the line and the move that is wrong
//
// Files as players have them. The bytes may start with a UTF-8 byte-order mark (or a UTF-16
// one); bytes that are no UTF-8 are read as GBK/GB18030, as Chinese Xiangqi programs save. In the
// moves: {comments}, ;comments, variations in parentheses (nested too: only the main line is
// read), NAGs ($1), move marks (! ? !? ?! !! ??), move numbers glued to the move ("1.h2e2",
// "1...h9g7", "1.炮二平五"), Chinese numbering ("1、", "１．", full-width digits). A result
// (1-0, 0-1, 1/2-1/2, *) ends the game. A text holding more than one game gives the first and
// says how many more there are (ParsedGame::moreGames); games are never merged.
//
// Refused, each with its own words: a text with no moves, a game longer than the engine's game
// history holds (kMaxGameMoves), a start that is no position (the engine's position check:
// too many pieces, a piece on a point it cannot reach, a king missing, kings facing, the side not
// to move in check), a move after the game is over (mate), bytes that are no text.
//
// WXF. Piece letters K A E H R C P; the file counted 1-9 from the mover's right (both sides in
// digits); + forward, - back, . sideways; then the steps (straight movers going forward or back)
// or the file it lands on. Two pieces of a kind on one file: + (front) or - (rear) in place of
// the file. Pawns: three on a file P+, P<file>, P-; four ++, P+, P-, --; five ++, P+, P<file>,
// P-, --; pawns piled on two files name their file first (3+.4, 33.4, 3-.4). Read back by
// matching against the legal moves, with = or a missing . accepted for sideways.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modes/review_analysis.h"

namespace review {

// The most moves a game may have: the engine's whole-game history holds no more.
inline constexpr int kMaxGameMoves = xq::MAX_HISTORY_NUM - 1;

// What a game file says besides the moves (PGN tags; the other formats leave them empty). The
// result is the finished game's own (enumResultMode, as the games table keeps it); ToPgn writes
// it as ResultTag gives it. Default: nothing known, written as "*".
struct GameTags {
  std::string event;  // the mode, e.g. "人机对战"
  std::string date;   // "2027.01.04"
  std::string red;    // the players: "玩家", "电脑 (初级)", a made-up opponent's name
  std::string black;
  int result = 0;  // 1 Red won, 2 draw, 3 Black won, 0 not known
};

// "1-0" (1, Red won), "1/2-1/2" (2), "0-1" (3), "*" for anything else; and back (0 for "*" and
// anything unknown).
std::string ResultTag(int result);
int ResultFromTag(std::string_view tag);

std::string MoveToWxf(const uint8_t squares[256], int mv);

std::string ToIccsText(const ReviewGame& game);
std::string ToWxfText(const ReviewGame& game);
// `values` and `marks`: when given (a review was made), one per move: Red's advantage after it
// and the mark's name ("" for none), written as the move's comment.
std::string ToPgn(const ReviewGame& game, const GameTags& header,
                  const std::vector<int>* values = nullptr,
                  const std::vector<std::string>* marks = nullptr);

struct ParsedGame {
  ReviewGame game;
  GameTags header;
  int moreGames = 0;  // further games in the text after the one read (left unread)
};
// Nothing when the text cannot be read; `why` then says where and what: "第3行 第5步 x9y9 看不懂",
// "第2行 第1步 炮二平六 不合规则", "第1行 局面不对：将帅照面", "没有着法",
// "第9行 第1024步 h2e2 超过1023步，装不下", "第4行 第7步 h2e2 已经将死，不能再走",
// "文字编码看不懂".
std::optional<ParsedGame> ParseGame(std::string_view text, std::string* why = nullptr);

}  // namespace review
