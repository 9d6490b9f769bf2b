#include "modes/review_runner.h"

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
}

void ReviewRunner::SetGame(const ReviewGame& game, const std::vector<PositionScore>& scores) {
  SetGame(game);
  if (scores.size() == scores_.size()) scores_ = scores;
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

MoveVerdict ReviewRunner::Verdict(int index) const {
  if (index < 0 || index >= game_.Plies()) return MoveVerdict{};
  return JudgeMove(Score(index), Score(index + 1), game_.moves[static_cast<size_t>(index)]);
}

bool ReviewRunner::Start(plat::DispatchQueue& queue, int depth) {
  if (running_ || nextUnscored() < 0) return false;
  // A stop request left by the table's teardown (it stops its search and leaves the flag to
  // the next game's set-up) must not stop the review's first search: no search runs now.
  xq::Chalgorithm::ClearStop();
  queue_ = &queue;
  depth_ = depth;
  ++run_;
  running_ = true;
  startNext();
  return running_;
}

void ReviewRunner::startNext() {
  join();
  const int ply = nextUnscored();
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
  const int depth = depth_;
  searching_ = true;
  try {
    worker_ = std::thread([this, engine, queue, post, life, run, ply, depth] {
      // Worker thread: the engine only, then one post.
      PositionScore score = ScorePosition(*engine, depth);
      queue->PostExpected(post, life, [this, run, ply, score] { onPosted(run, ply, score); });
    });
  } catch (const std::exception& e) {
    queue_->CancelExpected(post);
    searching_ = false;
    running_ = false;
    plat::LogError(std::string("ReviewRunner: no worker: ") + e.what());
  }
}

void ReviewRunner::onPosted(int run, int ply, PositionScore score) {
  if (run != run_) return;  // a cancelled run
  join();
  if (!score.scored) {
    running_ = false;  // stopped from outside
    return;
  }
  scores_[static_cast<size_t>(ply)] = score;
  if (onScored) onScored(ply);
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
