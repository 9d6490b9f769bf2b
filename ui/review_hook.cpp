#include "ui/review_hook.h"

#include <utility>

#include "platform/scene/world.h"

namespace ui {
namespace {

std::optional<ReviewRequest>& Pending() {
  static std::optional<ReviewRequest> pending;
  return pending;
}

}  // namespace

ReviewRequest ReviewOf(const data::FinishedGame& game, std::string title) {
  ReviewRequest request{game.startFen, game.moves, std::move(title)};
  request.blackAtFoot = game.playerSide == 1;
  request.game = game;
  return request;
}

void OpenReview(ReviewRequest request) {
  Pending() = std::move(request);
  plat::SceneManager::LoadScene(kReviewSceneName);
}

std::optional<ReviewRequest> TakeReviewRequest() {
  std::optional<ReviewRequest> out = std::move(Pending());
  Pending().reset();
  return out;
}

}  // namespace ui
