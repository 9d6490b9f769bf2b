// The position text reader. Any text gives a position whose sums, key and caches agree with
// its board, and writing that position out and reading it back gives the same text. A text the
// engine's position check takes is loaded whole (every piece placed, the engine's own text of it
// taken by the check too) and played through: every generated move obeys the movement rules, the
// quick legality test agrees with MakeMove, and taking a move back restores the board and the
// key.
#include <cstring>
#include <memory>
#include <string>

#include <algorithm>

#include "app/xiangqi-engine/uci.h"
#include "engine/position.h"
#include "engine/position_check.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

xq::Chalgorithm& Engine() {
  static std::unique_ptr<xq::Chalgorithm> engine = [] {
    auto e = std::make_unique<xq::Chalgorithm>();
    e->InitShareArithmetic();
    return e;
  }();
  return *engine;
}

void PlayEveryMove(xq::Chalgorithm& pos) {
  int mvs[xq::MAX_GEN_MOVES];
  const int n = pos.GenerateMoves(mvs);
  uint8_t before[256];
  std::memcpy(before, pos.ucpcSquares, sizeof(before));
  const uint32_t key = pos.m_pzobr.dwKey;
  for (int i = 0; i < n; i++) {
    const std::string name = xq::uci::MoveName(mvs[i]);
    XQ_FUZZ_CHECK(pos.LegalMove(mvs[i]), name);
    const bool quick = pos.IsLegalGenerated(mvs[i]);
    const bool made = pos.MakeMove(mvs[i]);
    XQ_FUZZ_CHECK(quick == made, name);
    if (!made) continue;
    XQ_FUZZ_CHECK(pos.IsConsistent(), name);
    pos.UndoMakeMove();
    XQ_FUZZ_CHECK(std::memcmp(before, pos.ucpcSquares, sizeof(before)) == 0, name);
    XQ_FUZZ_CHECK(pos.m_pzobr.dwKey == key, name);
  }
  pos.Checked();
  pos.IsMate();
  pos.Evaluate();
  pos.RepStatus();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xq_fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = xq_fuzz::Text(data, size);
  xq::Chalgorithm& pos = Engine();
  pos.Startup();
  pos.FromFEN(text);
  XQ_FUZZ_CHECK(pos.IsConsistent(), text);

  const std::string written = pos.ToFEN();
  pos.FromFEN(written);
  XQ_FUZZ_CHECK(pos.IsConsistent(), written);
  XQ_FUZZ_CHECK(pos.ToFEN() == written, written);

  // The board field and the side, as the position check reads them (blanks between them
  // skipped).
  const size_t blank = text.find(' ');
  const std::string_view board = text.substr(0, blank);
  std::string_view side;
  if (blank != std::string_view::npos) {
    side = text.substr(blank);
    side.remove_prefix(std::min(side.size(), side.find_first_not_of(' ')));
    side = side.substr(0, side.find(' '));
  }
  if (xq::CheckPosition(text).ok()) {
    pos.Startup();
    pos.FromFEN(std::string(board) + (side == "b" ? " b" : " w"));
    const std::string loaded = pos.ToFEN();
    XQ_FUZZ_CHECK(xq::CheckPosition(loaded).ok(), loaded);
    const auto letters = [](std::string_view fen) {
      fen = fen.substr(0, fen.find(' '));
      return std::count_if(fen.begin(), fen.end(), [](char c) { return std::isalpha(c) != 0; });
    };
    XQ_FUZZ_CHECK(letters(loaded) == letters(text), loaded);
    PlayEveryMove(pos);
  }
  return 0;
}
