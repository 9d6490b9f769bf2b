#include "modes/background_review.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "data/review_store.h"
#include "modes/mistake_deck.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/time/time_system.h"
#include "profile/define_types.h"
#include "table/game_pad.h"
#include "ui/review_hook.h"

namespace review {
namespace {

constexpr const char* kMenuScene = "Scenes/MenuScene";
// A replayed record is not the player's game.
constexpr int kModeRecord = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_QiPu);
constexpr int kLookupPage = 50;

// Made in every scene: its end, at the start of the scene's teardown and before the next scene
// is built, stops the background search.
class SceneGate : public plat::Component {
 public:
  void OnDestroy() override {
    if (BackgroundReview* bg = BackgroundReview::Ins()) bg->SceneEnding();
  }
};

}  // namespace

BackgroundReview* BackgroundReview::Install() {
  if (Ins()) return Ins();
  plat::GameObject* kept = plat::GameObject::Create("BackgroundReview");
  plat::DontDestroyOnLoad(kept);
  BackgroundReview* bg = kept->AddComponent<BackgroundReview>();
  plat::SceneManager::AddSceneLoadedListener([](plat::Scene& scene) {
    BackgroundReview* bg = BackgroundReview::Ins();
    if (!bg) return;
    plat::GameObject::Create("BackgroundReviewGate")->AddComponent<SceneGate>();
    bg->SceneLoaded(scene.name());
  });
  return bg;
}

bool BackgroundReview::AllowedScene(const std::string& name) {
  return name == kMenuScene || name == ui::kReviewSceneName;
}

double BackgroundReview::now() const {
  return plat::Time::realtimeSinceStartupAsDouble();
}

void BackgroundReview::pause(const std::string& why) {
  if (!runner_.Running()) return;
  runner_.Cancel();
  plat::Log("后台复盘: 暂停 (" + why + ")");
  paused_ = true;
}

void BackgroundReview::SceneEnding() {
  sceneAllows_ = false;
  pause("换场景");
}

void BackgroundReview::SceneLoaded(const std::string& name) {
  sceneAllows_ = AllowedScene(name);
  // Opened now, so a damaged file is told of on the scene's first frame.
  if (sceneAllows_) data::ReviewStore::OfDataFolder();
  // A game may have been kept in the scene before.
  lookAgain_ = true;
  resumeAt_ = std::max(resumeAt_, now() + kSettleSeconds);
}

void BackgroundReview::Hold(const void* who) {
  if (holders_.insert(who).second) pause("让出引擎");
}

void BackgroundReview::Release(const void* who) {
  if (holders_.erase(who) != 0) resumeAt_ = std::max(resumeAt_, now() + kSettleSeconds);
}

void BackgroundReview::StopForEngineWork() {
  if (runner_.Running()) pause("让出引擎");
  resumeAt_ = std::max(resumeAt_, now() + kSettleSeconds);
}

void BackgroundReview::OnDestroy() {
  runner_.Cancel();
}

bool BackgroundReview::nextGame() {
  if (!lookAgain_) return false;
  // Newest first: the game just played is the one the player opens next.
  data::GameArchive& archive = data::GameArchive::OfDataFolder();
  data::ReviewStore& store = data::ReviewStore::OfDataFolder();
  const std::string key = JudgementKey();
  int total = 0;
  archive.Page(0, 0, &total);
  for (int first = 0; first < total; first += kLookupPage) {
    for (const data::ArchivedGame& g : archive.Page(first, kLookupPage)) {
      if (g.id <= 0 || g.mode == kModeRecord || g.moves.empty() || unreadable_.count(g.id))
        continue;
      if (store.Counts(g.id, data::GameSignature(g), key)) continue;
      std::string why;
      std::optional<ReviewGame> moves = ReviewGame::FromText(g.startFen, g.moves, &why);
      if (!moves) {
        plat::LogWarning("后台复盘: 对局 " + std::to_string(g.id) + " 无法读出: " + why);
        unreadable_.insert(g.id);
        continue;
      }
      game_ = g;
      hasGame_ = true;
      runner_.SetGame(*moves);
      plat::Log("后台复盘: 开始 " + std::to_string(g.id) + "（" + std::to_string(moves->Plies()) +
                "步）");
      return true;
    }
  }
  lookAgain_ = false;
  return false;
}

void BackgroundReview::finished() {
  KeptCounts counts;
  const bool kept = KeepReview(game_, runner_, DeckToday(), &counts);
  plat::Log("后台复盘: 完成 " + std::to_string(game_.id) + " 失误 " +
            std::to_string(counts.mistakes) + " 败着 " + std::to_string(counts.blunders) +
            " 错题 " + std::to_string(counts.cards));
  // A game that could not be kept is not scored again and again this run.
  if (!kept) unreadable_.insert(game_.id);
  ++gamesReviewed_;
  hasGame_ = false;
}

void BackgroundReview::Update() {
  if (!sceneAllows_ || !holders_.empty() || now() < resumeAt_ || runner_.Running()) return;
  plat::TimeSystem* time = plat::TimeSystem::Current();
  if (!time) return;
  // Never beside the table: its search and its moves use the class-wide search state too.
  if (GamePad::Ins()) {
    plat::LogError("后台复盘: 牌桌还在，不搜索");
    sceneAllows_ = false;
    return;
  }
  if (hasGame_ && runner_.Finished()) {
    finished();
    return;
  }
  // Scored meanwhile by the review screen: done.
  if (hasGame_ && data::ReviewStore::OfDataFolder().Counts(game_.id, data::GameSignature(game_),
                                                           JudgementKey())) {
    hasGame_ = false;
    paused_ = false;
  }
  if (hasGame_) {
    if (paused_) plat::Log("后台复盘: 继续 " + std::to_string(game_.id));
  } else if (!nextGame()) {
    return;
  }
  paused_ = false;
  runner_.onScored = [this](int) { ++positionsScored_; };
  runner_.onFinished = [this] { finished(); };
  runner_.Start(time->dispatch());
}

}  // namespace review
