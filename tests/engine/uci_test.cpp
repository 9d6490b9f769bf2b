// The command-line engine: coordinates, position checks, the UCI session in process, and the
// real program fed with junk.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "app/xiangqi-engine/uci.h"
#include "engine/notation.h"
#include "engine/position.h"

namespace xq::uci {
namespace {

constexpr const char* kStart = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A session and what it has printed since the last call of Send. The search's clock stands
// still, so that only the depth limit ends a search, however slow the machine.
struct Driver {
  Driver() {
    Chalgorithm::SetTickCounter([]() -> int64_t { return 0; });
  }
  ~Driver() {
    session.Finish();
    Chalgorithm::SetTickCounter(nullptr);
  }

  std::ostringstream out;
  Session session{out};
  size_t seen = 0;

  std::vector<std::string> Send(const std::string& line) {
    session.Handle(line);
    session.Finish();
    const std::string all = out.str();
    const std::string fresh = all.substr(seen);
    seen = all.size();
    return Lines(fresh);
  }
  std::string Fen() {
    for (const std::string& line : Send("d")) {
      if (line.rfind("Fen: ", 0) == 0) return line.substr(5);
    }
    return {};
  }
};

// Moves are the engine's move text (read and written in engine/notation, tested beside it);
// the protocol adds its word for no move.
TEST(EngineUci, MoveWords) {
  EXPECT_EQ(MoveName(notation::TextToMove("a10b10")), "a10b10");
  EXPECT_EQ(MoveName(0), "(none)");
}

TEST(EngineUci, PositionChecks) {
  struct Case {
    const char* board;
    const char* side;
    bool ok;
  };
  const Case cases[] = {
      {kStart, "w", true},
      {kStart, "b", true},
      {kStart, "", true},
      {"4k4/9/9/9/9/9/9/9/9/3K5", "w", true},
      {kStart, "x", false},                                               // side
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9", "w", false},  // nine ranks
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR/9", "w", false},
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNRR", "w", false},  // ten files
      {"rnbakabnr/8/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR", "w", false},   // eight
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNX", "w", false},   // letter
      {"3k5/9/9/9/9/9/9/9/9/9", "w", false},                                         // no red king
      {"3k5/9/9/9/9/9/9/9/9/3KK4", "w", false},                                      // two kings
      {"3k5/9/9/9/9/9/9/9/9/NNNK5", "w", false},                                     // three horses
      {"3k5/9/9/9/9/4B4/9/9/9/3K5", "w", false},                                     // bishop on e5
      {"3k5/9/9/9/9/9/9/9/9/A2K5", "w", false},   // advisor on a1
      {"3k5/9/9/9/9/9/9/9/9/K8", "w", false},     // king outside
      {"3k5/9/9/9/9/9/9/P8/9/3K5", "w", false},   // pawn behind
      {"3k5/9/9/9/9/1P7/9/9/9/3K5", "w", false},  // pawn b5
      {"4k4/9/9/1P7/9/9/9/9/9/3K5", "w", true},   // crossed
      {"3k5/9/9/1P7/9/9/9/9/9/3K5", "w", false},  // kings facing
      {"3k5/9/9/9/9/9/9/9/9/3K5 junk", "w", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckFen(c.board, c.side).empty(), c.ok)
        << c.board << " " << c.side << ": " << CheckFen(c.board, c.side);
  }
}

TEST(EngineUci, Handshake) {
  Driver d;
  EXPECT_EQ(d.Send("uci"),
            (std::vector<std::string>{"id name xiangqi-engine",
                                      "id author the xiangqi game developers", "uciok"}));
  EXPECT_EQ(d.Send("isready"), std::vector<std::string>{"readyok"});
  EXPECT_TRUE(d.Send("ucinewgame").empty());
  EXPECT_EQ(d.Fen(), std::string(kStart) + " w");
}

TEST(EngineUci, PositionsAndMoves) {
  Driver d;
  EXPECT_TRUE(d.Send("position startpos moves h3e3 h10g8").empty());
  EXPECT_EQ(d.Fen(), "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR w");
  // A capture, then Black to move from a position text with further fields.
  EXPECT_TRUE(d.Send("position startpos moves h3h10").empty());
  EXPECT_EQ(d.Fen(), "rnbakabCr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C7/9/RNBAKABNR b");
  EXPECT_TRUE(d.Send(std::string("position fen ") + kStart + " b - - 0 1 moves b8e8").empty());
  EXPECT_EQ(d.Fen(), "rnbakabnr/9/4c2c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w");
}

TEST(EngineUci, Perft) {
  Driver d;
  const std::vector<std::string> lines = d.Send("go perft 3");
  ASSERT_EQ(lines.size(), 45u);
  uint64_t sum = 0;
  for (size_t i = 0; i + 1 < lines.size(); i++) {
    const size_t colon = lines[i].find(": ");
    ASSERT_NE(colon, std::string::npos) << lines[i];
    EXPECT_NE(notation::TextToMove(lines[i].substr(0, colon)), 0) << lines[i];
    sum += std::stoull(lines[i].substr(colon + 2));
  }
  EXPECT_EQ(lines.back(), "Nodes searched: 79666");
  EXPECT_EQ(sum, 79666u);
}

TEST(EngineUci, SearchReportsEachIterationThenTheMove) {
  Driver d;
  d.Send("position fen 4k4/R8/9/9/9/9/9/9/9/1R1K5 w");
  std::vector<std::string> lines = d.Send("go depth 4");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("info depth 1 score mate 1 nodes ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" pv b1b10"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "bestmove b1b10");

  d.Send("position startpos");
  lines = d.Send("go depth 3");
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(lines[i].rfind("info depth " + std::to_string(i + 1) + " score cp ", 0), 0u);
  }
  EXPECT_EQ(lines[3].rfind("bestmove ", 0), 0u);
  EXPECT_NE(notation::TextToMove(lines[3].substr(9)), 0);

  // Mated: no move to give.
  d.Send("position fen R2k5/1R7/9/9/9/9/9/9/9/4K4 b");
  EXPECT_EQ(d.Send("go depth 3"), std::vector<std::string>{"bestmove (none)"});
}

TEST(EngineUci, StopEndsARunningSearch) {
  std::ostringstream out;
  Session s(out);
  s.Handle("position startpos");
  s.Handle("go depth 64");
  s.Handle("isready");  // answered while the search runs
  s.Handle("stop");
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
  EXPECT_NE(notation::TextToMove(lines.back().substr(9)), 0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "readyok"), lines.end());
}

// Every bad line gets one "info string" answer and leaves the position alone.
TEST(EngineUci, BadInputIsReportedAndChangesNothing) {
  Driver d;
  d.Send("position startpos moves h3e3");
  const std::string fen = d.Fen();
  std::string manyMoves = "position startpos moves";
  for (int i = 0; i < 300; i++) manyMoves += " b1c3 b10c8 c3b1 c8b10";
  // 958 moves: the history has no room left for a search (1023 used to be taken).
  std::string noRoom = "position startpos moves";
  for (int i = 0; i < 239; i++) noRoom += " b1c3 b10c8 c3b1 c8b10";
  noRoom += " b1c3 b10c8";
  const std::string bad[] = {
      "foo",
      "positionstartpos",
      "position",
      "position fen",
      "position startpos blah",
      "position fen 9/9/9 w",
      std::string("position fen ") + kStart + "R w",
      std::string("position fen ") + kStart + " x",
      "position fen 3k5/9/9/9/9/9/9/9/9/3K5 w",  // facing kings: Black, not to move, in check
      "position fen 4k4/9/9/9/9/4B4/9/9/9/3K5 w",
      "position startpos moves h3e3 h3e3",
      "position startpos moves z9z9",
      "position startpos moves h3",
      "position startpos moves e1e3",
      manyMoves,
      noRoom,
      "go depth 0",
      "go depth 65",
      "go depth -1",
      "go depth 99999999999999999999",
      "go depth abc",
      "go depth",
      "go perft 0",
      "go perft 7",
      "setoption name Hash value 16",
      std::string("\x01\x02\xff\xfe junk\x7f", 11),
      std::string(70000, 'x'),
  };
  for (const std::string& line : bad) {
    const std::vector<std::string> answer = d.Send(line);
    ASSERT_EQ(answer.size(), 1u) << line.substr(0, 80);
    EXPECT_EQ(answer[0].rfind("info string ", 0), 0u) << answer[0];
    EXPECT_LT(answer[0].size(), 200u);
    for (char c : answer[0]) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << answer[0];
    EXPECT_EQ(d.Fen(), fen) << line.substr(0, 80);
  }
}

// The longest game the program takes still leaves its search room: a move and a full perft.
TEST(EngineUci, LongestGameIsStillSearched) {
  Driver d;
  std::string moves = "position startpos moves";
  for (int i = 0; i < 239; i++) moves += " b1c3 b10c8 c3b1 c8b10";
  moves += " b1c3";  // 957 moves
  EXPECT_TRUE(d.Send(moves).empty());
  EXPECT_EQ(d.Fen(), "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1CN4C1/9/R1BAKABNR b");
  const std::vector<std::string> perft = d.Send("go perft 2");
  ASSERT_FALSE(perft.empty());
  d.Send("position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1CN4C1/9/R1BAKABNR b");
  const std::vector<std::string> fresh = d.Send("go perft 2");
  EXPECT_EQ(perft, fresh);
  EXPECT_NE(perft.back(), "Nodes searched: 0");
  EXPECT_TRUE(d.Send(moves).empty());
  const std::vector<std::string> search = d.Send("go depth 6");
  ASSERT_FALSE(search.empty());
  ASSERT_EQ(search.back().rfind("bestmove ", 0), 0u);
  EXPECT_NE(notation::TextToMove(search.back().substr(9)), 0) << search.back();
}

// The real program

std::string RunProgram(const std::string& args, const std::string& input, int* status) {
  // ctest runs the tests side by side: every test has files of its own.
  const std::string base = ::testing::TempDir() + "/xq_uci_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(getpid());
  const std::string in = base + "_in.txt", out = base + "_out.txt";
  std::ofstream(in, std::ios::binary) << input;
  const std::string cmd = std::string(XQ_ENGINE_BIN) + " " + args + " < " + in + " > " + out;
  *status = std::system(cmd.c_str());
  std::ifstream f(out, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  std::remove(in.c_str());
  std::remove(out.c_str());
  return text.str();
}

TEST(EngineUciProgram, SurvivesJunkAndAnswersAfterIt) {
  std::mt19937 random(99);
  std::string junk;
  for (int i = 0; i < 300000; i++) {
    junk += static_cast<char>(random() & 0xff);
    // Now and then a real command word with junk arguments.
    if (random() % 5000 == 0) junk += "\nposition fen \x80\x81 moves ";
    if (random() % 5000 == 0) junk += "\ngo perft ";
  }
  int status = 0;
  const std::string output = RunProgram("", junk + "\nisready\nposition startpos\nd\n", &status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> lines = Lines(output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(output.find("readyok"), std::string::npos);
  EXPECT_EQ(lines.back(), std::string("Fen: ") + kStart + " w");
}

TEST(EngineUciProgram, EndOfInputWaitsForTheSearch) {
  int status = 0;
  const std::string output = RunProgram("", "position startpos\ngo depth 3", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(output.find("info depth 3 "), std::string::npos);
  EXPECT_NE(output.find("bestmove "), std::string::npos);
}

TEST(EngineUciProgram, BenchSignatureIsStable) {
  int status = 0;
  const std::string a = RunProgram("bench 4", "", &status);
  EXPECT_EQ(status, 0);
  const std::string b = RunProgram("bench 4", "", &status);
  auto signature = [](const std::string& text) {
    const size_t at = text.find("Nodes searched  : ");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
  };
  ASSERT_FALSE(signature(a).empty()) << a;
  EXPECT_EQ(signature(a), signature(b));
  std::ostringstream inProcess;
  const uint64_t total = RunBench(inProcess, 4);
  EXPECT_EQ(signature(a), "Nodes searched  : " + std::to_string(total));
  RunProgram("bench x 2>/dev/null", "", &status);
  EXPECT_NE(status, 0);
}

// The search's behaviour in figures: the nodes and moves of a small bench. A change to the search
// that changes them has to say so here (and give the new signature of "bench" at depth 8).
TEST(EngineUci, BenchAtDepthFiveIsPinned) {
  std::ostringstream out;
  EXPECT_EQ(RunBench(out, 5), 74502u);
  const std::vector<std::string> lines = Lines(out.str());
  const std::vector<std::string> expected = {
      "Position 1: 12390 nodes, bestmove i1i2",
      "Position 2: 26548 nodes, bestmove a9f9",
      "Position 3: 7032 nodes, bestmove g5g6",
      "Position 4: 28532 nodes, bestmove c3d5",
  };
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expected);
}

// The real program on two pipes, spoken to line by line as a GUI does.
class Child {
 public:
  Child() {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      execl(XQ_ENGINE_BIN, XQ_ENGINE_BIN, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Child() {
    CloseInput();
    close(from_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  void Send(const std::string& text) {  // one or more whole lines
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(to_, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  void CloseInput() {
    if (to_ >= 0) close(to_);
    to_ = -1;
  }
  // The next line; false at the end of the output or after 20 s without one.
  bool Line(std::string* line) {
    for (;;) {
      const size_t eol = buffer_.find('\n');
      if (eol != std::string::npos) {
        *line = buffer_.substr(0, eol);
        buffer_.erase(0, eol + 1);
        return true;
      }
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) return false;
      char chunk[4096];
      const ssize_t n = read(from_, chunk, sizeof(chunk));
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
};

// A job's output ends with its answer, printed once, and a "readyok" comes for each "isready"
// in the order asked: a GUI that waits for one line reads the next command's answers in step.
// A perft of a mated position is over almost at once, while the input is still being read.
TEST(EngineUciProgram, EachAnswerComesOnceAndInOrder) {
  Child engine;
  std::string line;
  for (int i = 0; i < 20000; i++) {
    engine.Send("position fen 3k5/4R4/9/9/9/9/9/9/9/4K4 b\ngo perft 1\n");
    ASSERT_TRUE(engine.Line(&line));
    ASSERT_EQ(line, "Nodes searched: 0") << "round " << i;
    engine.Send("isready\n");
    ASSERT_TRUE(engine.Line(&line));
    ASSERT_EQ(line, "readyok") << "round " << i;
  }
}

// One thread floods "isready" while the other sends searches and perfts: every line comes out
// whole and once, every job's lines in its own order with its answer last.
TEST(EngineUciProgram, LinesStayWholeWhileIsreadyFloods) {
  Child engine;
  constexpr int kJobs = 24, kFlood = 30000;
  // The output is read while the input is written, or both pipes fill up.
  std::vector<std::string> lines;
  std::thread reader([&] {
    for (std::string line; engine.Line(&line);) lines.push_back(line);
  });
  std::thread flood([&] {
    // Paced, so that the program's input runs dry now and then while a job prints.
    for (int i = 0; i < kFlood; i++) {
      engine.Send("isready\n");
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
  });
  std::string jobs;
  for (int i = 0; i < kJobs; i++) {
    switch (i % 3) {
      case 0:
        jobs += "position startpos\ngo perft 3\n";
        break;
      case 1:
        jobs += "position startpos moves h3e3\ngo depth 5\n";
        break;
      default:
        jobs += "position fen 3k5/4R4/9/9/9/9/9/9/9/4K4 b\ngo perft 1\n";
        break;
    }
  }
  // Line by line: a write of one short line is never split by the other thread's writes.
  for (size_t at = 0; at < jobs.size();) {
    const size_t eol = jobs.find('\n', at) + 1;
    engine.Send(jobs.substr(at, eol - at));
    if (jobs.compare(at, 3, "go ") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(40));
    at = eol;
  }
  flood.join();
  engine.CloseInput();
  reader.join();

  int readyok = 0, job = 0, perftLines = 0;
  for (const std::string& line : lines) {
    if (line == "readyok") {
      readyok++;
      continue;
    }
    ASSERT_LT(job, kJobs) << "a line after the last job's answer: " << line;
    const int kind = job % 3;
    if (kind == 1) {
      if (line.rfind("bestmove ", 0) == 0) {
        EXPECT_NE(notation::TextToMove(line.substr(9)), 0) << line;
        job++;
      } else {
        ASSERT_EQ(line.rfind("info depth ", 0), 0u) << "job " << job << ": " << line;
      }
      continue;
    }
    if (line.rfind("Nodes searched: ", 0) == 0) {
      EXPECT_EQ(line, kind == 0 ? "Nodes searched: 79666" : "Nodes searched: 0");
      EXPECT_EQ(perftLines, kind == 0 ? 44 : 0) << "job " << job;
      perftLines = 0;
      job++;
      continue;
    }
    ASSERT_EQ(kind, 0) << "job " << job << ": " << line;
    const size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << "job " << job << ": '" << line << "'";
    EXPECT_NE(notation::TextToMove(line.substr(0, colon)), 0) << line;
    perftLines++;
  }
  EXPECT_EQ(job, kJobs);
  EXPECT_EQ(readyok, kFlood);
}

}  // namespace
}  // namespace xq::uci
