// The command-line engine's protocol: UCI as Xiangqi programs speak it.
//
// Coordinates: a square is a file letter a-i from Red's left and a rank 1-10 from Red's side
// ("e1" is Red's king at the start, "e10" Black's); a move is two squares ("h3e3", the
// central cannon). Positions are standard Xiangqi FEN: the board field from Black's back rank
// down, then "w" or "b"; further fields are ignored.
//
// Commands: uci, isready, ucinewgame, position startpos|fen <FEN> [moves ...], go depth N
// (1-64), go perft N (1-6), go (the depth limit 64: the engine's one-second deepening limit
// ends it), stop, d, setoption (there are no options), quit. Whatever the depth, a search
// answers within the engine's hard limit of three seconds. A search or perft runs on a
// worker thread so that stop, quit and isready are answered while it runs; other commands
// wait for it to finish. "quit" stops a running job (its bestmove is still printed); the end
// of the input lets it finish. Bad input of any kind is answered with one "info string ..."
// line and changes nothing; so is a game too long to leave the search room (more moves than
// the game table lets a game have).
//
// Output: every line is written whole, with one write under one lock, whichever thread
// writes it; a job's answer (bestmove, "Nodes searched") is its last line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/notation.h"

namespace xq {
class Chalgorithm;
struct IterationInfo;
}  // namespace xq

namespace xq::uci {

// Moves in the protocol: the engine's move text (engine/notation.h), read and written there.
// The protocol's word for no move is "(none)".
inline std::string MoveName(int mv) {
  return mv == 0 ? "(none)" : notation::MoveToText(mv);
}

// Reading a command line: its words (split at blanks, tabs and line ends), and a whole decimal
// number in [lo, hi] (false for signs, junk, overflow).
std::vector<std::string_view> Tokens(std::string_view text);
bool ParseInt(std::string_view text, int lo, int hi, int* value);

// Checks a position text for the command line with the engine's one position check
// (engine/position_check.h: the form of the text, the pieces of each kind, their points, both
// kings, kings not facing, the side not to move not in check). The side to move "w" or "b" (or
// missing: Red). Returns what is wrong, empty if nothing is.
std::string CheckFen(std::string_view board, std::string_view side);

class Session {
 public:
  explicit Session(std::ostream& out);
  ~Session();  // stops a running job and waits for it
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Handles one line of input; false once the session should end ("quit").
  bool Handle(std::string_view line);
  // Waits for a running search or perft to finish (the end of the input).
  void Finish();

 private:
  void Say(std::string_view text);  // one line of output, whole even with a job running
  void Info(std::string_view text) { Say("info string " + std::string(text)); }
  void Join();
  void StopAndJoin();

  void CmdPosition(std::string_view args);
  void CmdGo(std::string_view args);
  void CmdDisplay();
  void RunSearch(int depth);
  void RunPerft(int depth);
  static void OnIteration(void* context, const IterationInfo& info);

  std::ostream& out_;
  std::mutex outLock_;
  std::unique_ptr<Chalgorithm> engine_;
  std::thread worker_;
};

// Reads commands line by line until "quit" or the end of the input, then waits for a running
// job. Returns the process's exit status.
int RunLoop(std::istream& in, std::ostream& out);

// The `bench` subcommand: searches the fixed positions to a fixed depth with the random term
// seeded and the clock held still, prints the nodes of each and the total, whose value is the
// signature of the search's behaviour. Returns the total.
uint64_t RunBench(std::ostream& out, int depth);

}  // namespace xq::uci
