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
//   xq-judge judge <games.tsv> <judged.tsv> [--engine PATH] [--depth D] [--nodes N] [--jobs N]
//       The judge's value of every position (for the side to move; a mate in n is
//       +-(30000 - n)), its best move and the mover's value of the move the game played there,
//       searched from the same position to the same depth; one line a position. The slow step:
//       run it once and keep the file.
//   xq-judge report <games.tsv> <judged.tsv> [--set tune|report|all] [--depth D]
//                   [--second-look D] [--look-loss L] [--moves FILE] [--jobs N]
//       Reviews every game of the set with the review's own scoring and marks, and prints the
//       precision and recall of its serious marks (失误, 败着, 漏杀, 送杀) against the judge's
//       real blunders: a move that loses 300 or more on the judge's scale (about a horse; values
//       held within +-1000, so a won game staying won costs nothing), or that lets a forced mate
//       in; and again counting a forced mate let go as one too (what 漏杀 says of a move). The
//       review's two looks are made as the review makes them (--depth and --second-look change
//       them, --look-loss the first look's loss that makes a second). --moves writes one line a
//       move with both engines' values, for choosing thresholds.
//       --jobs N reviews N games at a time, each in a process of its own.
#include <algorithm>
#include <atomic>
#include <csignal>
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

#include <sys/wait.h>
#include <unistd.h>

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
  // The mover's value of the move the game played here, searched from this same position to
  // the same depth (`go ... searchmoves`): a move's loss is the difference of two values of one
  // search tree. The values of two successive positions, each searched on its own, at times
  // disagree by a horse on a quiet move and made one false blunder on each side.
  int played = 0;
};

// The last "score" of the search's output lines before "bestmove".
Judged AskJudge(EngineProcess& judge, const std::string& position, const std::string& go) {
  judge.Send(position);
  judge.Send("go " + go);
  Judged j;
  for (std::string line; judge.ReadLine(&line, 300000);) {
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
  // --nodes N also bounds each search by nodes (single-threaded, so still the same answer in
  // every run): a deep judge's few slow positions otherwise take most of its time.
  const long nodes = std::atol(Option(argc, argv, "--nodes", "0").c_str());
  const std::string go =
      "depth " + std::to_string(depth) + (nodes > 0 ? " nodes " + std::to_string(nodes) : "");
  std::atomic<bool> failed{false};
  auto worker = [&] {
    EngineProcess judge;
    // A program that cannot be run, or is no UCI engine, answers no "uciok".
    bool ready = judge.Start(path);
    judge.Send("uci");
    std::string line;
    while (ready && line != "uciok") ready = judge.ReadLine(&line, 10000);
    if (!ready) {
      failed = true;
      return;
    }
    judge.Send("setoption name UCI_Variant value xiangqi");
    judge.Send("setoption name Threads value 1");
    judge.Send("setoption name Hash value 64");
    for (size_t i; (i = next++) < items.size();) {
      const Game& g = games[items[i].game];
      const int ply = items[i].ply;
      std::string position = "position fen " + g.fen;
      for (int k = 0; k < ply; ++k) position += (k == 0 ? " moves " : " ") + g.moves[k];
      judge.Send("ucinewgame");  // every position from the same empty tables: the same answers
      results[i] = AskJudge(judge, position, go);
      results[i].played = results[i].value;
      if (ply < static_cast<int>(g.moves.size()) && results[i].best != g.moves[ply])
        results[i].played = AskJudge(judge, position, go + " searchmoves " + g.moves[ply]).value;
      const size_t n = ++done;
      if (n % 100 == 0) std::fprintf(stderr, "judged %zu of %zu positions\n", n, items.size());
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  if (failed) {
    std::fprintf(stderr, "xq-judge: cannot run %s\n", path.c_str());
    return 2;
  }

  std::ofstream file(out);
  for (size_t i = 0; i < items.size(); ++i)
    file << games[items[i].game].id << '\t' << items[i].ply << '\t' << results[i].value << '\t'
         << results[i].best << '\t' << results[i].played << '\n';
  std::printf("%zu positions judged at depth %d into %s\n", items.size(), depth, out.c_str());
  return 0;
}

// ---- report ----

int Held(int value) {
  return std::clamp(value, -kJudgeCap, kJudgeCap);
}
// A forced mate for the side the value is of.
bool JudgeMate(int value) {
  return value > kJudgeMate - 1000;
}

// The judge's word on every position of a game, by ply.
struct JudgedPosition {
  int value = 0, played = 0;
  bool hasPlayed = false;  // a file of an older judge run has no same-root value
};
using JudgedGames = std::map<std::string, std::map<int, JudgedPosition>>;

JudgedGames ReadJudged(const std::string& path) {
  JudgedGames judged;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() < 3) continue;
    JudgedPosition& p = judged[f[0]][std::atoi(f[1].c_str())];
    p.value = std::atoi(f[2].c_str());
    p.hasPlayed = f.size() >= 5;
    if (p.hasPlayed) p.played = std::atoi(f[4].c_str());
  }
  return judged;
}

// One move of a reviewed game, both engines' words on it.
struct MoveRow {
  std::string game;
  int ply = 0;
  int judgeBefore = 0, judgePlayed = 0, judgeLoss = 0;
  bool blunder = false;    // a loss of kJudgeBlunderLoss or more, or a mate let in
  bool mateLetGo = false;  // a forced mate let go (whatever the value left)
  int oursBefore = 0, oursAfter = 0, oursLoss = 0, firstLoss = 0;
  std::string mark;  // empty: none
  bool serious = false;
};

struct ReviewSettings {
  int depth = review::kReviewDepth;
  int secondLook = review::kSecondLookDepth;
  int lookLoss = review::kSecondLookLoss;  // a first look's loss that makes a second look
};

// Reviews one game as the review does and sets each move's verdict beside the judge's.
std::vector<MoveRow> ReviewAgainstJudge(const Game& g, const std::map<int, JudgedPosition>& judged,
                                        const ReviewSettings& settings) {
  std::vector<MoveRow> rows;
  std::string text;
  for (const std::string& mv : g.moves) text += (text.empty() ? "" : " ") + mv;
  std::optional<review::ReviewGame> game = review::ReviewGame::FromText(g.fen, text);
  if (!game) return rows;
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  xq::Chalgorithm::ClearStop();
  std::vector<review::PositionScore> scores;
  for (int ply = 0; ply <= game->Plies(); ++ply) {
    review::SetUpPosition(*engine, *game, ply);
    scores.push_back(review::ScorePosition(*engine, settings.depth));
  }
  // A second, deeper look at the two positions of every move the first look doubts.
  std::map<int, review::PositionScore> deep;
  auto deepScore = [&](int ply) {
    auto it = deep.find(ply);
    if (it != deep.end()) return it->second;
    review::SetUpPosition(*engine, *game, ply);
    return deep[ply] = review::ScorePosition(*engine, settings.secondLook);
  };
  auto judgedAt = [&](int ply) {
    const auto it = judged.find(ply);
    return it == judged.end() ? JudgedPosition{} : it->second;
  };
  for (int ply = 0; ply < game->Plies(); ++ply) {
    MoveRow row;
    row.game = g.id;
    row.ply = ply;
    const JudgedPosition before = judgedAt(ply);
    row.judgeBefore = before.value;
    row.judgePlayed = before.hasPlayed ? before.played : -judgedAt(ply + 1).value;
    row.judgeLoss = std::max(0, Held(row.judgeBefore) - Held(row.judgePlayed));
    // A mate let in: the move played is mated by force, and the mover was not lost already.
    const bool letIn = JudgeMate(-row.judgePlayed) && !JudgeMate(-row.judgeBefore);
    row.blunder = row.judgeLoss >= kJudgeBlunderLoss || letIn;
    // A forced mate let go: the judge mates from here, but not after the move played.
    row.mateLetGo = JudgeMate(row.judgeBefore) && !JudgeMate(row.judgePlayed);

    review::MoveVerdict v = review::JudgeMove(scores[ply], scores[ply + 1], game->moves[ply]);
    const bool doubted =
        review::NeedsSecondLook(scores[ply], scores[ply + 1], game->moves[ply], settings.lookLoss);
    row.firstLoss = v.loss;
    // The values the verdict was made from (the second look's, where there was one).
    row.oursBefore = scores[ply].value;
    row.oursAfter = scores[ply + 1].value;
    if (settings.secondLook > settings.depth && doubted) {
      const review::PositionScore b = deepScore(ply), a = deepScore(ply + 1);
      v = review::JudgeMove(b, a, game->moves[ply]);
      row.oursBefore = b.value;
      row.oursAfter = a.value;
    }
    row.oursLoss = v.loss;
    row.mark = review::MarkName(v);
    row.serious = v.mark == review::MoveMark::Mistake || v.mark == review::MoveMark::Blunder;
    rows.push_back(row);
  }
  return rows;
}

std::string RowLine(const MoveRow& r) {
  std::ostringstream out;
  out << r.game << '\t' << r.ply << '\t' << r.judgeBefore << '\t' << r.judgePlayed << '\t'
      << r.judgeLoss << '\t' << r.blunder << '\t' << r.oursBefore << '\t' << r.oursAfter << '\t'
      << r.oursLoss << '\t' << (r.mark.empty() ? "-" : r.mark) << '\t' << r.firstLoss << '\t'
      << r.serious << '\t' << r.mateLetGo;
  return out.str();
}

MoveRow ParseRow(const std::string& line) {
  const std::vector<std::string> f = Split(line, '\t');
  MoveRow r;
  if (f.size() < 13) return r;
  r.game = f[0];
  r.ply = std::atoi(f[1].c_str());
  r.judgeBefore = std::atoi(f[2].c_str());
  r.judgePlayed = std::atoi(f[3].c_str());
  r.judgeLoss = std::atoi(f[4].c_str());
  r.blunder = f[5] == "1";
  r.oursBefore = std::atoi(f[6].c_str());
  r.oursAfter = std::atoi(f[7].c_str());
  r.oursLoss = std::atoi(f[8].c_str());
  r.mark = f[9] == "-" ? "" : f[9];
  r.firstLoss = std::atoi(f[10].c_str());
  r.serious = f[11] == "1";
  r.mateLetGo = f[12] == "1";
  return r;
}

// Reviews the games in `jobs` child processes (the engine's search tables are class-wide, so
// one process searches one position at a time), each taking every jobs-th game and handing its
// rows back through a pipe; the rows come back in the games' order whatever the jobs.
std::vector<MoveRow> ReviewAll(const std::vector<const Game*>& games, const JudgedGames& judged,
                               const ReviewSettings& settings, int jobs) {
  jobs = std::clamp(jobs, 1, std::max<int>(1, static_cast<int>(games.size())));
  struct Child {
    pid_t pid;
    int fd;
  };
  std::vector<Child> children;
  for (int k = 0; k < jobs; ++k) {
    int fds[2];
    if (pipe(fds) != 0) break;
    const pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      FILE* out = fdopen(fds[1], "w");
      for (size_t i = k; i < games.size(); i += jobs) {
        const auto j = judged.find(games[i]->id);
        if (j == judged.end()) continue;
        for (const MoveRow& r : ReviewAgainstJudge(*games[i], j->second, settings))
          std::fprintf(out, "%zu\t%s\n", i, RowLine(r).c_str());
      }
      std::fclose(out);
      _exit(0);
    }
    close(fds[1]);
    children.push_back({pid, fds[0]});
  }
  // Without a process for every share of the games, the rows would be a silent part of them.
  bool whole = static_cast<int>(children.size()) == jobs;
  std::vector<std::pair<size_t, MoveRow>> numbered;
  for (const Child& c : children) {
    FILE* in = fdopen(c.fd, "r");
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, in)) {
      std::string line(buffer);
      if (!line.empty() && line.back() == '\n') line.pop_back();
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      numbered.emplace_back(std::stoul(line.substr(0, tab)), ParseRow(line.substr(tab + 1)));
    }
    std::fclose(in);
    int status = 0;
    if (waitpid(c.pid, &status, 0) != c.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      whole = false;
  }
  if (!whole) {
    std::fprintf(stderr, "xq-judge: a reviewing process could not start or failed\n");
    return {};
  }
  std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.ply < b.second.ply;
  });
  std::vector<MoveRow> rows;
  for (auto& [i, r] : numbered) rows.push_back(std::move(r));
  return rows;
}

struct Tally {
  int marked = 0, right = 0;
};

int Report(int argc, char** argv) {
  const std::vector<Game> games = ReadGames(argv[2]);
  const JudgedGames judged = ReadJudged(argv[3]);
  const std::string set = Option(argc, argv, "--set", "report");
  ReviewSettings settings;
  settings.depth = std::atoi(Option(argc, argv, "--depth", std::to_string(settings.depth)).c_str());
  // --second-look D: the moves the review doubts are judged again from both positions searched
  // to depth D, as the review does (0: the first look alone).
  settings.secondLook =
      std::atoi(Option(argc, argv, "--second-look", std::to_string(settings.secondLook)).c_str());
  settings.lookLoss =
      std::atoi(Option(argc, argv, "--look-loss", std::to_string(settings.lookLoss)).c_str());
  const int jobs = std::atoi(Option(argc, argv, "--jobs", "1").c_str());
  const std::string movesPath = Option(argc, argv, "--moves", "");

  std::vector<const Game*> chosen;
  for (const Game& g : games)
    if (set == "all" || g.set == set) chosen.push_back(&g);
  const std::vector<MoveRow> rows = ReviewAll(chosen, judged, settings, jobs);
  if (rows.empty() && !chosen.empty()) return 2;  // said why

  std::ofstream movesFile;
  if (!movesPath.empty()) {
    movesFile.open(movesPath);
    movesFile << "game\tply\tjudge_before\tjudge_played\tjudge_loss\tjudge_blunder\tours_before\t"
                 "ours_after\tours_loss\tmark\tfirst_loss\tserious\tmate_let_go\n";
    for (const MoveRow& r : rows) movesFile << RowLine(r) << '\n';
  }
  // Two readings of a real blunder: the loss or the mate let in alone, and also counting a
  // forced mate let go (what 漏杀 says), whatever the value the move left.
  for (const bool mateLetGoCounts : {false, true}) {
    int blunders = 0, caught = 0;
    std::map<std::string, Tally> byMark;
    Tally serious;
    for (const MoveRow& r : rows) {
      const bool blunder = r.blunder || (mateLetGoCounts && r.mateLetGo);
      if (blunder) blunders++;
      if (blunder && r.serious) caught++;
      if (!r.mark.empty()) {
        byMark[r.mark].marked++;
        if (blunder) byMark[r.mark].right++;
      }
      if (r.serious) {
        serious.marked++;
        if (blunder) serious.right++;
      }
    }
    std::printf("set %s: %zu moves, %d real blunders by the judge (%s)\n", set.c_str(), rows.size(),
                blunders,
                mateLetGoCounts ? "a loss of 300, a mate let in or a forced mate let go"
                                : "a loss of 300 or a mate let in");
    std::printf("serious marks: %d, right %d: precision %.2f, recall %.2f (%d of %d caught)\n",
                serious.marked, serious.right,
                serious.marked ? static_cast<double>(serious.right) / serious.marked : 0.0,
                blunders ? static_cast<double>(caught) / blunders : 0.0, caught, blunders);
    for (const auto& [mark, t] : byMark)
      std::printf("  %s: %d marked, %d of them real blunders\n", mark.c_str(), t.marked, t.right);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // an engine that ended is a failed read, not the end of the tool
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "games" && argc >= 3) return MakeGames(argc, argv);
  if (verb == "judge" && argc >= 4) return JudgeGames(argc, argv);
  if (verb == "report" && argc >= 4) return Report(argc, argv);
  std::fprintf(stderr,
               "usage: xq-judge games <games.tsv> [--records N] [--engine-games N] [--engine PATH]"
               " [--seed S]\n"
               "       xq-judge judge <games.tsv> <judged.tsv> [--engine PATH] [--depth D]"
               " [--nodes N] [--jobs N]\n"
               "       xq-judge report <games.tsv> <judged.tsv> [--set tune|report|all]"
               " [--depth D] [--moves FILE]\n"
               "                       [--second-look D] [--look-loss L] [--jobs N]\n");
  return 2;
}
