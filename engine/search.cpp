// Iterative deepening alpha-beta with a transposition table, null move, check extension,
// killers, history and a quiescence search over captures.
#include "engine/search.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

namespace xq {

TSearch Chalgorithm::m_tagSearch;
std::atomic<bool> Chalgorithm::s_bStop{false};
std::atomic<const Chalgorithm*> Chalgorithm::s_pSearching{nullptr};
uint64_t Chalgorithm::s_nNodes = 0;
int64_t Chalgorithm::s_tStart = 0;
bool Chalgorithm::s_bHardStop = false;

namespace {

int64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Chalgorithm::TickCounter g_tick = &SteadyMilliseconds;
std::mt19937 g_random{std::random_device{}()};
Chalgorithm::IterationObserver g_observer = nullptr;
SearchBounds g_bounds;
void* g_observerContext = nullptr;

#if XQ_POSITION_CHECKS
// The thread running the search, for the misuse check.
std::atomic<std::thread::id> g_searchThread{};

// "engine object 0x..." and, for the game's own, that it is Chalgorithm::Instance().
std::string ObjectName(const Chalgorithm* e) {
  char text[64];
  std::snprintf(text, sizeof text, "%p", static_cast<const void*>(e));
  return std::string("engine object ") + text +
         (e == &Chalgorithm::Instance() ? " (Chalgorithm::Instance)" : "");
}
#endif

// Runs f when the scope ends, however it ends.
template <class F>
class AtScopeEnd {
 public:
  explicit AtScopeEnd(F f) : f_(f) {}
  ~AtScopeEnd() { f_(); }
  AtScopeEnd(const AtScopeEnd&) = delete;
  AtScopeEnd& operator=(const AtScopeEnd&) = delete;

 private:
  F f_;
};

int RandomBits() {
  return static_cast<int>(g_random() & 0x7fffffff) & RANDOM_MASK;
}

}  // namespace

void SortMovesByScore(int* mvs, int* scores, int n) {
  // Insertion sort: lists are short, and equal scores keep generation order.
  for (int i = 1; i < n; i++) {
    const int mv = mvs[i], score = scores[i];
    int j = i - 1;
    while (j >= 0 && scores[j] < score) {
      mvs[j + 1] = mvs[j];
      scores[j + 1] = scores[j];
      j--;
    }
    mvs[j + 1] = mv;
    scores[j + 1] = score;
  }
}

int SortStruct::CompareHistoryComparer::Compare(int mvA, int mvB) {
  return Chalgorithm::m_tagSearch.nHistoryTable[mvB & 0xffff] -
         Chalgorithm::m_tagSearch.nHistoryTable[mvA & 0xffff];
}

void SortStruct::Inita(const Chalgorithm& pos, int mvHashMove) {
  (void)pos;
  mvHash = mvHashMove;
  mvKiller1 = Chalgorithm::m_tagSearch.mvKillers[Chalgorithm::nDistance][0];
  mvKiller2 = Chalgorithm::m_tagSearch.mvKillers[Chalgorithm::nDistance][1];
  nPhase = PHASE_HASH;
  nIndex = nGenMoves = 0;
}

int SortStruct::Next(const Chalgorithm& pos) {
  switch (nPhase) {
    case PHASE_HASH:
      nPhase = PHASE_KILLER_1;
      if (mvHash != 0) return mvHash;
      [[fallthrough]];
    case PHASE_KILLER_1:
      nPhase = PHASE_KILLER_2;
      if (mvKiller1 != 0 && mvKiller1 != mvHash && pos.LegalMove(mvKiller1)) return mvKiller1;
      [[fallthrough]];
    case PHASE_KILLER_2:
      nPhase = PHASE_GEN_MOVES;
      if (mvKiller2 != 0 && mvKiller2 != mvHash && pos.LegalMove(mvKiller2)) return mvKiller2;
      [[fallthrough]];
    case PHASE_GEN_MOVES: {
      nPhase = PHASE_REST;
      nGenMoves = pos.GenerateMoves(mvs);
      int scores[MAX_GEN_MOVES];
      for (int i = 0; i < nGenMoves; i++) {
        scores[i] = Chalgorithm::m_tagSearch.nHistoryTable[mvs[i]];
      }
      SortMovesByScore(mvs, scores, nGenMoves);
      nIndex = 0;
      [[fallthrough]];
    }
    case PHASE_REST:
      while (nIndex < nGenMoves) {
        const int mv = mvs[nIndex++];
        if (mv != mvHash && mv != mvKiller1 && mv != mvKiller2) return mv;
      }
      return 0;
    default:
      return 0;
  }
}

void Chalgorithm::SetTickCounter(TickCounter tick) {
  g_tick = tick ? tick : &SteadyMilliseconds;
}

void Chalgorithm::SetRandomSeed(uint32_t seed) {
  g_random.seed(seed);
}

void Chalgorithm::SetSearchBounds(const SearchBounds& bounds) {
  g_bounds = bounds;
}

const SearchBounds& Chalgorithm::GetSearchBounds() {
  return g_bounds;
}

void Chalgorithm::SetIterationObserver(IterationObserver observer, void* context) {
  g_observer = observer;
  g_observerContext = context;
}

void Chalgorithm::SetPositionStruct(int depth) {
  m_nDepth = depth < 0 ? 0 : (depth > LIMIT_DEPTH ? LIMIT_DEPTH : depth);
}

int Chalgorithm::GetResult() const {
  return m_tagSearch.mvResult;
}

int Chalgorithm::GetResultValue() const {
  return m_tagSearch.vlResult;
}

int Chalgorithm::GetResultDepth() const {
  return m_tagSearch.nDepthDone;
}

// Hash table

int Chalgorithm::ProbeHash(int vlAlpha, int vlBeta, int depth) const {
  const HashItem& hsh = m_tagSearch.HashTable[m_pzobr.dwKey & (HASH_SIZE - 1)];
  if (hsh.dwLock0 != m_pzobr.dwLock0 || hsh.dwLock1 != m_pzobr.dwLock1) return -MATE_VALUE;
  int vl = hsh.svl;
  bool bMate = false;
  if (vl > WIN_VALUE) {
    vl -= nDistance;
    bMate = true;
  } else if (vl < -WIN_VALUE) {
    vl += nDistance;
    bMate = true;
  }
  if (hsh.ucDepth < depth && !bMate) return -MATE_VALUE;
  switch (hsh.ucFlag) {
    case HASH_BETA:
      return vl >= vlBeta ? vl : -MATE_VALUE;
    case HASH_ALPHA:
      return vl <= vlAlpha ? vl : -MATE_VALUE;
    default:
      return vl;
  }
}

void Chalgorithm::RecordHash(int nFlag, int vl, int depth, int mv) {
  HashItem& hsh = m_tagSearch.HashTable[m_pzobr.dwKey & (HASH_SIZE - 1)];
  if (depth < hsh.ucDepth) return;
  // A value won or lost by a perpetual check holds only for the line that led here, not for
  // the position: it is not stored. (Mates lie beyond BAN_VALUE, as distances stay below 64.)
  if ((vl > WIN_VALUE && vl <= BAN_VALUE) || (vl < -WIN_VALUE && vl >= -BAN_VALUE)) return;
  if (vl > WIN_VALUE) {
    vl += nDistance;
  } else if (vl < -WIN_VALUE) {
    vl -= nDistance;
  }
  hsh.ucDepth = static_cast<uint8_t>(depth);
  hsh.ucFlag = static_cast<uint8_t>(nFlag);
  hsh.svl = static_cast<int16_t>(vl);
  hsh.wmv = static_cast<uint16_t>(mv);
  hsh.dwLock0 = m_pzobr.dwLock0;
  hsh.dwLock1 = m_pzobr.dwLock1;
}

void Chalgorithm::SetBestMove(int mv, int depth) {
  m_tagSearch.nHistoryTable[mv & 0xffff] += depth * depth;
  int* killers = m_tagSearch.mvKillers[nDistance];
  if (killers[0] != mv) {
    killers[1] = killers[0];
    killers[0] = mv;
  }
}

// The hard limit: looked at every kClockCheckNodes nodes, it stops the search through the
// same flag as a stop from another thread; SearchMain clears it again before returning.
void Chalgorithm::CountNode() {
  if ((++s_nNodes & (kClockCheckNodes - 1)) == 0) CheckHardLimit();
}

// Also looked at before each root move after the first: a first iteration is often over in
// fewer nodes than lie between two looks.
void Chalgorithm::CheckHardLimit() {
  if ((g_bounds.clock && g_tick() - s_tStart > kSearchHardLimitMs) ||
      (g_bounds.maxNodes != 0 && s_nNodes > g_bounds.maxNodes)) {
    s_bHardStop = true;
    RequestStop();
  }
}

// Quiescence

int Chalgorithm::SearchQuiesc(int vlAlpha, int vlBeta) {
  if (StopRequested()) return 0;  // unwinding a stopped search; the value is not used
  CountNode();
  // A position seen before on this line or in the game is scored by the repetition rules:
  // a draw, or lost for the side that kept checking.
  const int nRep = RepStatus(kSearchRepCount);
  if (nRep != 0) return RepValue(nRep);
  // Step 1. Every line ends at the depth limit.
  if (IsEnd()) return Evaluate();

  int mvs[MAX_GEN_MOVES], scores[MAX_GEN_MOVES];
  int n, vlBest;
  if (InCheck()) {
    // Step 2. In check: every evasion, best history first, no standing pat.
    n = GenerateMoves(mvs);
    for (int i = 0; i < n; i++) scores[i] = m_tagSearch.nHistoryTable[mvs[i]];
    vlBest = -MATE_VALUE;
  } else {
    // Step 3. Stand pat, then captures, most valuable victim first.
    const int vl = Evaluate();
    vlBest = vl;
    if (vl >= vlBeta) return vl;
    if (vl > vlAlpha) vlAlpha = vl;
    n = GenerateMoves(mvs, true);
    for (int i = 0; i < n; i++) scores[i] = MvvLva(mvs[i]);
  }
  SortMovesByScore(mvs, scores, n);

  // Step 4. Search the moves in that order; a cut-off ends the node.
  for (int i = 0; i < n; i++) {
    if (!MakeMove(mvs[i])) continue;
    const int vl = -SearchQuiesc(-vlBeta, -vlAlpha);
    UndoMakeMove();
    if (StopRequested()) return 0;
    if (vl > vlBest) {
      if (vl >= vlBeta) return vl;
      vlBest = vl;
      if (vl > vlAlpha) vlAlpha = vl;
    }
  }

  // Step 5. No legal move in check: mated here.
  return vlBest == -MATE_VALUE ? nDistance - MATE_VALUE : vlBest;
}

// Full-width node

int Chalgorithm::SearchFull(int vlAlpha, int vlBeta, int depth, bool bNoNull) {
  if (StopRequested()) return 0;  // unwinding a stopped search; the value is not used
  // Step 1. Out of depth: captures only.
  if (depth <= 0) return SearchQuiesc(vlAlpha, vlBeta);
  CountNode();

  // Repeated positions, as in the quiescence search: without this, lines of checks given back
  // and forth would be searched to the depth limit, each check keeping its depth.
  const int nRep = RepStatus(kSearchRepCount);
  if (nRep != 0) return RepValue(nRep);

  // Step 2. At the depth limit the position is just evaluated.
  if (IsEnd()) return Evaluate();

  // Step 3. Hash probe.
  int vl = ProbeHash(vlAlpha, vlBeta, depth);
  if (vl > -MATE_VALUE) return vl;

  // Step 4. Null move.
  if (!bNoNull && !InCheck() && NullOkay()) {
    NullMove();
    vl = -SearchFull(-vlBeta, 1 - vlBeta, depth - NULL_DEPTH - 1, true);
    UndoNullMove();
    if (StopRequested()) return 0;
    if (vl >= vlBeta) return vl;
  }

  // Step 5. Move order: killers, then the rest by history.
  SortStruct sort;
  sort.Inita(*this, 0);
  int vlBest = -MATE_VALUE, nHashFlag = HASH_ALPHA, mvBest = 0;

  // Step 6. The moves, with the check extension.
  int mv;
  while ((mv = sort.Next(*this)) != 0) {
    if (!MakeMove(mv)) continue;
    const int newDepth = InCheck() ? depth : depth - 1;
    vl = -SearchFull(-vlBeta, -vlAlpha, newDepth, false);
    UndoMakeMove();
    if (StopRequested()) return 0;
    if (vl > vlBest) {
      vlBest = vl;
      if (vl >= vlBeta) {
        nHashFlag = HASH_BETA;
        mvBest = mv;
        break;
      }
      if (vl > vlAlpha) {
        nHashFlag = HASH_PV;
        mvBest = mv;
        vlAlpha = vl;
      }
    }
  }

  // Step 7. No legal move: mate or no move at all, both lost.
  if (vlBest == -MATE_VALUE) return nDistance - MATE_VALUE;

  // Step 8. Store the result, and credit the best move to history and killers.
  RecordHash(nHashFlag, vlBest, depth, mvBest);
  if (mvBest != 0) SetBestMove(mvBest, depth);
  return vlBest;
}

// Root

int Chalgorithm::SearchRoot(int depth) {
  // Step 1. Move order: the last iteration's best move first.
  SortStruct sort;
  sort.Inita(*this, m_tagSearch.mvResult);
  int vlBest = -MATE_VALUE;
  bool bFirst = true;

  // Step 2. The first move with a full window, the others with a null window first.
  int mv;
  while ((mv = sort.Next(*this)) != 0) {
    if (!bFirst) CheckHardLimit();
    if (!MakeMove(mv)) continue;
    const int newDepth = InCheck() ? depth : depth - 1;
    int vl;
    if (bFirst) {
      vl = -SearchFull(-MATE_VALUE, MATE_VALUE, newDepth, true);
      bFirst = false;
    } else {
      vl = -SearchFull(-vlBest - 1, -vlBest, newDepth, false);
      if (vl > vlBest) vl = -SearchFull(-MATE_VALUE, -vlBest, newDepth, true);
    }
    UndoMakeMove();
    if (StopRequested()) return vlBest;
    if (vl > vlBest) {
      m_tagSearch.mvResult = mv;
      vlBest = vl;
      // A little noise between moves of about the same value; never on wins and losses.
      if (g_bounds.rootNoise && vl > -WIN_VALUE && vl < WIN_VALUE) {
        const int r1 = RandomBits(), r2 = RandomBits();
        vlBest = vl + r1 - r2;
      }
    }
  }

  // Step 3. Store the root's result and credit its move.
  RecordHash(HASH_PV, vlBest, depth, m_tagSearch.mvResult);
  SetBestMove(m_tagSearch.mvResult, depth);
  return vlBest;
}

// Main loop

void Chalgorithm::CheckNoOtherSearch([[maybe_unused]] const Chalgorithm& pos,
                                     [[maybe_unused]] const char* operation) {
#if XQ_POSITION_CHECKS
  const Chalgorithm* searching = Searching();
  if (searching == nullptr) return;
  const bool sameObject = searching == &pos;
  if (sameObject && g_searchThread.load(std::memory_order_relaxed) == std::this_thread::get_id())
    return;  // the search's own moves
  std::fprintf(stderr,
               "engine misuse: %s on %s while %s is searching%s; nDistance and the search tables "
               "are class-wide, so nothing else may make or take back a move until SearchMain "
               "returns\n",
               operation, ObjectName(&pos).c_str(),
               sameObject ? "the same object" : ObjectName(searching).c_str(),
               sameObject ? " on another thread" : "");
  std::abort();
#endif
}

bool Chalgorithm::SearchMain() {
  // This object is the searching one until SearchMain returns: the misuse check of the builds
  // with position checks looks for it. (The thread first, so that a reader who finds the object
  // finds its thread too.)
#if XQ_POSITION_CHECKS
  g_searchThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
#endif
  [[maybe_unused]] const Chalgorithm* other =
      s_pSearching.exchange(this, std::memory_order_acq_rel);
#if XQ_POSITION_CHECKS
  if (other != nullptr) {
    std::fprintf(stderr,
                 "engine misuse: SearchMain on %s while %s is searching; the search tables are "
                 "class-wide, so one search runs at a time\n",
                 ObjectName(this).c_str(), ObjectName(other).c_str());
    std::abort();
  }
#endif
  const AtScopeEnd searched([] { s_pSearching.store(nullptr, std::memory_order_release); });

  // Step 1. Nothing learnt in one search carries over to the next.
  std::memset(m_tagSearch.nHistoryTable, 0, sizeof(m_tagSearch.nHistoryTable));
  std::memset(m_tagSearch.mvKillers, 0, sizeof(m_tagSearch.mvKillers));
  std::memset(static_cast<void*>(m_tagSearch.HashTable), 0, sizeof(m_tagSearch.HashTable));

  // Step 2. Start the clock and the counters.
  const int64_t tStart = g_tick();
  s_tStart = tStart;
  s_bHardStop = false;
  nDistance = 0;
  m_tagSearch.mvResult = 0;
  m_tagSearch.vlResult = 0;
  m_tagSearch.nDepthDone = 0;
  s_nNodes = 0;

  // Step 3. The legal moves; a single one is played without searching.
  int mvs[MAX_GEN_MOVES];
  const int nGen = GenerateMoves(mvs);
  int nLegal = 0;
  for (int i = 0; i < nGen; i++) {
    if (MakeMove(mvs[i])) {
      UndoMakeMove();
      m_tagSearch.mvResult = mvs[i];
      nLegal++;
    }
  }
  if (nLegal == 1) return true;

  // Every line adds up to m_nDepth entries to the whole-game history; near its end the depth
  // is cut to the room that is left.
  const int nDepthSet = m_nDepth;
  const int nRoom = MAX_HISTORY_NUM - m_nHistory;
  if (m_nDepth > nRoom) m_nDepth = nRoom;

  // Step 4. Deepen until a forced result is found or the second is up.
  for (int depth = 1; depth <= m_nDepth; depth++) {
    if (StopRequested()) break;
    const int mvBefore = m_tagSearch.mvResult;
    const int vl = SearchRoot(depth);
    if (StopRequested()) {
      // The interrupted iteration's choice rests on unfinished values: the last finished
      // iteration's move stands. In the first iteration there is none; the root has then
      // kept the best of the moves it finished (the last legal move if it finished none).
      if (depth > 1) m_tagSearch.mvResult = mvBefore;
      break;
    }
    m_tagSearch.vlResult = vl;
    m_tagSearch.nDepthDone = depth;
    if (g_observer != nullptr) {
      g_observer(g_observerContext,
                 IterationInfo{depth, vl, m_tagSearch.mvResult, s_nNodes, g_tick() - tStart});
    }
    if (vl > WIN_VALUE || vl < -WIN_VALUE) break;
    if (g_bounds.clock && g_tick() - tStart > kSearchSoftLimitMs) break;
  }
  m_nDepth = nDepthSet;
  // The hard limit's stop ends this search only; the next one must run in full. (A stop from
  // another thread is meant for this search too: the table is torn down and sets up anew.)
  if (s_bHardStop) {
    s_bHardStop = false;
    ClearStop();
  }

  // Step 5. The move is in mvResult.
  return true;
}

int Chalgorithm::GetPV(int* mvs, int nMax) {
  int n = 0;
  int mv = m_tagSearch.mvResult;
  while (n < nMax && mv != 0 && LegalMove(mv) && MakeMove(mv)) {
    mvs[n++] = mv;
    if (RepStatus(1) != 0) break;  // the line has come round to a position seen before
    const HashItem& hsh = m_tagSearch.HashTable[m_pzobr.dwKey & (HASH_SIZE - 1)];
    const bool bHit = hsh.dwLock0 == m_pzobr.dwLock0 && hsh.dwLock1 == m_pzobr.dwLock1;
    mv = bHit ? hsh.wmv : 0;
  }
  for (int i = 0; i < n; i++) UndoMakeMove();
  return n;
}

}  // namespace xq
