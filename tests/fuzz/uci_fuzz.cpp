// The engine program's command handler, one input line after another. Searches and perfts are
// waited for after their line, so a run is the same every time; a `go` that would search past
// depth 3 or count past 3 plies is left out (it would take seconds). After each job the
// position on the board (read back with `d`) is checked against what the job said: a best move
// must be one of its legal moves, "(none)" only when it has none, and a perft lists every legal
// move once.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/xiangqi-engine/uci.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr int kMaxJobDepth = 3;

// The words of a line and its numbers, read as the handler reads them.
using xq::uci::Tokens;

enum class Job { None, Search, Perft };

// What a `go` line's arguments start, read the way the handler reads them; `slow` when it
// would run deeper than kMaxJobDepth.
Job GoJob(const std::vector<std::string_view>& t, bool* slow) {
  int depth = xq::LIMIT_DEPTH;
  for (size_t i = 1; i < t.size(); i++) {
    if (t[i] != "depth" && t[i] != "perft") continue;
    const bool perft = t[i] == "perft";
    int n = 0;
    if (i + 1 >= t.size() || !xq::uci::ParseInt(t[i + 1], 1, perft ? 6 : xq::LIMIT_DEPTH, &n)) {
      return Job::None;
    }
    if (perft) {
      *slow = n > kMaxJobDepth;
      return Job::Perft;
    }
    depth = n;
    i++;
  }
  *slow = depth > kMaxJobDepth;
  return Job::Search;
}

struct Board {
  std::unique_ptr<xq::Chalgorithm> pos = [] {
    auto e = std::make_unique<xq::Chalgorithm>();
    e->InitShareArithmetic();
    return e;
  }();
  std::vector<int> legal;
};

// The position the session shows with `d`, and its legal moves.
void ReadBoard(xq::uci::Session& session, std::ostringstream& out, Board& board) {
  out.str("");
  session.Handle("d");
  const std::string shown = out.str();
  const size_t at = shown.find("Fen: ");
  XQ_FUZZ_CHECK(at != std::string::npos, shown);
  std::string fen = shown.substr(at + 5);
  fen = fen.substr(0, fen.find('\n'));
  board.pos->Startup();
  board.pos->FromFEN(fen);
  board.legal.clear();
  int mvs[xq::MAX_GEN_MOVES];
  const int n = board.pos->GenerateMoves(mvs);
  for (int i = 0; i < n; i++) {
    if (!board.pos->MakeMove(mvs[i])) continue;
    board.pos->UndoMakeMove();
    board.legal.push_back(mvs[i]);
  }
}

void CheckJob(Job job, const std::string& said, const Board& board) {
  if (job == Job::Search) {
    const size_t at = said.rfind("bestmove ");
    XQ_FUZZ_CHECK(at != std::string::npos, said);
    std::string move = said.substr(at + 9);
    move = move.substr(0, move.find('\n'));
    if (move == "(none)") {
      XQ_FUZZ_CHECK(board.legal.empty(), "bestmove (none) with legal moves left");
      return;
    }
    const int mv = xq::notation::TextToMove(move);
    bool found = false;
    for (int legal : board.legal) found = found || legal == mv;
    XQ_FUZZ_CHECK(found, move);
    return;
  }
  // "h3e3: 1234" lines, one per legal root move.
  size_t lines = 0;
  std::istringstream in(said);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(": ");
    if (colon != std::string::npos && xq::notation::TextToMove(line.substr(0, colon)) != 0) lines++;
  }
  XQ_FUZZ_CHECK(lines == board.legal.size(), said);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xq_fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ostringstream out;
  xq::uci::Session session(out);
  static Board board;
  for (std::string_view line : xq_fuzz::Lines(xq_fuzz::Text(data, size))) {
    const std::vector<std::string_view> t = Tokens(line);
    Job job = Job::None;
    if (!t.empty() && t[0] == "go") {
      bool slow = false;
      job = GoJob(t, &slow);
      if (slow) continue;
    }
    out.str("");
    if (!session.Handle(line)) break;
    if (job == Job::None) continue;
    session.Finish();
    const std::string said = out.str();
    ReadBoard(session, out, board);
    CheckJob(job, said, board);
  }
  session.Finish();
  return 0;
}
