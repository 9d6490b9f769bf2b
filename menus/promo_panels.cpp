/*
 * Runs the panels laid over the menus and the table: a rating prompt judged by time away, an iOS
 * invitation, an endlessly scrolling game list and the pulsing buttons that open more games.
 * OnCloned remaps a panel's references, then Start binds its taps through OnClick. BtnFun,
 * GotoMoreGame and GotoAddGame choose by the tapped object's name, so renaming an object in a
 * template changes what it does. The prompt's state is shared through DefineData's static fields,
 * which outlive the panel. Endless tweens are held in members and killed in OnDestroy.
 */
#include "menus/promo_panels.h"

#include <string>

#include "bridges/ad_sdk_harmony.h"
#include "bridges/channel_sdk_manager.h"
#include "bridges/ios_ad.h"
#include "bridges/mini_game_sdk.h"
#include "data/language_manager.h"
#include "data/settings.h"
#include "menus/public_manager_fun.h"
#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/event_system.h"
#include "platform/scene/transform.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/time/clock.h"
#include "profile/define_data.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"
#include "table/table_ui_common.h"

namespace {

using plat::GameObject;

void ButtonSound() {
  if (SoundManager* s = SoundManager::Ins()) s->PlayBtnSound();
}

// Through the pool when the scene has one, as every panel opens.
GameObject* LoadPanel(GameObject* parent, const std::string& path) {
  if (PoolManager* pool = PoolManager::Ins()) return pool->LoadPrefab(parent, path);
  return plat::Templates::Instantiate(path, parent ? parent->transform() : nullptr);
}

// Assigns the handler rather than adding one, so a second call for the same object replaces the
// first. A null object is skipped, which lets a panel do without some of its buttons.
void OnClick(GameObject* go, std::function<void(GameObject*)> fn) {
  if (go) plat::EventTriggerListener::Get(go)->onClick = std::move(fn);
}

// The canvas the panel sits on, for its toasts.
GameObject* CanvasOf(const plat::Component& c) {
  if (auto* canvas = c.GetComponentInParent<plat::Canvas>()) return canvas->gameObject();
  return GameObject::FindOrLog("Canvas");
}

void SaveProfile() {
  plat::PlayerPrefs::Save();
}

}  // namespace

// ---- the rating prompt ----

void panel_Comment::OnCloned(const plat::CloneMap& map) {
  // The copy constructor took over the template's references; without this step the clone would go
  // on using the template's objects.
  table_ui::Remap(BtnStarObj, map);
  table_ui::Remap(CloseBtn, map);
  for (auto& image : ImageAry) table_ui::Remap(image, map);
}

void panel_Comment::Start() {
  SetLanguageTextAndImage();
  // The way out comes late, so the stars are seen first.
  Invoke("ShowCloseBtn", 1.5f, [this] {
    if (CloseBtn) CloseBtn->SetActive(true);
  });
  if (BtnStarObj) {
    plat::Transform* stars = BtnStarObj->transform();
    // The last child is the stars' decoration, not a star.
    for (int i = 0; i + 1 < stars->childCount(); ++i) {
      GameObject* star = stars->GetChild(i)->gameObject();
      OnClick(star, [this](GameObject* go) { BtnFun(go); });
    }
  }
  OnClick(CloseBtn, [this](GameObject* go) { BtnFun(go); });
}

void panel_Comment::SetLanguageTextAndImage() {
  if (ImageAry.empty() || !ImageAry[0]) return;
  const LanguageManager* language = LanguageManager::Ins();
  if (!language) return;  // the panel keeps the headline it was built with
  const std::string path = language->GetLanguageImagePath("comment");
  // Both branches set the picture and then its native size, so the headline also changes in a
  // scene without a pool.
  if (PoolManager* pool = PoolManager::Ins()) {
    pool->SetImageNativeSize(path, ImageAry[0].get());
  } else {
    ImageAry[0]->sprite = path;
    ImageAry[0]->SetNativeSize();
  }
}

void panel_Comment::Thank() {
  PublicManagerFun::SetTipsText(CanvasOf(*this), "感谢评价！");
}

void panel_Comment::BtnFun(GameObject* obj) {
  if (!obj) return;
  const std::string& name = obj->name;
  ButtonSound();
  // Checked after the sound but before any action: a tap in the closing half second still clicks,
  // yet cannot start a second timer or open the store.
  if (closing_) return;  // the answer is given; the prompt is on its way out
  // The length test comes first, so name[4] exists when it is read. "star3" gives '3' - '0' = 3
  // and lights three stars; "closebtn" has eight characters and lights none.
  if (name.size() == 5 && name.rfind("star", 0) == 0 && name[4] >= '1' && name[4] <= '5')
    LightStars(name[4] - '0');
  if (name == "star1" || name == "star2" || name == "star3") {
    closing_ = true;
    Invoke("CloseAfterStars", kCloseAfterStars, [this] { plat::Destroy(gameObject()); });
    // Withdraws an earlier tap on star four or five, so leaving the game during the closing delay
    // is not timed as a store visit.
    DefineData::isGoToGoogleComment = false;
    Thank();
    DefineData::IsTodayComment = 3;
    SaveProfile();
  } else if (name == "star4" || name == "star5") {
    // Off to the store's page; how long the player stays there tells whether they rated.
    DefineData::isGoToGoogleComment = true;
    // The flag is already up here, so a pause that arrives during this call is timed. The prompt
    // stays open; OnApplicationPause closes it on the return.
    if (SDK::ChannelSDKManager::Instance) SDK::ChannelSDKManager::Instance->ShowComment();
  } else if (name == "closebtn") {
    plat::Destroy(gameObject());
  }
}

// Sets all five stars on every call, so going from five to two darkens three to five again. Stars
// are found by name, so their order under the parent does not matter, and a missing one is
// skipped.
void panel_Comment::LightStars(int n) {
  if (!BtnStarObj) return;
  for (int i = 1; i <= 5; ++i) {
    plat::Transform* star = BtnStarObj->transform()->Find("star" + std::to_string(i));
    plat::Image* image = star ? star->gameObject()->GetComponent<plat::Image>() : nullptr;
    if (image) image->sprite = i <= n ? kStarOn : kStarOff;
  }
}

// Works as a pair of calls: the pause stamps the time, the resume measures the absence, records
// the outcome and closes the prompt. Both are ignored unless a tap on star four or five raised the
// flag.
void panel_Comment::OnApplicationPause(bool paused) {
  plat::Log(std::string("panel_Comment OnApplicationPause:") + (paused ? "True" : "False"));
  if (!DefineData::isGoToGoogleComment) return;
  if (paused) {
    plat::Log("panel_Comment 去评价，开始计时");
    isBegintime = true;
    // The absence is computed from this integer. The float below is only a copy: at 100000 seconds
    // a float moves in steps of 1/128 s.
    pauseStartMicros_ = SDKManager::AbsenceClock::NowMicros();
    pauseStartTime = static_cast<float>(plat::MicrosToSeconds(pauseStartMicros_));
    return;
  }
  // Back without having been away (the store page never took the foreground): nothing measured.
  if (!isBegintime) return;
  plat::Log("panel_Comment 从评价返回");
  isBegintime = false;
  // The visit is over; the next prompt starts without one, so a later glance away from it is
  // not taken for a rating.
  DefineData::isGoToGoogleComment = false;
  const double away = SDKManager::AbsenceClock::SecondsSince(pauseStartMicros_);
  deltaTime = static_cast<float>(away);
  plat::Log("pauseDuration = " + std::to_string(away));
  // Strictly longer: with Usetime 5, an absence of 8 s sets isCommentSuccess to 1 and leaves
  // IsTodayComment alone, while exactly 5 s takes the other branch.
  if (away > Usetime) {
    Thank();
    DefineData::isCommentSuccess = 1;
  } else {
    DefineData::isCommentSuccess = 0;
    DefineData::IsTodayComment = 3;
  }
  SaveProfile();
  plat::Destroy(gameObject());
}

// ---- the iOS rating invitation ----

void QKIrateScipt::OnCloned(const plat::CloneMap& map) {
  table_ui::Remap(IrImage, map);
  table_ui::Remap(Close, map);
  table_ui::Remap(GotoIrate, map);
}

void QKIrateScipt::Start() {
  OnClick(Close, [this](GameObject*) { CloseObj(); });
  OnClick(GotoIrate, [this](GameObject*) { GoToIrateFun(); });
  SDKManager::AdZoneAggregate_IOS* ios = SDKManager::AdZoneAggregate_IOS::Ins();
  // Only the parameter value "0" swaps the pictures. The size test covers both indices, and the
  // order is crossed: [1] goes to the invitation, [0] to the button.
  if (ios && ios->AdQKSdkgetParamOf("QKIrate") == "0" && Sprites.size() >= 2) {
    if (IrImage) IrImage->sprite = Sprites[1];
    if (GotoIrate) {
      if (auto* image = GotoIrate->GetComponent<plat::Image>()) image->sprite = Sprites[0];
    }
  }
}

// Counts frame time rather than using a timer. Past two seconds the button is switched on again
// whenever it is found inactive.
void QKIrateScipt::Update() {
  tempTime += plat::Time::deltaTime();
  if (tempTime >= 2 && Close && !Close->activeSelf()) Close->SetActive(true);
}

void QKIrateScipt::GoToIrateFun() {
  ButtonSound();
  // Without the iOS bridge the tap only closes the invitation.
  if (auto* ios = SDKManager::AdZoneAggregate_IOS::Ins()) ios->AdQKSdkrateWithUrl();
  plat::Destroy(gameObject());
}

void QKIrateScipt::CloseObj() {
  ButtonSound();
  plat::Destroy(gameObject());
}

// ---- the mini-game scroller ----

void WXShaedGame::OnCloned(const plat::CloneMap& map) {
  table_ui::Remap(ContentObj, map);
  table_ui::Remap(scrollRect, map);
}

std::string WXShaedGame::GetStringAppid() {
  return Settings::Instance().GetString(settings_key::kMiniGameAppIds);
}

bool WXShaedGame::IsAtTop() const {
  return ContentObj && ContentObj->transform()->anchoredPosition().y >= 0;
}

// The sign of `first` picks the leading leg: with MovePos 3.8, 1 goes to y 380 and then -380, and
// -1 the reverse. The first leg sets off from where the list stands, and x is kept. The old
// my_sequen is overwritten, not killed, so callers must make sure none is running.
void WXShaedGame::StartLoop(float first) {
  if (!ContentObj) return;
  plat::Transform* t = ContentObj->transform();
  const float x = t->anchoredPosition().x;
  const float y = MovePos * kUnitsPerMove * first;
  my_sequen = plat::CreateSequence(ContentObj.get());
  my_sequen.Append(plat::DOAnchorPos(t, {x, y}, MoveTimes).SetEase(plat::Ease::InOutSine))
      .Append(plat::DOAnchorPos(t, {x, -y}, MoveTimes).SetEase(plat::Ease::InOutSine))
      .SetLoops(-1, plat::LoopType::Restart);
}

void WXShaedGame::Start() {
  const int w = plat::Screen::width();
  const int h = plat::Screen::height();
  // The casts keep the fraction: 1280 / 720 is 1.78 and leaves 3.8, while 1600 / 720 is 2.22 and
  // shortens the travel to 310 units. The width test avoids a division by zero.
  if (w > 0 && static_cast<float>(h) / static_cast<float>(w) >= 1.8f) MovePos = 3.1f;
  StartLoop(1);
  if (!gameObject()->activeInHierarchy() || !ContentObj) return;
  plat::Transform* content = ContentObj->transform();
  for (int i = 0; i < content->childCount(); ++i) {
    GameObject* item = content->GetChild(i)->gameObject();
    // The handler passes the item, not the button, because GotoMoreGame reads the place in the
    // list from the item's name.
    if (plat::Transform* button = item->transform()->Find("Button"))
      OnClick(button->gameObject(), [this, item](GameObject*) { GotoMoreGame(item); });
  }
}

void WXShaedGame::Update() {
  // A press anywhere on the screen counts, not just one on the list, and each new press starts the
  // countdown again.
  if (plat::Input::GetMouseButtonDown(0)) {
    // The player takes the list; it waits until two whole seconds pass untouched.
    my_sequen.Kill();
    my_sqeuentime = 2;
    isrReastmy_sqeuen = true;
  }
  speed += plat::Time::deltaTime();
  if (speed < 1) return;
  if (isrReastmy_sqeuen) {
    // The old value is tested: the first tick after a touch sees 2 and waits, the second sees 1
    // and restarts. A touch does not reset `speed`, so the second tick falls roughly one to two
    // seconds after it.
    const int before = my_sqeuentime--;
    if (before < 2 && !my_sequen.IsActive()) {
      // Set off towards the other half, so the list does not jump back the way it came.
      if (IsAtTop()) {
        // From y 120, for example, the list heads for the negative end first.
        StartLoop(-1);
        plat::Log("ScrollView is at the top!");
      } else {
        StartLoop(1);
        plat::Log("ScrollView is at the bottom!");
      }
      isrReastmy_sqeuen = false;
    }
  }
  speed = 0;
}

void WXShaedGame::OnDestroy() {
  my_sequen.Kill();
}

// Splits the identifier list at its commas and opens the entry that matches the item's number. The
// trailing comma yields one more, empty entry: "a,b," becomes "a", "b" and "".
void WXShaedGame::GotoMoreGame(GameObject* go) {
  ButtonSound();
  std::vector<std::string> ids;
  const std::string list = GetStringAppid();
  for (size_t start = 0; start <= list.size();) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    ids.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  size_t index = 0;
  const std::string name = go ? go->name : "";
  // "item12" gives index 11; a name that matches nothing leaves index 0.
  for (int n = 1; n <= 12; ++n)
    if (name == "item" + std::to_string(n)) index = static_cast<size_t>(n - 1);
  // A list shorter than the item's number ends the tap here, with only the sound played.
  if (index >= ids.size()) return;
  if (auto* wx = SDKManager::WXSDK::Ins()) wx->GotoMoreGameApp(ids[index]);
}

// ---- the more-games buttons ----

void AddDesk::OnCloned(const plat::CloneMap& map) {
  table_ui::Remap(AddBtn1, map);
  table_ui::Remap(AddBtn2, map);
  table_ui::Remap(AddDesk1, map);
  table_ui::Remap(AddDesk2, map);
}

namespace {

// One beat lasts 1.2 s and ends at scale 1, so an object built at scale 1 repeats without a jump.
// The caller keeps the returned sequence to kill it later.
plat::Sequence Pulse(GameObject* go) {
  plat::Sequence s = plat::CreateSequence(go);
  s.Append(plat::DOScale(go->transform(), 1.12f, 0.6f).SetEase(plat::Ease::InOutSine))
      .Append(plat::DOScale(go->transform(), 1.0f, 0.6f).SetEase(plat::Ease::InOutSine))
      .SetLoops(-1, plat::LoopType::Restart);
  return s;
}

}  // namespace

void AddDesk::Start() {
  // One handler serves all three buttons, since GotoAddGame tells them apart by name.
  auto go = [this](GameObject* b) { GotoAddGame(b); };
  OnClick(AddBtn1, go);
  OnClick(AddBtn2, go);
  if (plat::Transform* more = transform()->Find("moregame")) OnClick(more->gameObject(), go);
  if (AddDesk1) sequen = Pulse(AddDesk1);
  if (AddDesk2) sequen1 = Pulse(AddDesk2);
}

void AddDesk::GotoAddGame(GameObject* go) {
  if (!go) return;
  const std::string& name = go->name;
  const char* path = name == "sharedGameBtn1"   ? menus::kTemplateSharedGame2
                     : name == "sharedGameBtn2" ? menus::kTemplateSharedGame3
                     : name == "moregame"       ? menus::kTemplateSharedGame
                                                : nullptr;
  // Leaves before the sound, so an unknown name is silent.
  if (!path) return;
  ButtonSound();
  GameObject* panel = LoadPanel(gameObject(), path);
  if (!panel) return;
  panel->SetActive(true);
  // The handler holds a Ref instead of a raw pointer and tests it when tapped, as the panel may be
  // gone by then.
  plat::Ref<GameObject> keep = panel;
  auto close = [keep](GameObject*) {
    ButtonSound();
    if (keep) plat::Destroy(keep.get());
  };
  if (name == "moregame") {
    // This close button is looked up by name without regard to the panel; the hint cards search
    // below their own panel.
    OnClick(GameObject::FindOrLog("CloseSharedpanelBtn"), close);
  } else if (plat::Transform* button = panel->transform()->FindRecursive("Button")) {
    OnClick(button->gameObject(), close);
  }
}

void AddDesk::OnDestroy() {
  // The pulses repeat without end, so they are stopped here before the references are dropped.
  sequen.Kill();
  sequen1.Kill();
  AddBtn1 = nullptr;
  AddBtn2 = nullptr;
  AddDesk1 = nullptr;
  AddDesk2 = nullptr;
}
