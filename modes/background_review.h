// BackgroundReview: every kept game reviewed by itself, newest first, by the review's own
// scoring on one worker, and kept with its game (its scores, its counts of 失误 and 败着, its
// mistake deck cards: modes/mistake_deck.h). A game reviewed once under the current judgement is
// never scored again; a change of depth, thresholds or rules scores every game again.
//
//   BackgroundReview::Install();        // once, with the kept services: a kept object
//   bg->Hold(this) / bg->Release(this)  // no background search while held
//   bg->StopForEngineWork();            // before any engine work on the main thread
//
// When it runs. The engine's search tables and its distance from the root are class-wide, so no
// other search and no move made on any engine object may happen while its search runs. It runs
// only in the menu and the review scene, kSettleSeconds after the scene came or the last hold or
// engine work ended: it stops (within milliseconds, joining its worker) when a scene is torn
// down, before the next one is built, so the game scene, where the computer thinks, never sees it.
// The review screen holds it while its own runner scores and stops it before it reads a game.
// A stopped position is scored again from its start when it resumes.
//
// Frames. The worker scores one position per post (ReviewRunner), so the main thread only sets
// the next position up between two posts; on the virtual clock each position lands in a known
// frame, as the review's own do.
//
// Log lines: "后台复盘: 开始 <id>（n步）" and "后台复盘: 继续 <id>" as its search starts on a game
// or goes on with one, "后台复盘: 暂停 (<why>)" as it stops in the middle of one, "后台复盘: 完成
// <id> 失误 n 败着 n 错题 n" when a game is done. Between a start or a going-on and the next
// pause or done, a search of its runs.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "data/game_archive.h"
#include "modes/review_runner.h"
#include "platform/scene/singleton.h"

namespace review {

class BackgroundReview : public plat::Singleton_<BackgroundReview> {
 public:
  static constexpr float kSettleSeconds = 2;

  // Makes the kept object (once per world) and watches the scene changes.
  static BackgroundReview* Install();

  void Hold(const void* who);
  void Release(const void* who);
  void SetHeld(const void* who, bool held) { held ? Hold(who) : Release(who); }
  void StopForEngineWork();

  // What it is doing (tests, the benchmark)
  bool Searching() const { return runner_.Running(); }
  int64_t GameInReview() const { return hasGame_ ? game_.id : 0; }
  int PositionsScored() const { return positionsScored_; }
  int GamesReviewed() const { return gamesReviewed_; }
  bool SceneAllows() const { return sceneAllows_; }
  // A scene it runs in.
  static bool AllowedScene(const std::string& name);

  void Update() override;
  void OnDestroy() override;

  // The scene changes (called by the watch Install sets up).
  void SceneEnding();
  void SceneLoaded(const std::string& name);

 private:
  void pause(const std::string& why);
  bool nextGame();
  void finished();
  double now() const;

  ReviewRunner runner_;
  data::ArchivedGame game_;
  bool hasGame_ = false;
  bool lookAgain_ = true;         // the games table may hold a game not reviewed yet
  std::set<int64_t> unreadable_;  // kept games whose moves cannot be read, skipped this run
  std::set<const void*> holders_;
  bool sceneAllows_ = false;
  bool paused_ = false;  // stopped in the middle of a game
  double resumeAt_ = 0;
  int positionsScored_ = 0;
  int gamesReviewed_ = 0;
};

}  // namespace review
