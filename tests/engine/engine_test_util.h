// Small helpers shared by the engine tests: fresh engines, squares, moves and move lists in the
// coordinates of the command-line engine ("h3e3": file a-i from Red's left, rank 1-10 from
// Red's side).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/notation.h"
#include "engine/position.h"

namespace xq::test {

// "e10" -> square, read by the engine's move-text reader. Text that is no square fails the
// test and gives 0.
inline int Sq(std::string_view text) {
  const int sq = notation::TextToSquare(text);
  if (sq == 0) ADD_FAILURE() << "no square: '" << text << "'";
  return sq;
}

// "h3e3" -> move, as Sq. The source's rank may have two digits: "a10a9".
inline int Mv(std::string_view text) {
  const int mv = notation::TextToMove(text);
  if (mv == 0) ADD_FAILURE() << "no move: '" << text << "'";
  return mv;
}

// An engine set up as the game table sets one up, with an optional position text.
inline std::unique_ptr<Chalgorithm> NewEngine(std::string_view fen = {}) {
  auto engine = std::make_unique<Chalgorithm>();
  engine->InitShareArithmetic();
  engine->Startup();
  if (!fen.empty()) engine->FromFEN(fen);
  return engine;
}

// Plays blank-separated moves; every one of them must be accepted.
inline void Play(Chalgorithm& engine, std::string_view moves) {
  std::istringstream in{std::string(moves)};
  std::string mv;
  while (in >> mv) {
    ASSERT_TRUE(engine.MakeMove(Mv(mv))) << "refused " << mv << " in " << engine.ToFEN();
  }
}

// "h3e3 h10g8" -> {"h3e3", "h10g8"}: the blank-separated moves of a text.
inline std::vector<std::string> Split(const std::string& moves) {
  std::istringstream in(moves);
  std::vector<std::string> out;
  for (std::string mv; in >> mv;) out.push_back(mv);
  return out;
}

// `cycle` written `times` times over, each time followed by a blank.
inline std::string Repeat(const std::string& cycle, int times) {
  std::string out;
  for (int i = 0; i < times; i++) out += cycle + " ";
  return out;
}

// Everything MakeMove and UndoMakeMove may touch.
struct Snapshot {
  uint8_t squares[256];
  int sd, white, black, moveNum, history, distance;
  ZobristStruct key;

  explicit Snapshot(const Chalgorithm& e)
      : sd(e.sdPlayer),
        white(e.vlWhite),
        black(e.vlBlack),
        moveNum(e.nMoveNum),
        history(e.m_nHistory),
        distance(Chalgorithm::nDistance),
        key(e.m_pzobr) {
    std::memcpy(squares, e.ucpcSquares, sizeof(squares));
  }
  bool operator==(const Snapshot& o) const {
    return std::memcmp(squares, o.squares, sizeof(squares)) == 0 && sd == o.sd &&
           white == o.white && black == o.black && moveNum == o.moveNum && history == o.history &&
           distance == o.distance && key == o.key;
  }
};

}  // namespace xq::test
