#include "tools/content/puzzle_table.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

#include "tools/content/checks.h"
#include "tools/content/prover.h"
#include "tools/content/titles.h"

namespace fs = std::filesystem;

namespace content {

namespace {

constexpr uint64_t kQuickBudget = 100000;     // nodes for the shortest-mate search
constexpr uint64_t kListedBudget = 12000000;  // for positions an outside engine called won
constexpr uint64_t kPlainBudget = 4000000;    // for the rest

// Puzzle books in order of preference: the first two are taken whole and the third fills up,
// then the rest.
const std::vector<std::pair<std::string, std::string>> kBooks = {
    {"适情雅趣", "eglib/适情雅趣550.eglib"},
    {"梦入神机", "eglib/梦入神机.eglib"},
    {"烂柯神机", "eglib/烂柯神机.eglib"},
};

bool Prove(Candidate& c, MateProver& quick, PnProver& pn, bool quickFirst, uint64_t budget) {
  Board b;
  if (!b.SetFen(c.fen)) return false;
  ProofNode tree;
  int mate = 0;
  ProverLimits limits;
  limits.maxDepthChecks = kMaxMateMoves;
  limits.nodeBudget = kQuickBudget;
  if (quickFirst && quick.Prove(b, limits, tree, mate)) {
    c.method = "deepening";
  } else if (pn.Prove(b, kMaxMateMoves, budget, tree)) {
    c.method = "proof-number";
  } else {
    return false;
  }
  c.certificate = WriteCertificate(tree);
  c.mateMoves = TreeDepth(tree);
  return true;
}

uint64_t BudgetFor(const Candidate& c, uint64_t budget) {
  if (c.engineMateIn > 0) return budget;
  return std::min(budget, c.engineFoundMate ? kListedBudget : kPlainBudget);
}

// One proof of an earlier run, by position. A shortness search is kept on a line of its own:
// position, budget, "shortness", fewest, mate moves, and the shorter certificate or "-".
struct Cached {
  uint64_t budget = 0;
  bool proven = false;
  std::string method, certificate;
};
struct CachedShortness {
  uint64_t budget = 0;
  int fewest = 0, mateMoves = 0;
  std::string certificate;
};

// Earlier runs of every (an older name of a prover is read as today's).
struct Cache {
  std::map<std::string, Cached> proofs;
  std::map<std::string, CachedShortness> shortness;
};

Cache ReadCache(const std::string& path) {
  Cache cache;
  if (path.empty()) return cache;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.size() == 5) {
      std::string method = f[3] == "shortest" ? "deepening" : f[3];
      cache.proofs[f[0]] = Cached{std::stoull(f[1]), f[2] == "proven", method, f[4]};
    } else if (f.size() == 6 && f[2] == "shortness") {
      cache.shortness[f[0]] =
          CachedShortness{std::stoull(f[1]), std::stoi(f[3]), std::stoi(f[4]), f[5]};
    }
  }
  return cache;
}

// Runs `work` on every index of `count` over `threads` threads; `work` gets the thread's own
// state made by `make`.
template <typename Make, typename Work>
void OnThreads(size_t count, unsigned threads, Make make, Work work) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      auto state = make();
      for (size_t k; (k = next++) < count;) work(*state, k);
    });
  }
  for (std::thread& t : pool) t.join();
}

// The outside engine's list of mates: board → mate-in, 0 unknown.
std::map<std::string, int> ReadListedMates(const fs::path& path) {
  std::map<std::string, int> mates;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.size() > 3 && f[0] != "book") {
      mates[BoardField(f[2])] = f[3].empty() ? 0 : std::atoi(f[3].c_str());
    }
  }
  return mates;
}

}  // namespace

CandidateSet GatherCandidates(const std::string& sourceDir, Problems& problems) {
  fs::path src = sourceDir;
  CandidateSet set;
  std::vector<PuzzleSource> listed =
      ReadPuzzleList((src / "converted/puzzles_all_validated.jsonl").string(), problems);
  std::map<std::string, bool> bookWin;  // board → the book's own verdict
  for (const PuzzleSource& p : listed) bookWin[BoardField(p.fen)] = p.bookSaysWin;
  // The outside engine's mates are a hint where a bigger search is worth its time, and a reason
  // to try a position whose book calls it a draw (its draw may rest on rules of its own; our
  // proof decides).
  std::map<std::string, int> mates =
      ReadListedMates(src / "converted/puzzles_verified_red_wins.tsv");
  std::map<std::string, int> seenBoards;
  auto consider = [&](const PuzzleSource& p, int rank) {
    std::string board = BoardField(p.fen);
    std::string side = p.fen.size() > board.size() + 1 ? p.fen.substr(board.size() + 1, 1) : "w";
    if (side == "b" || seenBoards.count(board)) return;
    auto verdict = bookWin.find(board);
    bool bookDraw = !p.bookSaysWin || (verdict != bookWin.end() && !verdict->second);
    if (bookDraw && !mates.count(board)) {
      ++set.skippedNotWin[p.book];
      return;
    }
    Candidate c;
    c.src = p;
    c.bookRank = rank;
    c.fen = board + " w";
    c.engineFoundMate = mates.count(board) > 0;
    c.engineMateIn = c.engineFoundMate ? mates[board] : 0;
    std::string why = CheckPuzzleStart(c.fen);
    if (!why.empty()) {
      problems.push_back(p.book + " " + std::to_string(p.number) + " " + p.title + ": " + why);
      ++set.skippedStart[p.book];
      return;
    }
    seenBoards[board] = 1;
    set.cands.push_back(std::move(c));
  };
  for (size_t i = 0; i < kBooks.size(); ++i) {
    for (const PuzzleSource& p :
         ReadEglib((src / kBooks[i].second).string(), kBooks[i].first, problems)) {
      consider(p, static_cast<int>(i));
    }
  }
  for (const PuzzleSource& p : listed) {
    bool known =
        std::any_of(kBooks.begin(), kBooks.end(), [&](const auto& b) { return b.first == p.book; });
    if (!known) consider(p, static_cast<int>(kBooks.size()));
  }
  return set;
}

void ProveCandidates(std::vector<Candidate>& cands, uint64_t budget, unsigned threads,
                     const std::string& cachePath) {
  const std::map<std::string, Cached> cache = ReadCache(cachePath).proofs;
  // The likeliest mates go first.
  std::vector<size_t> order(cands.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    auto key = [&](size_t i) { return cands[i].engineMateIn > 0 ? cands[i].engineMateIn : 99; };
    return key(a) < key(b);
  });
  std::ofstream cacheOut;
  if (!cachePath.empty()) cacheOut.open(cachePath, std::ios::app);
  std::atomic<size_t> done{0}, provenSoFar{0};
  std::mutex logMutex;
  struct Provers {
    MateProver quick{20};
    PnProver pn;
  };
  OnThreads(
      order.size(), threads, [] { return std::make_unique<Provers>(); },
      [&](Provers& provers, size_t k) {
        Candidate& c = cands[order[k]];
        uint64_t cBudget = BudgetFor(c, budget);
        auto hit = cache.find(c.fen);
        bool fresh = false;
        if (hit != cache.end() && (hit->second.proven || hit->second.budget >= cBudget)) {
          c.proven = hit->second.proven;
          c.method = hit->second.method;
          c.certificate = hit->second.certificate;
        } else {
          c.proven = Prove(c, provers.quick, provers.pn, true, cBudget);
          fresh = true;
        }
        size_t n = ++done;
        size_t p = provenSoFar += c.proven;
        std::lock_guard<std::mutex> lock(logMutex);
        if (fresh && cacheOut) {
          cacheOut << c.fen << "\t" << cBudget << "\t" << (c.proven ? "proven" : "failed") << "\t"
                   << (c.method.empty() ? "-" : c.method) << "\t"
                   << (c.certificate.empty() ? "-" : c.certificate) << std::endl;
        }
        if (fresh && c.proven) std::cerr << "  proved " << c.src.book << " " << c.src.title << "\n";
        if (n % 50 == 0)
          std::cerr << "  " << n << "/" << cands.size() << " tried, " << p << " proven\n";
      });
}

void ReplayProofs(std::vector<Candidate>& cands, uint64_t budget, Problems& problems) {
  for (Candidate& c : cands) {
    if (!c.proven) continue;
    CertificateCheck check = CheckCertificate(c.fen, c.certificate);
    // A shortest-mate proof that the engine refuses (its table may join lines that repeat) is
    // searched again by proof numbers.
    if (!check.error.empty() && c.method == "deepening") {
      MateProver quick(16);
      PnProver pn;
      c.proven = Prove(c, quick, pn, false, budget);
      if (c.proven) check = CheckCertificate(c.fen, c.certificate);
    }
    if (c.proven && !check.error.empty()) {
      problems.push_back(c.src.book + " " + c.src.title + ": engine refuses proof: " + check.error);
      c.proven = false;
    }
    if (c.proven) c.mateMoves = check.mateMoves;
  }
}

void ShortenProofs(std::vector<Candidate>& cands, uint64_t budget, unsigned threads,
                   const std::string& cachePath) {
  const std::map<std::string, CachedShortness> cache = ReadCache(cachePath).shortness;
  std::vector<Candidate*> proven;
  for (Candidate& c : cands) {
    if (c.proven) proven.push_back(&c);
  }
  std::ofstream cacheOut;
  if (!cachePath.empty()) cacheOut.open(cachePath, std::ios::app);
  std::atomic<size_t> done{0};
  std::mutex logMutex;
  // A table of 2^24 entries: the search revisits most of what it has seen at the next depth.
  OnThreads(
      proven.size(), threads, [] { return std::make_unique<MateProver>(24); },
      [&](MateProver& prover, size_t k) {
        Candidate& c = *proven[k];
        CachedShortness result;
        auto hit = cache.find(c.fen);
        bool fresh = hit == cache.end() || hit->second.mateMoves != c.mateMoves ||
                     (hit->second.fewest < c.mateMoves && hit->second.budget < budget);
        if (!fresh) {
          result = hit->second;
        } else {
          result = CachedShortness{budget, c.mateMoves, c.mateMoves, "-"};
          Board b;
          ProofNode tree;
          int fewest = 0;
          b.SetFen(c.fen);
          MateProver::Reach reach = prover.ShortestMate(b, c.mateMoves - 1, budget, tree, fewest);
          result.fewest = std::min(fewest, c.mateMoves);
          if (reach == MateProver::Reach::Mate) {
            // Kept only when the game's engine plays it out: it must also keep clear of the
            // draws the search left out.
            std::string certificate = WriteCertificate(tree);
            CertificateCheck check = CheckCertificate(c.fen, certificate);
            if (check.error.empty() && check.mateMoves == fewest) result.certificate = certificate;
          }
        }
        if (result.certificate != "-") {
          c.certificate = result.certificate;
          c.mateMoves = result.fewest;
          c.method = "full-width";
        }
        c.fewest = result.fewest;
        size_t n = ++done;
        std::lock_guard<std::mutex> lock(logMutex);
        if (fresh && cacheOut) {
          cacheOut << c.fen << "\t" << result.budget << "\tshortness\t" << result.fewest << "\t"
                   << result.mateMoves << "\t" << result.certificate << std::endl;
        }
        if (fresh) {
          std::cerr << "  " << n << "/" << proven.size() << " " << c.src.book << " " << c.src.title
                    << ": mate in " << c.mateMoves
                    << (c.fewest == c.mateMoves ? ", shortest"
                                                : ", none shorter than " + std::to_string(c.fewest))
                    << "\n";
        }
      });
}

std::vector<const Candidate*> ChooseShipped(const std::vector<Candidate>& cands) {
  std::vector<const Candidate*> proven;
  for (const Candidate& c : cands) {
    if (c.proven) proven.push_back(&c);
  }
  std::stable_sort(proven.begin(), proven.end(), [](const Candidate* a, const Candidate* b) {
    int ga = std::min(a->bookRank, 2), gb = std::min(b->bookRank, 2);
    if (ga != gb) return ga < gb;
    if (ga < 2) return false;  // whole books keep their order
    if (a->bookRank != b->bookRank) return a->bookRank < b->bookRank;
    return a->mateMoves < b->mateMoves;
  });
  if (proven.size() < kPuzzleCount) return proven;
  proven.resize(kPuzzleCount);
  // Difficulty rises with the length of the proven mate; the books' order only among equals.
  std::stable_sort(proven.begin(), proven.end(), [](const Candidate* a, const Candidate* b) {
    auto key = [](const Candidate* c) {
      return std::make_tuple(c->mateMoves, c->bookRank, c->src.number);
    };
    return key(a) < key(b);
  });
  return proven;
}

}  // namespace content
