// A game as text in the formats Xiangqi programs exchange, and back.
//
// Index
//   MoveToWxf        one move in WXF notation ("C2.5", "H8+7", "R+.3", "P-.4", "3+.4")
//   ToIccsText       the start position, then the ICCS moves ("h2e2 h9g7"), one line each
//   ToWxfText        the start position, then numbered WXF move pairs
//   ToPgn            a PGN-style file: the Xiangqi tags (FEN, Format, Result, ...) and ICCS
//                    moves, with the review's values as comments when there are any
//   ParseGame        any of the three, or a pasted list of Chinese move names ("炮二平五 马8进7",
//                    the record table's "炮二平五]马8进7]" too); a malformed or illegal input is
//                    refused with the line and the move that is wrong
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

// What a file says besides the game (PGN tags; the other formats leave them empty).
struct GameHeader {
  std::string event, date, red, black;
  int result = 0;  // 1 Red won, 2 draw, 3 Black won, 0 not known
};

std::string MoveToWxf(const uint8_t squares[256], int mv);

std::string ToIccsText(const ReviewGame& game);
std::string ToWxfText(const ReviewGame& game);
// `values` and `marks`: when given (a review was made), one per move: Red's advantage after it
// and the mark's name ("" for none), written as the move's comment.
std::string ToPgn(const ReviewGame& game, const GameHeader& header,
                  const std::vector<int>* values = nullptr,
                  const std::vector<std::string>* marks = nullptr);

struct ParsedGame {
  ReviewGame game;
  GameHeader header;
};
// Nothing when the text cannot be read; `why` then says where: "第3行 第5步 x9y9 看不懂",
// "第2行 第1步 炮二平六 不合规则", "第1行 局面不对".
std::optional<ParsedGame> ParseGame(std::string_view text, std::string* why = nullptr);

}  // namespace review
