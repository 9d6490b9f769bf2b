#include "app/xiangqi-engine/uci.h"

#include <charconv>
#include <chrono>
#include <istream>
#include <ostream>
#include <vector>

#include "engine/bench_positions.h"
#include "engine/notation.h"
#include "engine/perft.h"
#include "engine/position.h"
#include "engine/position_check.h"

namespace xq::uci {

namespace {

constexpr const char* kStartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
constexpr int kMaxPerftDepth = 6;  // depth 6 from the opening takes a minute and a half
constexpr size_t kMaxLine = 65536;

// Text from the input, made safe to echo: control bytes and non-ASCII shown as '?', cut short.
std::string Printable(std::string_view text, size_t max = 40) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < max; i++) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  if (text.size() > max) out += "...";
  return out;
}

std::string JoinTokens(const std::vector<std::string_view>& tokens, size_t from) {
  std::string out;
  for (size_t i = from; i < tokens.size(); i++) {
    if (!out.empty()) out += ' ';
    out += tokens[i];
  }
  return out;
}

}  // namespace

std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) i++;
    const size_t start = i;
    while (i < text.size() && !blank(text[i])) i++;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

bool ParseInt(std::string_view text, int lo, int hi, int* value) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  *value = v;
  return true;
}

std::string CheckFen(std::string_view board, std::string_view side) {
  // The engine's one check of a position from outside; a side is one word, never a blank.
  if (side.find(' ') != std::string_view::npos) return "the side to move must be w or b";
  return CheckPosition(std::string(board) + " " + std::string(side)).text;
}

// The session

Session::Session(std::ostream& out) : out_(out), engine_(std::make_unique<Chalgorithm>()) {
  engine_->InitShareArithmetic();
  engine_->Startup();
}

Session::~Session() {
  StopAndJoin();
}

void Session::Say(std::string_view text) {
  std::string line(text);
  line += '\n';
  std::lock_guard<std::mutex> lock(outLock_);
  out_.write(line.data(), static_cast<std::streamsize>(line.size()));
  out_.flush();
}

void Session::Join() {
  if (worker_.joinable()) worker_.join();
}

void Session::StopAndJoin() {
  if (!worker_.joinable()) return;
  Chalgorithm::RequestStop();
  worker_.join();
  Chalgorithm::ClearStop();
}

void Session::Finish() {
  Join();
}

bool Session::Handle(std::string_view line) {
  if (line.size() > kMaxLine) {
    Info("line too long (over " + std::to_string(kMaxLine) + " characters), ignored");
    return true;
  }
  const std::vector<std::string_view> tokens = Tokens(line);
  if (tokens.empty()) return true;
  const std::string_view cmd = tokens[0];
  const std::string args = JoinTokens(tokens, 1);

  // Answered at once, also while a search runs.
  if (cmd == "quit") {
    StopAndJoin();
    return false;
  }
  if (cmd == "stop") {
    StopAndJoin();
    return true;
  }
  if (cmd == "isready") {
    Say("readyok");
    return true;
  }
  if (cmd == "uci") {
    Say("id name xiangqi-engine");
    Say("id author the xiangqi game developers");
    Say("uciok");
    return true;
  }

  // Everything else works on the position: the running job finishes first.
  Join();
  if (cmd == "ucinewgame") {
    engine_->InitShareArithmetic();
    engine_->Startup();
  } else if (cmd == "position") {
    CmdPosition(args);
  } else if (cmd == "go") {
    CmdGo(args);
  } else if (cmd == "d") {
    CmdDisplay();
  } else if (cmd == "setoption") {
    Info("this engine has no options");
  } else {
    Info("unknown command '" + Printable(cmd) + "'");
  }
  return true;
}

void Session::CmdPosition(std::string_view args) {
  const std::vector<std::string_view> t = Tokens(args);
  std::string board, side = "w";
  size_t i = 0;
  if (!t.empty() && t[0] == "startpos") {
    board = kStartFen;
    i = 1;
  } else if (!t.empty() && t[0] == "fen") {
    i = 1;
    std::vector<std::string_view> fields;
    while (i < t.size() && t[i] != "moves") fields.push_back(t[i++]);
    if (fields.empty()) {
      Info("position fen needs a board");
      return;
    }
    board = fields[0];
    if (fields.size() > 1) side = fields[1];
    const std::string problem = CheckFen(board, side);
    if (!problem.empty()) {
      Info("bad fen: " + problem);
      return;
    }
  } else {
    Info("position needs startpos or fen");
    return;
  }
  if (i < t.size() && t[i] != "moves") {
    Info("expected 'moves' after the position, got '" + Printable(t[i]) + "'");
    return;
  }

  // Built aside, so that a bad move leaves the current position as it was.
  auto next = std::make_unique<Chalgorithm>();
  next->InitShareArithmetic();
  next->Startup();
  next->FromFEN(board + (side == "b" ? " b" : " w"));
  for (i++; i < t.size(); i++) {
    const int mv = notation::TextToMove(t[i]);
    if (mv == 0) {
      Info("malformed move '" + Printable(t[i]) + "'");
      return;
    }
    if (!next->LegalMove(mv) || !next->MakeMove(mv)) {
      Info("illegal move '" + Printable(t[i]) + "'");
      return;
    }
    if (next->Captured()) next->SetIrrev();
    // A search adds its lines to the whole-game history: past the bound where the game table
    // declares a draw there is no room left to search, so such a position is refused.
    if (next->IsHistoryFull()) {
      Info("too many moves: a game that is to be searched holds at most " +
           std::to_string(MAX_HISTORY_NUM - LIMIT_DEPTH - 3));
      return;
    }
  }
  Chalgorithm::nDistance = 0;
  engine_ = std::move(next);
}

void Session::CmdGo(std::string_view args) {
  const std::vector<std::string_view> t = Tokens(args);
  int depth = LIMIT_DEPTH;
  for (size_t i = 0; i < t.size(); i++) {
    if (t[i] == "depth" || t[i] == "perft") {
      const bool perft = t[i] == "perft";
      const int hi = perft ? kMaxPerftDepth : LIMIT_DEPTH;
      int n = 0;
      if (i + 1 >= t.size() || !ParseInt(t[i + 1], 1, hi, &n)) {
        Info(std::string(perft ? "perft" : "depth") + " must be a number from 1 to " +
             std::to_string(hi));
        return;
      }
      if (perft) {
        Chalgorithm::ClearStop();
        worker_ = std::thread([this, n] { RunPerft(n); });
        return;
      }
      depth = n;
      i++;
    }
    // Clock and other limits of GUIs (wtime, movetime, infinite, ...) are not used: the
    // search ends by its depth limit or its one-second deepening limit.
  }
  Chalgorithm::ClearStop();
  worker_ = std::thread([this, depth] { RunSearch(depth); });
}

void Session::OnIteration(void* context, const IterationInfo& info) {
  Session* self = static_cast<Session*>(context);
  std::string score;
  // Beyond BAN_VALUE a value is a mate; between WIN_VALUE and it, a perpetual check that one
  // side cannot escape, which is no mate: it is given in centipawns as it stands.
  if (info.value > BAN_VALUE) {
    score = "mate " + std::to_string((MATE_VALUE - info.value + 1) / 2);
  } else if (info.value < -BAN_VALUE) {
    score = "mate -" + std::to_string((MATE_VALUE + info.value) / 2);
  } else {
    score = "cp " + std::to_string(info.value);
  }
  const int64_t ms = info.elapsedMs > 0 ? info.elapsedMs : 1;
  std::string line = "info depth " + std::to_string(info.depth) + " score " + score + " nodes " +
                     std::to_string(info.nodes) + " nps " +
                     std::to_string(info.nodes * 1000 / static_cast<uint64_t>(ms)) + " pv";
  int pv[LIMIT_DEPTH];
  const int n = self->engine_->GetPV(pv, info.depth < LIMIT_DEPTH ? info.depth : LIMIT_DEPTH);
  for (int i = 0; i < n; i++) {
    line += ' ';
    line += MoveName(pv[i]);
  }
  self->Say(line);
}

void Session::RunSearch(int depth) {
  // Mated or no move at all: nothing to search (the search would report a lost root).
  if (engine_->IsMate()) {
    Say("bestmove (none)");
    return;
  }
  Chalgorithm::SetIterationObserver(&Session::OnIteration, this);
  engine_->SetPositionStruct(depth);
  engine_->SearchMain();
  Chalgorithm::SetIterationObserver(nullptr, nullptr);
  Say("bestmove " + MoveName(engine_->GetResult()));
}

void Session::RunPerft(int depth) {
  Chalgorithm& e = *engine_;
  int mvs[MAX_GEN_MOVES];
  const int n = e.GenerateMoves(mvs);
  uint64_t total = 0;
  for (int i = 0; i < n; i++) {
    if (!e.MakeMove(mvs[i])) continue;
    const uint64_t count = Perft(e, depth - 1);
    e.UndoMakeMove();
    if (Chalgorithm::StopRequested()) {
      Info("perft stopped");
      return;
    }
    Say(MoveName(mvs[i]) + ": " + std::to_string(count));
    total += count;
  }
  Chalgorithm::nDistance = 0;
  Say("Nodes searched: " + std::to_string(total));
}

void Session::CmdDisplay() {
  std::string text = "   +-------------------+\n";
  for (int y = RANK_TOP; y <= RANK_BOTTOM; y++) {
    const int rank = RANK_BOTTOM + 1 - y;
    if (rank < 10) text += ' ';
    text += std::to_string(rank);
    text += " |";
    for (int x = FILE_LEFT; x <= FILE_RIGHT; x++) {
      const int pc = engine_->ucpcSquares[COORD_XY(x, y)];
      char c = '.';
      if (pc != 0) {
        c = "KABNRCP?"[pc & 7];
        if (pc & 16) c = static_cast<char>(c - 'A' + 'a');
      }
      text += ' ';
      text += c;
    }
    text += " |\n";
    if (y == 7) text += "   |~~~~~~~~~~~~~~~~~~~|\n";
  }
  text += "   +-------------------+\n     a b c d e f g h i\n";
  text += "Fen: " + engine_->ToFEN();
  Say(text);
}

// The bench

uint64_t RunBench(std::ostream& out, int depth) {
  Chalgorithm::SetTickCounter([]() -> int64_t { return 0; });  // no one-second limit
  auto engine = std::make_unique<Chalgorithm>();
  engine->InitShareArithmetic();
  uint64_t total = 0;
  const auto start = std::chrono::steady_clock::now();
  int index = 0;
  for (const char* fen : kBenchPositions) {
    engine->Startup();
    engine->FromFEN(fen);
    Chalgorithm::SetRandomSeed(1);
    engine->SetPositionStruct(depth);
    engine->SearchMain();
    const uint64_t nodes = Chalgorithm::NodeCount();
    out << "Position " << ++index << ": " << nodes << " nodes, bestmove "
        << MoveName(engine->GetResult()) << '\n';
    total += nodes;
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  Chalgorithm::SetTickCounter(nullptr);
  out << "===========================\n";
  out << "Total time (ms) : " << ms << '\n';
  out << "Nodes searched  : " << total << '\n';
  out << "Nodes/second    : " << total * 1000 / static_cast<uint64_t>(ms > 0 ? ms : 1) << '\n';
  out.flush();
  return total;
}

// The input loop

int RunLoop(std::istream& in, std::ostream& out) {
  // The standard input is tied to the standard output: each read that finds its buffer empty
  // would first flush the output from this thread, outside the lock under which the worker
  // writes, and a line the worker was flushing could go out twice or torn. Only Say flushes.
  in.tie(nullptr);
  Session session(out);
  std::string line;
  char c;
  while (in.get(c)) {
    if (c != '\n') {
      // One character more than a line may hold marks it as too long; the rest is dropped.
      if (line.size() <= kMaxLine) line += c;
      continue;
    }
    if (!session.Handle(line)) return 0;
    line.clear();
  }
  if (!line.empty() && !session.Handle(line)) return 0;
  session.Finish();
  return 0;
}

}  // namespace xq::uci
