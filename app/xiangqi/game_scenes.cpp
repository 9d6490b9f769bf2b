#include "app/xiangqi/game_scenes.h"

#include <string_view>

#include "account/login_scene_builder.h"
#include "bridges/ad_sdk_manager.h"
#include "bridges/channel_sdk_manager.h"
#include "data/main_startup.h"
#include "data/review_store.h"
#include "menus/menu_scene_builder.h"
#include "modes/background_review.h"
#include "modes/mistake_deck_screen.h"
#include "platform/base/log.h"
#include "platform/driver/gallery.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "profile/define_data.h"
#include "table/game_scene_builder.h"

namespace app {
namespace {

constexpr const char* kTipToastTemplate = "prefabs/Effect/TipLife";

// Made in every new scene; on the scene's first frame (its managers have started, so texts are
// localised) it shows the store's notice, if one waits, as the game's tip toast.
class StoreNoticeToast : public plat::Component {
 public:
  void Update() override {
    plat::Destroy(gameObject());
    const plat::PrefsNotice notice = plat::PlayerPrefs::TakeNotice();
    // The mistake deck's file is told of as the profile is (it is opened by the background
    // review when the first scene loads, before this first frame).
    std::string text = StoreNoticeText(notice);
    if (text.empty()) text = data::ReviewStore::OfDataFolder().TakeNotice();
    if (text.empty()) return;
    plat::Log("PREFS: told the player: " + text);
    // Every scene of the game has a canvas; one without it loses the notice, and the log says
    // where it went missing.
    plat::GameObject* canvas = plat::GameObject::FindOrLog("Canvas");
    plat::GameObject* tip =
        canvas ? plat::Templates::Instantiate(kTipToastTemplate, canvas->transform()) : nullptr;
    if (!tip) return;
    if (auto* label = tip->GetComponentInChildren<plat::Text>()) label->text = text;
  }
};

}  // namespace

std::string StoreNoticeText(plat::PrefsNotice notice) {
  // The key and the text the table ships with, for scenes that have no text table.
  std::string_view key, shipped;
  switch (notice) {
    case plat::PrefsNotice::None:
      return "";
    case plat::PrefsNotice::DamagedAndReset:
      key = "ProfileDamaged", shipped = "存档已损坏，已重新开始";
      break;
    case plat::PrefsNotice::CannotSaveNow:
      key = "CannotSaveNow", shipped = "进度暂时无法保存";
      break;
  }
  std::string text = DefineData::Localized(key);
  return text == key ? std::string(shipped) : text;
}

void WatchStoreNotices() {
  plat::SceneManager::AddSceneLoadedListener([](plat::Scene&) {
    plat::GameObject::Create("StoreNotice")->AddComponent<StoreNoticeToast>();
  });
}

void RegisterGameScenes() {
  plat::RegisterGalleryScene();
  menus::RegisterMenuScene();   // the game scene too
  review::RegisterDeckScene();  // 错题本, from the home page and the review's list of games
}

void StartKeptServices(bool startChannel) {
  if (startChannel) {
    SDK::ChannelSDKManager* channel = SDK::CreateChannelSDKManager();
    channel->InitSDK([](bool ok) {
      if (!ok) plat::LogWarning("the channel refused to start; playing on without it");
    });
  }
  // The advertising and rating bridges, one of which carries the screen-size watch.
  SDKManager::CreateAdBridges();
  WatchStoreNotices();
  // Every kept game reviewed by itself while the player is in the menu or the review.
  review::BackgroundReview::Install();
  data::ProvisionDataFiles();  // the records database's copy and the decrypted data table
}

// A plain start opens the login scene, and the menu it loads opens on its home panel.
std::string FirstSceneName() {
  DefineData::FIGHTINGSCENENUM = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_NONE);
  return account::kLoginSceneName;
}

}  // namespace app
