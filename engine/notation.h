// Move names: the Chinese four-character names of game records and ICCS coordinates.
//
// Both work on a plain board of 256 piece codes (square x + 16*y, files 3-11, ranks 3-12 with
// Black's back rank 3 at the top; piece code = side tag 8 Red / 16 Black + type 0 king, 1 advisor,
// 2 elephant, 3 horse, 4 chariot, 5 cannon, 6 pawn) and on move codes src + 256*dst, so they need
// nothing but the engine's encodings.
//
// Chinese names. Each side counts its files 1..9 from its own right: Red writes them as 一..九,
// Black as the Arabic digits 1..9 (so they survive the punctuation clean-up of the move strip).
//   炮二平五  piece, file, 进 forward / 退 back / 平 sideways, then the step count (straight
//            movers going forward or back) or the file it lands on (平, and always for the
//            horse, advisor and elephant).
//   前炮退二  two pieces of one kind on one file: 前 the one nearer the opponent, 后 the other;
//            the file is left out.
//   中兵平四  three pawns on one file: 前, 中, 后. Four or five: 一兵, 二兵, ... counted from the
//            front (the ordinal words stay Chinese for Black too: 二卒平4).
//   前七进一  pawns piled up on two files: the ordinal and the pawns' file stand for "兵".
//   仕四进五  advisors and elephants always name their file: 进 or 退 already tells which of two on
//            one file moves, because only one of them can make the move.
// The reader also takes the traditional characters (帥 將 俥 傌 砲 包 進 後 ...), full-width
// digits, Arabic or Chinese numerals for either side and the order 车前 for 前车.
//
// ICCS: "h2e2" = from-file letter a-i (Red's left to right), from-rank digit 0-9 (Red's back rank
// is 0), to-file, to-rank. The same four characters make up a group of a record's "step" text.
//
// Move text: "h3e3" = the same letters with ranks 1-10 (Red's back rank is 1), as the engine
// program speaks and the tests write: "a10a9", "e1e2". Lower-case only, no dash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xq::notation {

// Chinese names
// The character of piece code `pc` as the names write it ("车"; Red's "帅", Black's "将"), empty
// for a code that is no piece.
std::string PieceName(int pc);
// The name of `mv` played on `squares` (the board before the move), e.g. "炮二平五" or "马8进7".
// Empty when the source square holds no piece or the move is no straight or diagonal step of a
// kind the name can express.
std::string MoveToChinese(const uint8_t squares[256], int mv);
// The move that `name` describes for side `sd` (0 Red, 1 Black) on `squares`: the named piece must
// exist and be able to make the move by the piece rules (the safety of its own king is not
// tested). 0 when the name is malformed, names no piece, describes an impossible move or fits
// more than one piece.
int ChineseToMove(const uint8_t squares[256], int sd, std::string_view name);

// Coordinates
// "h2e2" for a move between two squares of the playing area, empty otherwise.
std::string MoveToIccs(int mv);
// The move code of "h2e2" (upper-case letters and a dash "h2-e2" are accepted), 0 when the text is
// no such move.
int IccsToMove(std::string_view text);

// Move text
// "e1" for a square of the playing area, empty otherwise.
std::string SquareToText(int sq);
// The square of "e1" or "e10", 0 when the text is no square of the playing area.
int TextToSquare(std::string_view text);
// "h3e3" for a move between two squares of the playing area, empty otherwise.
std::string MoveToText(int mv);
// The move code of "h3e3" or "a10a9", 0 when the text is no such move (a rank outside 1-10,
// anything left over, the same square twice).
int TextToMove(std::string_view text);

}  // namespace xq::notation
