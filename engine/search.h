// Search tables and the move orderer of one node.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace xq {

inline constexpr int HASH_SIZE = 1 << 20;  // entries of 16 bytes: 16 MiB
inline constexpr int HASH_ALPHA = 1;       // the value is an upper bound
inline constexpr int HASH_BETA = 2;        // a lower bound
inline constexpr int HASH_PV = 3;          // exact

// Time limits of one search, in ticks of the search's clock (milliseconds). Deepening stops
// after the first iteration that ends past the soft limit; an iteration still running at the
// hard limit is abandoned through the stop flag and the last finished one's move is played,
// so the computer answers within the hard limit plus a millisecond or two whatever the position.
inline constexpr int64_t kSearchSoftLimitMs = 1000;
inline constexpr int64_t kSearchHardLimitMs = 3000;
// Nodes between two looks at the clock for the hard limit.
inline constexpr uint64_t kClockCheckNodes = 1024;
// The search scores a position as repeated once it has occurred this many times before, on the
// line searched or earlier in the game (since the last capture).
inline constexpr int kSearchRepCount = 1;

inline constexpr int PHASE_HASH = 0;
inline constexpr int PHASE_KILLER_1 = 1;
inline constexpr int PHASE_KILLER_2 = 2;
inline constexpr int PHASE_GEN_MOVES = 3;
inline constexpr int PHASE_REST = 4;

// One transposition-table entry; the slot is dwKey AND (HASH_SIZE - 1).
struct HashItem {
  uint8_t ucDepth;  // remaining depth of the search that stored it
  uint8_t ucFlag;   // HASH_ALPHA, HASH_BETA or HASH_PV
  int16_t svl;      // value; mate scores are stored free of the distance
  uint16_t wmv;     // best move found
  uint16_t wReserved;
  uint32_t dwLock0, dwLock1;
};
static_assert(sizeof(HashItem) == 16);

// Class-wide search tables, cleared at the start of every search.
struct TSearch {
  int mvResult;                   // best root move so far: the search's result
  int vlResult;                   // its value for the side to move, by the last finished depth
  int nDepthDone;                 // the last finished depth; 0 when none finished (or one move)
  int nHistoryTable[65536];       // history score per 16-bit move
  int mvKillers[LIMIT_DEPTH][2];  // two killers per distance from the root
  HashItem HashTable[HASH_SIZE];
};

// Hands out the moves of one node: the hash move, the two killers (tested with LegalMove),
// then the generated moves by history score, skipping the ones already tried.
struct SortStruct {
  int mvHash, mvKiller1, mvKiller2;
  int nPhase;
  int nIndex, nGenMoves;
  int mvs[MAX_GEN_MOVES];

  void Inita(const Chalgorithm& pos, int mvHashMove);
  int Next(const Chalgorithm& pos);  // 0 when the node has no more moves

  struct CompareHistoryComparer {
    // History score of b minus that of a: sorting with it puts the higher score first.
    static int Compare(int mvA, int mvB);
  };
};

// Sorts moves by a score per move, highest first; equal scores keep their order.
void SortMovesByScore(int* mvs, int* scores, int n);

}  // namespace xq
