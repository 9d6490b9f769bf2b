// The Chinese move-name reader and the coordinate reader. Input: a position text line, then a
// name (an input without a line break is a name on the opening position). A name that reads as
// a move must be a move of the named side's piece, and the name the writer gives that move
// reads back to it. On a position the engine's position check takes, every generated move gets
// a name and its name and coordinates read back to the same move.
#include <memory>
#include <string>

#include "app/xiangqi-engine/uci.h"
#include "engine/encoding.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "engine/position_check.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr const char* kStart = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

xq::Chalgorithm& Engine() {
  static std::unique_ptr<xq::Chalgorithm> engine = [] {
    auto e = std::make_unique<xq::Chalgorithm>();
    e->InitShareArithmetic();
    return e;
  }();
  return *engine;
}

void ReadName(const uint8_t* squares, int sd, std::string_view name) {
  const int mv = xq::notation::ChineseToMove(squares, sd, name);
  if (mv == 0) return;
  XQ_FUZZ_CHECK((squares[xq::SRC(mv)] & (8 << sd)) != 0, name);
  const std::string written = xq::notation::MoveToChinese(squares, mv);
  XQ_FUZZ_CHECK(!written.empty(), name);
  XQ_FUZZ_CHECK(xq::notation::ChineseToMove(squares, sd, written) == mv, written);
}

void ReadIccs(std::string_view text) {
  const int mv = xq::notation::IccsToMove(text);
  if (mv == 0) return;
  const std::string written = xq::notation::MoveToIccs(mv);
  XQ_FUZZ_CHECK(!written.empty(), text);
  XQ_FUZZ_CHECK(xq::notation::IccsToMove(written) == mv, written);
}

// Every move the generator makes for the side to move, named and read back.
void NameEveryMove(xq::Chalgorithm& pos, const uint8_t* squares) {
  int mvs[xq::MAX_GEN_MOVES];
  const int n = pos.GenerateMoves(mvs);
  for (int i = 0; i < n; i++) {
    const std::string iccs = xq::notation::MoveToIccs(mvs[i]);
    XQ_FUZZ_CHECK(xq::notation::IccsToMove(iccs) == mvs[i], iccs);
    const std::string name = xq::notation::MoveToChinese(squares, mvs[i]);
    XQ_FUZZ_CHECK(!name.empty(), iccs);
    XQ_FUZZ_CHECK(xq::notation::ChineseToMove(squares, pos.getsdPlayer(), name) == mvs[i],
                  iccs + " " + name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xq_fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = xq_fuzz::Text(data, size);
  std::string_view fen = kStart, name = text;
  if (const size_t eol = text.find('\n'); eol != std::string_view::npos) {
    fen = text.substr(0, eol);
    name = text.substr(eol + 1);
  }
  xq::Chalgorithm& pos = Engine();
  pos.Startup();
  pos.FromFEN(fen);
  uint8_t squares[256];
  for (int sq = 0; sq < 256; sq++) squares[sq] = static_cast<uint8_t>(pos.getucpcSquares(sq));

  ReadName(squares, 0, name);
  ReadName(squares, 1, name);
  ReadIccs(name);

  if (xq::CheckPosition(fen).ok()) NameEveryMove(pos, squares);
  return 0;
}
