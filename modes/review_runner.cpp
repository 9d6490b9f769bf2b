#include "modes/review_runner.h"

#include <algorithm>

#include <exception>
#include <utility>

#include "platform/base/log.h"

namespace review {

ReviewRunner::ReviewRunner() : engine_(std::make_unique<xq::Chalgorithm>()) {
  engine_->initZobrist();
  engine_->Startup();
}

ReviewRunner::~ReviewRunner() {
  Cancel();
}

void ReviewRunner::SetGame(const ReviewGame& game) {
  Cancel();
  game_ = game;
  scores_.assign(static_cast<size_t>(Positions()), PositionScore{});
  deep_.assign(scores_.size(), PositionScore{});
  wantDeep_.assign(scores_.size(), false);
}

void ReviewRunner::SetGame(const ReviewGame& game, const std::vector<PositionScore>& scores,
                           const std::vector<PositionScore>& deep) {
  SetGame(game);
  if (scores.size() != scores_.size() || deep.size() != deep_.size()) return;
  scores_ = scores;
  deep_ = deep;
}

int ReviewRunner::ScoredCount() const {
  int n = 0;
  for (const PositionScore& s : scores_) n += s.scored ? 1 : 0;
  return n;
}

int ReviewRunner::nextUnscored() const {
  for (size_t i = 0; i < scores_.size(); ++i)
    if (!scores_[i].scored) return static_cast<int>(i);
  return -1;
}

// Second looks come first, so a doubted move is settled before the next position is scored.
ReviewRunner::Work ReviewRunner::nextWork() const {
  for (size_t i = 0; i < wantDeep_.size(); ++i)
    if (wantDeep_[i] && !deep_[i].scored) return {static_cast<int>(i), true};
  return {nextUnscored(), false};
}

MoveVerdict ReviewRunner::Verdict(int index) const {
  if (index < 0 || index >= game_.Plies()) return MoveVerdict{};
  const int played = game_.moves[static_cast<size_t>(index)];
  const size_t i = static_cast<size_t>(index);
  if (deep_[i].scored && deep_[i + 1].scored) return JudgeMove(deep_[i], deep_[i + 1], played);
  return JudgeMove(Score(index), Score(index + 1), played);
}

bool ReviewRunner::Start(plat::DispatchQueue& queue, int depth) {
  if (running_ || nextWork().ply < 0) return false;
  // A stop request left by the table's teardown (it stops its search and leaves the flag to
  // the next game's set-up) must not stop the review's first search: no search runs now.
  xq::Chalgorithm::ClearStop();
  queue_ = &queue;
  depth_ = depth;
  secondLook_ = SecondLookDepth();
  ++run_;
  running_ = true;
  startNext();
  return running_;
}

void ReviewRunner::startNext() {
  join();
  const Work work = nextWork();
  const int ply = work.ply;
  if (ply < 0) {
    running_ = false;
    if (onFinished) onFinished();
    return;
  }
  if (!SetUpPosition(*engine_, game_, ply)) {
    // The game was checked when it was made; a move refused now leaves the rest unscored.
    plat::LogError("ReviewRunner: move " + std::to_string(ply) + " cannot be played");
    running_ = false;
    return;
  }
  const int run = run_;
  const plat::DispatchQueue::ExpectId post = queue_->ExpectPost();
  const plat::LifeRef life = life_.Ref();
  xq::Chalgorithm* engine = engine_.get();
  plat::DispatchQueue* queue = queue_;
  const int depth = work.deep ? std::max(depth_, secondLook_) : depth_;
  searching_ = true;
  try {
    worker_ = std::thread([this, engine, queue, post, life, run, work, depth] {
      // Worker thread: the engine only, then one post.
      PositionScore score = ScorePosition(*engine, depth);
      queue->PostExpected(post, life, [this, run, work, score] { onPosted(run, work, score); });
    });
  } catch (const std::exception& e) {
    queue_->CancelExpected(post);
    searching_ = false;
    running_ = false;
    plat::LogError(std::string("ReviewRunner: no worker: ") + e.what());
  }
}

void ReviewRunner::onPosted(int run, Work work, PositionScore score) {
  if (run != run_) return;  // a cancelled run
  join();
  if (!score.scored) {
    running_ = false;  // stopped from outside
    return;
  }
  const size_t ply = static_cast<size_t>(work.ply);
  if (work.deep) {
    deep_[ply] = score;
  } else {
    scores_[ply] = score;
    // The move into this position and the one out of it, each once both ends are in.
    for (size_t move : {ply - 1, ply}) {
      if (move >= static_cast<size_t>(game_.Plies()) || !scores_[move].scored ||
          !scores_[move + 1].scored)
        continue;
      if (depth_ < secondLook_ &&
          NeedsSecondLook(scores_[move], scores_[move + 1], game_.moves[move]))
        wantDeep_[move] = wantDeep_[move + 1] = true;
    }
  }
  if (onScored) onScored(work.ply);
  if (running_) startNext();
}

void ReviewRunner::join() {
  if (worker_.joinable()) worker_.join();
  searching_ = false;
}

void ReviewRunner::Cancel() {
  ++run_;
  running_ = false;
  if (!worker_.joinable()) return;
  if (searching_) xq::Chalgorithm::RequestStop();
  worker_.join();
  searching_ = false;
  // The stop was meant for this search only.
  xq::Chalgorithm::ClearStop();
}

}  // namespace review
