// The way into the review screen from below it: the table's result panels hand over the finished
// game, the record browser names the game (start position and moves), and the review scene opens
// on it.
//
//   ui::OpenReview({fen, "h3e3 h10g8 ...", "第1局"});   // loads "Scenes/ReviewScene"
//   ui::OpenReview({});                                   // the list of kept games
//   ui::OpenReview(ui::ReviewOf(finished, "初级"));      // the game a result panel shows
//
// The review scene takes the request when it is built (TakeReviewRequest) and goes back to
// `backScene` when the player leaves it. A request whose scene is not registered changes nothing
// (one log line).
#pragma once

#include <optional>
#include <string>

#include "data/game_archive.h"

namespace ui {

inline constexpr const char* kReviewSceneName = "Scenes/ReviewScene";

struct ReviewRequest {
  std::string startFen;  // board field and side; empty: the opening
  std::string moves;     // move text ("h3e3"), one blank between two; empty: the list of games
  std::string title;     // shown over the board
  std::string backScene = "Scenes/MenuScene";
  bool blackAtFoot = false;  // the board turned, as the table showed it to a player with Black
  // The finished game itself when a result panel opens the review: its result, players, mode,
  // time and its row in the games table.
  std::optional<data::FinishedGame> game = std::nullopt;
};

// The request for a finished game of the table, shown as the table showed it.
ReviewRequest ReviewOf(const data::FinishedGame& game, std::string title);

// Keeps the request and loads the review scene at the next frame boundary.
void OpenReview(ReviewRequest request);
// The request left for the review scene, once; nothing when none is waiting.
std::optional<ReviewRequest> TakeReviewRequest();

}  // namespace ui
