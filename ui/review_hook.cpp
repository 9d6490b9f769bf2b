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
