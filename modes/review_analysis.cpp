#include "modes/review_analysis.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/notation.h"

namespace review {
namespace {

constexpr const char* kOpeningFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
// A position with one legal move is scored through the one after it; a long chain of such
// positions (checks answered by the only move) ends in the static value.
constexpr int kForcedChainLimit = 16;

std::unique_ptr<xq::Chalgorithm> FreshEngine() {
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  return engine;
}

// Plays `moves` on `engine` one by one; the first that cannot be made is reported.
bool PlayAll(xq::Chalgorithm& engine, const std::vector<int>& moves, std::string* why) {
  for (size_t i = 0; i < moves.size(); ++i) {
    const int mv = moves[i];
    if (mv == 0 || !engine.LegalMove(mv) || !engine.MakeMove(mv)) {
      if (why)
        *why = "第" + std::to_string(i + 1) + "步 " + xq::notation::MoveToText(mv) + " 不合规则";
      return false;
    }
  }
  return true;
}

std::optional<ReviewGame> Checked(ReviewGame game, std::string* why) {
  auto engine = FreshEngine();
  engine->Startup();
  engine->FromFEN(game.Fen());
  if (!PlayAll(*engine, game.moves, why)) return std::nullopt;
  return game;
}

// The legal moves of the position: how many, and the last one found.
int CountLegal(xq::Chalgorithm& engine, int& only) {
  int mvs[xq::MAX_GEN_MOVES];
  const int n = engine.GenerateMoves(mvs);
  int legal = 0;
  for (int i = 0; i < n; ++i) {
    if (engine.MakeMove(mvs[i])) {
      engine.UndoMakeMove();
      only = mvs[i];
      ++legal;
    }
  }
  return legal;
}

struct Probe {
  bool seen = false;
  int value = 0;
  int best = 0;
};

void OnIteration(void* context, const xq::IterationInfo& info) {
  auto* probe = static_cast<Probe*>(context);
  probe->seen = true;
  probe->value = info.value;
  probe->best = info.mvBest;
}

// A mate seen one ply further from the root.
int OnePlyBack(int childValue) {
  int v = -childValue;
  if (v > xq::BAN_VALUE) v -= 1;
  if (v < -xq::BAN_VALUE) v += 1;
  return v;
}

PositionScore ScoreNode(xq::Chalgorithm& engine, int depth, int chain) {
  PositionScore score;
  int only = 0;
  const int legal = CountLegal(engine, only);
  if (legal == 0) {
    score.scored = true;
    score.over = true;
    score.value = -xq::MATE_VALUE;
    return score;
  }
  if (legal == 1) {
    score.bestMove = only;
    if (chain >= kForcedChainLimit) {
      score.scored = true;
      score.value = engine.Evaluate();
      return score;
    }
    engine.MakeMove(only);
    const PositionScore child = ScoreNode(engine, depth, chain + 1);
    engine.UndoMakeMove();
    score.scored = child.scored;
    score.value = OnePlyBack(child.value);
    return score;
  }
  Probe probe;
  engine.SetPositionStruct(depth);
  xq::Chalgorithm::SetIterationObserver(&OnIteration, &probe);
  // No clock and no random spread: bounded by depth and nodes alone, a position gets the same
  // score on every machine and in every run.
  const xq::SearchBounds game = xq::Chalgorithm::GetSearchBounds();
  xq::Chalgorithm::SetSearchBounds({.clock = false, .rootNoise = false, .maxNodes = kReviewNodes});
  engine.SearchMain();
  xq::Chalgorithm::SetSearchBounds(game);
  xq::Chalgorithm::SetIterationObserver(nullptr, nullptr);
  // A search stopped from outside (the review cancelled) gives no score; the hard limit's stop
  // keeps the last finished iteration's.
  if (!probe.seen || xq::Chalgorithm::StopRequested()) return score;
  score.scored = true;
  score.value = probe.value;
  score.bestMove = engine.GetResult();
  return score;
}

int Held(int v, int cap) {
  return std::clamp(v, -cap, cap);
}

}  // namespace

// ---- ReviewGame ----

std::optional<ReviewGame> ReviewGame::FromText(std::string_view fen, std::string_view moves,
                                               std::string* why) {
  ReviewGame game;
  game.startFen = std::string(fen);
  size_t i = 0;
  while (i < moves.size()) {
    while (i < moves.size() && std::isspace(static_cast<unsigned char>(moves[i]))) ++i;
    size_t end = i;
    while (end < moves.size() && !std::isspace(static_cast<unsigned char>(moves[end]))) ++end;
    if (end == i) break;
    const std::string_view word = moves.substr(i, end - i);
    const int mv = xq::notation::TextToMove(word);
    if (mv == 0) {
      if (why)
        *why =
            "第" + std::to_string(game.moves.size() + 1) + "步 " + std::string(word) + " 不是着法";
      return std::nullopt;
    }
    game.moves.push_back(mv);
    i = end;
  }
  return Checked(std::move(game), why);
}

std::optional<ReviewGame> ReviewGame::FromIccs(std::string_view fen, std::string_view steps,
                                               std::string* why) {
  ReviewGame game;
  game.startFen = std::string(fen);
  std::string packed;
  for (char c : steps)
    if (!std::isspace(static_cast<unsigned char>(c))) packed += c;
  for (size_t i = 0; i + 4 <= packed.size(); i += 4) {
    const int mv = xq::notation::IccsToMove(std::string_view(packed).substr(i, 4));
    if (mv == 0) {
      if (why) *why = "第" + std::to_string(i / 4 + 1) + "步 " + packed.substr(i, 4) + " 不是着法";
      return std::nullopt;
    }
    game.moves.push_back(mv);
  }
  if (packed.size() % 4 != 0) {
    if (why) *why = "第" + std::to_string(packed.size() / 4 + 1) + "步 不完整";
    return std::nullopt;
  }
  return Checked(std::move(game), why);
}

std::string ReviewGame::MovesText() const {
  std::string out;
  for (int mv : moves) {
    if (!out.empty()) out += ' ';
    out += xq::notation::MoveToText(mv);
  }
  return out;
}

std::string ReviewGame::Fen() const {
  return startFen.empty() ? kOpeningFen : startFen;
}

// ---- Positions ----

bool SetUpPosition(xq::Chalgorithm& engine, const ReviewGame& game, int ply) {
  engine.Startup();
  engine.FromFEN(game.Fen());
  const int n = std::clamp(ply, 0, game.Plies());
  const std::vector<int> first(game.moves.begin(), game.moves.begin() + n);
  return PlayAll(engine, first, nullptr);
}

int SideToMoveAt(const ReviewGame& game, int ply) {
  const std::string fen = game.Fen();
  const size_t blank = fen.find(' ');
  const int start = blank != std::string::npos && blank + 1 < fen.size() && fen[blank + 1] == 'b';
  return (start + ply) & 1;
}

std::vector<std::string> ChineseNames(const ReviewGame& game) {
  auto engine = FreshEngine();
  engine->Startup();
  engine->FromFEN(game.Fen());
  std::vector<std::string> names;
  names.reserve(game.moves.size());
  for (int mv : game.moves) {
    std::string name = xq::notation::MoveToChinese(engine->ucpcSquares, mv);
    names.push_back(name.empty() ? xq::notation::MoveToText(mv) : name);
    if (!engine->LegalMove(mv) || !engine->MakeMove(mv)) break;
  }
  return names;
}

PositionScore ScorePosition(xq::Chalgorithm& engine, int depth) {
  return ScoreNode(engine, depth, 0);
}

// ---- Verdicts ----

bool IsMateValue(int value) {
  return value > xq::BAN_VALUE || value < -xq::BAN_VALUE;
}

namespace {
bool Mates(int value) {  // the side the value is of mates by force
  return value > xq::BAN_VALUE;
}
bool IsMated(int value) {  // the side the value is of is mated by force
  return value < -xq::BAN_VALUE;
}
}  // namespace

MoveVerdict JudgeMove(const PositionScore& before, const PositionScore& after, int played) {
  MoveVerdict verdict;
  if (!before.scored || !after.scored || played == 0) return verdict;
  // The value the move left the mover, against the best the position offered.
  const int left = -after.value;
  // The engine's own choice, and a move that keeps or forces a mate however long, are never
  // marked.
  if (played == before.bestMove || Mates(left)) return verdict;
  // Values between WIN_VALUE and BAN_VALUE are the search's losses by the perpetual rules, not
  // mates (and the table draws a perpetual): they are held like any large value below.
  if (IsMated(before.value)) {
    // Lost by force already: only a move that brings the mate markedly nearer is worth a word,
    // and no more than an inaccuracy: the game was lost before it (the best defence is mated one
    // ply sooner after its own move).
    const int matedIn = xq::MATE_VALUE + before.value;
    const int matedAfter = IsMated(left) ? xq::MATE_VALUE + left : matedIn;
    if (matedAfter + 1 + kMateShortening <= matedIn) {
      verdict.mark = MoveMark::Inaccuracy;
      verdict.loss = 2 * (matedIn - 1 - matedAfter);
    }
  } else {
    verdict.missedMate = Mates(before.value);
    verdict.allowedMate = IsMated(left);
    verdict.loss = std::max(0, Held(before.value, kLossCap) - Held(left, kLossCap));
    if (verdict.missedMate || verdict.allowedMate || verdict.loss >= kBlunderLoss) {
      verdict.mark = MoveMark::Blunder;
    } else if (verdict.loss >= kMistakeLoss) {
      verdict.mark = MoveMark::Mistake;
    } else if (verdict.loss >= kInaccuracyLoss) {
      verdict.mark = MoveMark::Inaccuracy;
    }
  }
  if (verdict.mark != MoveMark::None) {
    verdict.betterMove = before.bestMove;
    verdict.punishingReply = after.bestMove;
  }
  return verdict;
}

namespace {
int g_secondLookDepth = kSecondLookDepth;
}  // namespace

int SecondLookDepth() {
  return g_secondLookDepth;
}

void SetSecondLookDepth(int depth) {
  g_secondLookDepth = depth;
}

bool NeedsSecondLook(const PositionScore& before, const PositionScore& after, int played,
                     int lookLoss) {
  if (!before.scored || !after.scored || played == 0) return false;
  if (IsMateValue(before.value) || IsMateValue(after.value)) return true;
  const MoveVerdict verdict = JudgeMove(before, after, played);
  return verdict.mark != MoveMark::None || verdict.loss >= lookLoss;
}

std::string JudgementKey() {
  return "rules" + std::to_string(kJudgementRules) + "-nodes" + std::to_string(kReviewNodes) +
         "-depth" + std::to_string(kReviewDepth) + "/" + std::to_string(kSecondLookDepth) +
         "-look" + std::to_string(kSecondLookLoss) + "-loss" + std::to_string(kInaccuracyLoss) +
         "/" + std::to_string(kMistakeLoss) + "/" + std::to_string(kBlunderLoss) + "-cap" +
         std::to_string(kLossCap) + "-mate" + std::to_string(kMateShortening);
}

std::string MarkName(const MoveVerdict& verdict) {
  if (verdict.missedMate) return "漏杀";
  if (verdict.allowedMate) return "送杀";
  switch (verdict.mark) {
    case MoveMark::Inaccuracy:
      return "缓着";
    case MoveMark::Mistake:
      return "失误";
    case MoveMark::Blunder:
      return "败着";
    case MoveMark::None:
      break;
  }
  return "";
}

int RedAdvantage(const PositionScore& score, int sideToMove) {
  const int v = sideToMove == 0 ? score.value : -score.value;
  return Held(v, kCurveCap);
}

}  // namespace review
