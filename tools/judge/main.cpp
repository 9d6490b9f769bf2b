// xq-judge: measures the review's marks against a strong outside engine used as the judge
// (Debian's fairy-stockfish), so the thresholds are chosen by figures, not by feel. A
// development tool: the game itself only ever uses our engine.
//
//   xq-judge games <games.tsv> [--records N] [--engine-games N] [--engine PATH] [--seed S]
//       Writes the games to judge, one a line (id, set, start position, moves): every k-th
//       public record of the record table, and games of our engine against itself at depth 4
//       with a random legal move played instead about one move in eight (the errors a player
//       makes). The games alternate between the "tune" set and the "report" set, so the
//       thresholds are chosen on one half and reported on the other.
//   xq-judge judge <games.tsv> <judged.tsv> [--engine PATH] [--depth D] [--jobs N]
//       The judge's value of every position (for the side to move; a mate in n is
//       +-(30000 - n)) and its best move, one line a position. The slow step: run it once and
//       keep the file.
//   xq-judge report <games.tsv> <judged.tsv> [--set tune|report|all] [--depth D]
//                   [--second-look D] [--moves FILE]
//       Reviews every game of the set with the review's own scoring and marks, and prints the
//       precision and recall of its serious marks (失误, 败着, 漏杀, 送杀) against the judge's
//       real blunders: a move that loses 300 or more on the judge's scale (about a horse; values
//       held within +-1000, so a won game staying won costs nothing), or that lets a forced mate
//       in. The review's two looks are made as the review makes them (--depth and --second-look
//       change them). --moves writes one line a move with both engines' values, for choosing
//       thresholds.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/notation.h"
#include "engine/position.h"
#include "modes/review_analysis.h"
#include "tools/match/engine_process.h"

namespace {

using match::EngineProcess;

constexpr const char* kDefaultJudge = "/usr/games/fairy-stockfish";
constexpr int kJudgeMate = 30000;
// Values past this are held here, so that a won position staying won costs nothing.
constexpr int kJudgeCap = 1000;
constexpr int kJudgeBlunderLoss = 300;

struct Game {
  std::string id, set, fen;
  std::vector<std::string> moves;  // move text, "h3e3"
};

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) out.push_back(part);
  return out;
}

std::vector<Game> ReadGames(const std::string& path) {
  std::vector<Game> games;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() < 4) continue;
    Game g{f[0], f[1], f[2], {}};
    std::istringstream moves(f[3]);
    for (std::string mv; moves >> mv;) g.moves.push_back(mv);
    games.push_back(std::move(g));
  }
  return games;
}

std::string Option(int argc, char** argv, const std::string& name, const std::string& fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == name) return argv[i + 1];
  return fallback;
}

// ---- games ----

// Our engine against itself, with a random legal move now and then.
Game EngineGame(EngineProcess& engine, std::mt19937& random, int index) {
  auto pos = std::make_unique<xq::Chalgorithm>();
  pos->InitShareArithmetic();
  pos->Startup();
  Game g{"engine-" + std::to_string(index), "", pos->ToFEN(), {}};
  std::string moves;
  engine.Send("ucinewgame");
  for (int ply = 0; ply < 160; ++ply) {
    int legal[xq::MAX_GEN_MOVES];
    std::vector<int> choices;
    const int n = pos->GenerateMoves(legal);
    for (int i = 0; i < n; ++i)
      if (pos->MakeMove(legal[i])) {
        pos->UndoMakeMove();
        choices.push_back(legal[i]);
      }
    if (choices.empty()) break;
    int mv = 0;
    if (ply >= 6 && random() % 8 == 0) {
      mv = choices[random() % choices.size()];
    } else {
      double ms = 0;
      bool stopped = false;
      const std::string text =
          engine.Go("position startpos" + (moves.empty() ? "" : " moves " + moves), "depth 4", 5000,
                    5000, &ms, &stopped);
      mv = xq::notation::TextToMove(text);
    }
    if (mv == 0 || !pos->MakeMove(mv)) break;
    const std::string text = xq::notation::MoveToText(mv);
    moves += (moves.empty() ? "" : " ") + text;
    g.moves.push_back(text);
    if (pos->RepStatus(2) != 0) break;
  }
  return g;
}

int MakeGames(int argc, char** argv) {
  const std::string out = argv[2];
  const int records = std::atoi(Option(argc, argv, "--records", "24").c_str());
  const int engineGames = std::atoi(Option(argc, argv, "--engine-games", "12").c_str());
  const std::string enginePath = Option(argc, argv, "--engine", "build/bin/xiangqi-engine");
  std::mt19937 random(std::atoi(Option(argc, argv, "--seed", "7").c_str()));

  std::vector<Game> games;
  std::ifstream table(std::string(XQ_ASSET_DIR) + "/datajson/chess_score.json");
  const nlohmann::json doc = nlohmann::json::parse(table, nullptr, false);
  if (doc.is_object() && doc.contains("RECORDS")) {
    const auto& all = doc["RECORDS"];
    const size_t step = std::max<size_t>(1, all.size() / std::max(1, records));
    for (size_t i = 0; i < all.size() && static_cast<int>(games.size()) < records; i += step) {
      std::string why;
      std::optional<review::ReviewGame> game =
          review::ReviewGame::FromIccs(all[i].value("qiju", ""), all[i].value("step", ""), &why);
      if (!game || game->Plies() < 20) continue;
      Game g{"record-" + std::to_string(all[i].value("id", 0)), "", game->Fen(), {}};
      for (int mv : game->moves) g.moves.push_back(xq::notation::MoveToText(mv));
      games.push_back(std::move(g));
    }
  }
  EngineProcess engine;
  if (engineGames > 0 && !engine.Start(enginePath)) {
    std::fprintf(stderr, "xq-judge: cannot run %s\n", enginePath.c_str());
    return 2;
  }
  for (int i = 0; i < engineGames; ++i) games.push_back(EngineGame(engine, random, i));

  std::ofstream file(out);
  for (size_t i = 0; i < games.size(); ++i) {
    std::string moves;
    for (const std::string& mv : games[i].moves) moves += (moves.empty() ? "" : " ") + mv;
    file << games[i].id << '\t' << (i % 2 == 0 ? "tune" : "report") << '\t' << games[i].fen << '\t'
         << moves << '\n';
  }
  std::printf("%zu games written to %s\n", games.size(), out.c_str());
  return 0;
}

// ---- judge ----

struct Judged {
  int value = 0;  // for the side to move
  std::string best;
};

// The last "score" of the search's output lines before "bestmove".
Judged AskJudge(EngineProcess& judge, const std::string& position, int depth) {
  judge.Send(position);
  judge.Send("go depth " + std::to_string(depth));
  Judged j;
  for (std::string line; judge.ReadLine(&line, 120000);) {
    if (line.rfind("bestmove", 0) == 0) {
      std::istringstream in(line);
      std::string word;
      in >> word >> j.best;
      break;
    }
    const size_t at = line.find(" score ");
    if (at == std::string::npos) continue;
    std::istringstream in(line.substr(at + 7));
    std::string kind;
    int n = 0;
    in >> kind >> n;
    if (kind == "cp") j.value = n;
    if (kind == "mate") j.value = n > 0 ? kJudgeMate - n : -kJudgeMate - n;
  }
  return j;
}

int JudgeGames(int argc, char** argv) {
  const std::vector<Game> games = ReadGames(argv[2]);
  const std::string out = argv[3];
  const std::string path = Option(argc, argv, "--engine", kDefaultJudge);
  const int depth = std::atoi(Option(argc, argv, "--depth", "14").c_str());
  const int jobs = std::atoi(Option(argc, argv, "--jobs", "4").c_str());

  struct Item {
    size_t game;
    int ply;
  };
  std::vector<Item> items;
  for (size_t g = 0; g < games.size(); ++g)
    for (int ply = 0; ply <= static_cast<int>(games[g].moves.size()); ++ply)
      items.push_back({g, ply});
  std::vector<Judged> results(items.size());
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  auto worker = [&] {
    EngineProcess judge;
    if (!judge.Start(path)) return;
    judge.Send("uci");
    judge.Send("setoption name UCI_Variant value xiangqi");
    judge.Send("setoption name Threads value 1");
    judge.Send("setoption name Hash value 64");
    for (size_t i; (i = next++) < items.size();) {
      const Game& g = games[items[i].game];
      std::string position = "position fen " + g.fen;
      for (int k = 0; k < items[i].ply; ++k) position += (k == 0 ? " moves " : " ") + g.moves[k];
      results[i] = AskJudge(judge, position, depth);
      const size_t n = ++done;
      if (n % 100 == 0) std::fprintf(stderr, "judged %zu of %zu positions\n", n, items.size());
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();

  std::ofstream file(out);
  for (size_t i = 0; i < items.size(); ++i)
    file << games[items[i].game].id << '\t' << items[i].ply << '\t' << results[i].value << '\t'
         << results[i].best << '\n';
  std::printf("%zu positions judged at depth %d into %s\n", items.size(), depth, out.c_str());
  return 0;
}

// ---- report ----

int Held(int value) {
  return std::clamp(value, -kJudgeCap, kJudgeCap);
}
bool JudgeMate(int value) {
  return value > kJudgeMate - 1000 || value < -kJudgeMate + 1000;
}

struct Tally {
  int marked = 0, right = 0;
};

int Report(int argc, char** argv) {
  const std::vector<Game> games = ReadGames(argv[2]);
  std::map<std::string, std::map<int, int>> judged;
  {
    std::ifstream in(argv[3]);
    for (std::string line; std::getline(in, line);) {
      const std::vector<std::string> f = Split(line, '\t');
      if (f.size() >= 3) judged[f[0]][std::atoi(f[1].c_str())] = std::atoi(f[2].c_str());
    }
  }
  const std::string set = Option(argc, argv, "--set", "report");
  const int depth =
      std::atoi(Option(argc, argv, "--depth", std::to_string(review::kReviewDepth)).c_str());
  const std::string movesPath = Option(argc, argv, "--moves", "");
  // --second-look D: the moves the review doubts are judged again from both positions searched
  // to depth D, as the review does (0: the first look alone).
  const int secondLook = std::atoi(
      Option(argc, argv, "--second-look", std::to_string(review::kSecondLookDepth)).c_str());
  std::ofstream movesFile;
  if (!movesPath.empty()) {
    movesFile.open(movesPath);
    movesFile << "game\tply\tjudge_before\tjudge_after\tjudge_loss\tjudge_blunder\tours_before\t"
                 "ours_after\tours_loss\tmark\tfirst_loss\n";
  }

  int blunders = 0, caught = 0, moves = 0;
  std::map<std::string, Tally> byMark;
  Tally serious;
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  xq::Chalgorithm::ClearStop();
  for (const Game& g : games) {
    if (set != "all" && g.set != set) continue;
    std::string text;
    for (const std::string& mv : g.moves) text += (text.empty() ? "" : " ") + mv;
    std::optional<review::ReviewGame> game = review::ReviewGame::FromText(g.fen, text);
    const auto j = judged.find(g.id);
    if (!game || j == judged.end()) continue;
    std::vector<review::PositionScore> scores;
    for (int ply = 0; ply <= game->Plies(); ++ply) {
      review::SetUpPosition(*engine, *game, ply);
      scores.push_back(review::ScorePosition(*engine, depth));
    }
    // A second, deeper look at the two positions of every move the first look doubts.
    std::map<int, review::PositionScore> deep;
    auto deepScore = [&](int ply) {
      auto it = deep.find(ply);
      if (it != deep.end()) return it->second;
      review::SetUpPosition(*engine, *game, ply);
      return deep[ply] = review::ScorePosition(*engine, secondLook);
    };
    for (int ply = 0; ply < game->Plies(); ++ply) {
      const int before = j->second.count(ply) ? j->second.at(ply) : 0;
      const int after = j->second.count(ply + 1) ? j->second.at(ply + 1) : 0;
      const int loss = Held(before) + Held(after);
      // A mate let in: the side now to move mates by force, and the mover was not lost already.
      const bool letIn = after > kJudgeMate - 1000 && !(before < -kJudgeMate + 1000);
      const bool blunder = loss >= kJudgeBlunderLoss || letIn;
      review::MoveVerdict v = review::JudgeMove(scores[ply], scores[ply + 1], game->moves[ply]);
      const bool doubted = review::NeedsSecondLook(scores[ply], scores[ply + 1], game->moves[ply]);
      const int firstLoss = v.loss;
      // The values the verdict was made from (the second look's, where there was one).
      int usedBefore = scores[ply].value, usedAfter = scores[ply + 1].value;
      if (secondLook > depth && doubted) {
        const review::PositionScore b = deepScore(ply), a = deepScore(ply + 1);
        v = review::JudgeMove(b, a, game->moves[ply]);
        usedBefore = b.value;
        usedAfter = a.value;
      }
      const std::string mark = review::MarkName(v);
      const bool isSerious =
          v.mark == review::MoveMark::Mistake || v.mark == review::MoveMark::Blunder;
      moves++;
      if (blunder) blunders++;
      if (blunder && isSerious) caught++;
      if (!mark.empty()) {
        byMark[mark].marked++;
        if (blunder) byMark[mark].right++;
      }
      if (isSerious) {
        serious.marked++;
        if (blunder) serious.right++;
      }
      if (movesFile)
        movesFile << g.id << '\t' << ply << '\t' << before << '\t' << after << '\t' << loss << '\t'
                  << blunder << '\t' << usedBefore << '\t' << usedAfter << '\t' << v.loss << '\t'
                  << (mark.empty() ? "-" : mark) << '\t' << firstLoss << '\n';
      (void)JudgeMate;
    }
  }
  std::printf("set %s: %d moves, %d real blunders by the judge\n", set.c_str(), moves, blunders);
  std::printf("serious marks: %d, right %d: precision %.2f, recall %.2f (%d of %d caught)\n",
              serious.marked, serious.right,
              serious.marked ? static_cast<double>(serious.right) / serious.marked : 0.0,
              blunders ? static_cast<double>(caught) / blunders : 0.0, caught, blunders);
  for (const auto& [mark, t] : byMark)
    std::printf("  %s: %d marked, %d of them real blunders\n", mark.c_str(), t.marked, t.right);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "games" && argc >= 3) return MakeGames(argc, argv);
  if (verb == "judge" && argc >= 4) return JudgeGames(argc, argv);
  if (verb == "report" && argc >= 4) return Report(argc, argv);
  std::fprintf(stderr,
               "usage: xq-judge games <games.tsv> [--records N] [--engine-games N] [--engine PATH]"
               " [--seed S]\n"
               "       xq-judge judge <games.tsv> <judged.tsv> [--engine PATH] [--depth D]"
               " [--jobs N]\n"
               "       xq-judge report <games.tsv> <judged.tsv> [--set tune|report|all]"
               " [--depth D] [--moves FILE]\n"
               "                       [--second-look D]\n");
  return 2;
}
