// ReviewRunner: scores the positions of one game on a worker thread, one position after another,
// and hands each score to the main thread as it comes.
//
//   runner.onScored = [this](int ply) { ... };   // main thread, once per position
//   runner.SetGame(game);
//   runner.Start(time.dispatch());
//   runner.Cancel();                             // stops the search within milliseconds
//   runner.Start(...) again resumes where the scores stop
//
// Two looks. Every position is scored to the review's depth; a move that first look doubts (a
// loss worth a word, or a mate on either side: NeedsSecondLook) has both of its positions scored
// again to SecondLookDepth() (kSecondLookDepth) before the runner goes on, and its verdict is made
// from that deeper pair. A position counts as scored once its first look is in; Finished() waits
// for the second looks too.
//
// Threads. The runner has an engine object of its own, so the position the table left behind is
// never touched; the search tables are class-wide, so no other search may run meanwhile (the
// review has a scene of its own: the table and its worker are gone). The main thread sets the
// next position up, announces the worker's post (ExpectPost: on the virtual clock each position
// lands in a known frame), starts the worker; the worker only searches and posts. Cancel asks the
// search to stop and joins the worker (it returns within milliseconds); a post of a cancelled
// run is dropped by its run number.
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "modes/review_analysis.h"
#include "platform/base/lifetime.h"
#include "platform/time/dispatch.h"

namespace review {

class ReviewRunner {
 public:
  ReviewRunner();
  ~ReviewRunner();  // cancels and joins
  ReviewRunner(const ReviewRunner&) = delete;
  ReviewRunner& operator=(const ReviewRunner&) = delete;

  // A new game: the scores are dropped. Main thread, while nothing runs.
  void SetGame(const ReviewGame& game);
  // A new game with the scores kept from an earlier review: its first looks and its second
  // looks (one a position each, unscored where none was taken; else ignored).
  void SetGame(const ReviewGame& game, const std::vector<PositionScore>& scores,
               const std::vector<PositionScore>& deep);
  // Scores the positions not scored yet, from the first of them; false when there is nothing
  // to do or a search is running already. The posts are bound to the runner's own lifetime.
  bool Start(plat::DispatchQueue& queue, int depth = kReviewDepth);
  void Cancel();

  bool Running() const { return running_; }
  bool Finished() const { return ScoredCount() == Positions() && nextWork().ply < 0; }
  int Positions() const { return game_.Plies() + 1; }
  int ScoredCount() const;
  const ReviewGame& Game() const { return game_; }
  const PositionScore& Score(int ply) const { return scores_[static_cast<size_t>(ply)]; }
  // Every position's first look and second look (unscored where none was taken), to keep.
  const std::vector<PositionScore>& Scores() const { return scores_; }
  const std::vector<PositionScore>& DeepScores() const { return deep_; }
  // The verdict on move `index` (from position index to index + 1); none until both are scored.
  // From the second look's pair once it is in.
  MoveVerdict Verdict(int index) const;
  // Whether position `ply` has been looked at again, deeper (tests and figures).
  bool LookedAgain(int ply) const { return deep_[static_cast<size_t>(ply)].scored; }

  std::function<void(int ply)> onScored;  // main thread, after each position
  std::function<void()> onFinished;       // main thread, when every position is scored

 private:
  struct Work {
    int ply = -1;
    bool deep = false;
  };
  int nextUnscored() const;
  Work nextWork() const;
  void startNext();
  void onPosted(int run, Work work, PositionScore score);
  void join();

  ReviewGame game_;
  std::vector<PositionScore> scores_;
  std::vector<PositionScore> deep_;  // second looks, where a move was doubted
  std::vector<bool> wantDeep_;       // positions waiting for their second look
  std::unique_ptr<xq::Chalgorithm> engine_;
  std::thread worker_;
  plat::DispatchQueue* queue_ = nullptr;
  plat::Lifetime life_;
  int depth_ = kReviewDepth;
  int secondLook_ = kSecondLookDepth;  // SecondLookDepth() when the run started
  int run_ = 0;                        // counts Start and Cancel; a post of another run is dropped
  bool running_ = false;
  bool searching_ = false;
};

}  // namespace review
