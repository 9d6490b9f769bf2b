// The puzzle table "tablefen2": candidates from the books, each proven a forced win for Red by
// our provers and its proof replayed on the game's engine, then 550 chosen in rising difficulty.
//
//   GatherCandidates   step 1: the books' puzzles that may be won, deduplicated
//   ProveCandidates    step 2: the provers, several threads, with the cache of earlier runs
//   ReplayProofs       step 3: every proof played again on the game's engine
//   ShortenProofs      step 4: how short each mate can be, every Red move tried
//   ChooseShipped      step 5: the first two books whole, then the shortest mates of the rest,
//                      ordered by the length of their mate
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/content/sources.h"

namespace content {

constexpr size_t kPuzzleCount = 550;

struct Candidate {
  PuzzleSource src;
  int bookRank = 0;
  bool engineFoundMate = false;  // listed as won by an outside engine
  int engineMateIn = 0;          // the mate it found, 0 when it only saw the book line mate
  std::string fen;               // board field + " w"
  bool proven = false;
  // The prover of the certificate: "deepening" (checks and mate threats first), "proof-number",
  // or "full-width" (the shortness search, every move).
  std::string method;
  std::string certificate;
  int mateMoves = 0;  // Red moves of the certificate's longest line
  // The fewest Red moves a forced mate can take: every shorter mate was searched for with every
  // Red move and shown not to exist. Equal to mateMoves when the certificate is a shortest mate.
  int fewest = 1;
  int bookMoves() const { return static_cast<int>(src.solution.size() + 1) / 2; }
};

struct CandidateSet {
  std::vector<Candidate> cands;
  std::map<std::string, int> skippedNotWin;  // book → puzzles its book calls drawn or lost
  std::map<std::string, int> skippedStart;   // book → puzzles whose start the game refuses
};

// The three preferred books, then the other books of the validated list.
CandidateSet GatherCandidates(const std::string& sourceDir, Problems& problems);
// Proves every candidate; `budget` caps the proof-number tree. With a cache file, earlier
// results are taken from it and every new one is appended at once, so a long run can be stopped
// and taken up again.
void ProveCandidates(std::vector<Candidate>& cands, uint64_t budget, unsigned threads,
                     const std::string& cachePath);
// A proof the engine refuses is searched again by proof numbers, else the candidate is dropped.
void ReplayProofs(std::vector<Candidate>& cands, uint64_t budget, Problems& problems);
// For every proven candidate, searches every Red move for a mate shorter than its certificate,
// within `budget` nodes: a shorter mate (replayed on the engine) replaces the certificate, and
// `fewest` records how far the search got. Cached like the proofs.
void ShortenProofs(std::vector<Candidate>& cands, uint64_t budget, unsigned threads,
                   const std::string& cachePath);
// The proven candidates in shipping order: the first kPuzzleCount of them, ordered by rising
// difficulty, when there are that many; otherwise all proven ones (the caller refuses to write).
std::vector<const Candidate*> ChooseShipped(const std::vector<Candidate>& cands);

}  // namespace content
