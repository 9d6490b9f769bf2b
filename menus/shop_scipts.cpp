/*
 * Runs the shop panel: three pages of gold, boards and props, where presses on the buy buttons are
 * routed by button name to a rewarded video, a gold pack payment or a purchase with gold. Balances
 * and owned boards live in DefineData and PlayerPrefs, so a purchase changes them, saves, and then
 * redraws whatever shows them. Purchases that need a confirmation share one dialog, which holds a
 * single pending action. The video rewards share one cool-down mechanism driven by the table
 * kAdSlots: the start time is stored in PlayerPrefs, and a step that reschedules itself each
 * second counts down on the button. Awake must bind the step names before Start resumes the
 * cool-downs.
 */
#include "menus/shop_scipts.h"

#include <memory>
#include <string_view>
#include <utility>

#include "bridges/activity.h"
#include "bridges/android_sdk_manager.h"
#include "bridges/channel_sdk_manager.h"
#include "data/localization_manager.h"
#include "data/timer_tools.h"
#include "menus/game_menu_manager.h"
#include "menus/public_manager_fun.h"
#include "menus/show_big_panl.h"
#include "platform/base/log.h"
#include "platform/scene/transform.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/time/clock.h"
#include "profile/board_skins.h"
#include "profile/define_data.h"
#include "table/game_pad_ui.h"
#include "table/pool_manager.h"
#include "table/table_ui_common.h"
#include "table/tips.h"

namespace {

using table_ui::ButtonSound;
using table_ui::L;
using table_ui::Remap;

// The price in gold of one undo or one hint. The test before buying and the deduction both use it,
// so they cannot drift apart.
constexpr int kPropPrice = 200;
constexpr float kPageWidth = 750;
constexpr const char* kWhite = "<color='#FFFFFF'>";
constexpr const char* kBrown = "<color='#964628'>";
constexpr const char* kNotEnoughGold = "金币不足";
constexpr const char* kBoardItem = "棋盘x1";
// The dialog of a pack where no payment exists; the gold and the end follow.
constexpr const char* kTrialText = "桌面版没有真实支付，这是试用：确认后直接获得";

// The board of a board button "P2Btn1", "P2Btn2", ... (one a row of the boards table, in its
// order), or null.
const BoardSkin* BoardOfButton(std::string_view name) {
  // The position in the boards table is the link between a button name and its row, so the buttons
  // must be numbered in table order. The result points into the table itself and is not a copy.
  const std::vector<BoardSkin>& boards = BoardSkins::All();
  for (size_t i = 0; i < boards.size(); ++i)
    if (name == menus::BoardButtonName(static_cast<int>(i))) return &boards[i];
  return nullptr;
}

void SetActive(plat::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Null for a null parent or an index past the last child, which lets callers chain lookups without
// testing each step. A negative index is not tested for.
plat::GameObject* ChildOf(plat::GameObject* go, int i) {
  return go && i < go->childCount() ? go->child(i) : nullptr;
}

// A Text on the object itself wins over one further down.
plat::Text* TextOf(plat::GameObject* go) {
  if (!go) return nullptr;
  if (auto* t = go->GetComponent<plat::Text>()) return t;
  return go->GetComponentInChildren<plat::Text>(true);
}

void SetText(plat::GameObject* go, const std::string& text) {
  if (plat::Text* t = TextOf(go)) t->text = text;
}

// The manager sets the string and a matching font; without a manager only the string is set and
// the font stays as it is.
void Localize(plat::Text* text, std::string_view key) {
  if (!text) return;
  if (auto* loc = LocalizationManager::Ins()) {
    loc->LocalizeAndSetFont(text, key);
  } else {
    text->text = L(key);
  }
}

// Every change of a balance goes to disk at once: a purchase is never lost to a kill.
void SaveProfile() {
  plat::PlayerPrefs::Save();
}

// The table's counters and the shop's purse line, wherever they are shown.
void RefreshBalances() {
  // Call this after the balances have changed, since it reads them afresh. The table and the shop
  // may each be absent, so both are tested.
  if (GamePadUI* ui = GamePadUI::Ins()) ui->UpdatePorpNum();
  if (ShopScipts* shop = ShopScipts::Ins(); shop && shop->Purse) {
    shop->Purse->text = L("jinbi") + " " + std::to_string(DefineData::GetGold.Get()) + "    悔棋 " +
                        std::to_string(DefineData::GetPropHuiqi.Get()) + "    提示 " +
                        std::to_string(DefineData::GetPropTips.Get());
  }
}

// Replaces only the first "{0}", whose length is the 3 below. With the value "提示x1", "A {0} B"
// becomes "A 提示x1 B"; a text without the mark comes back unchanged.
std::string ReplacePlaceholder(std::string text, const std::string& value) {
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace

// One row per rewarded video: the PlayerPrefs key of the start time, the name of the countdown
// step, the members holding the full and the remaining wait, and the index in BuyBtns. Rows 0 and
// 1 are the gold videos, 2 the undo, 3 the hint; other methods pick rows by these positions. The
// step names must equal those bound in Awake, or Invoke cannot find them.
const ShopScipts::AdSlot ShopScipts::kAdSlots[4] = {
    {"WatchAdsGetGoldTime", "WatchAdsDaoJiShiGold", &ShopScipts::watchAdsCDGold,
     &ShopScipts::watchTimeGold, 0},
    {"WatchAdsGetGoldTime2", "WatchAdsDaoJiShiGold2", &ShopScipts::watchAdsCDGold2,
     &ShopScipts::watchTimeGold2, 1},
    {"WatchAdsGetHuiqiTime", "WatchAdsDaoJiShiHuiqi", &ShopScipts::watchAdsCDHuiqi,
     &ShopScipts::watchTimeHuqi, 8},
    {"WatchAdsGetTipsTime", "WatchAdsDaoJiShiTips", &ShopScipts::watchAdsCDTips,
     &ShopScipts::watchTimeTips, 9},
};

// ---- lifecycle ----

ShopScipts::ShopScipts(const ShopScipts& other)
    : plat::Singleton_<ShopScipts>(other),
      TopUi_Toggle(other.TopUi_Toggle),
      SelectMapBtns(other.SelectMapBtns),
      MapParentTrans(other.MapParentTrans),
      BuyBtns(other.BuyBtns),
      BuyPanl2Obj(other.BuyPanl2Obj),
      TipsPrefab(other.TipsPrefab),
      BuyTitle(other.BuyTitle),
      AdhuiBtn(other.AdhuiBtn),
      AdTipsBtn(other.AdTipsBtn),
      CloseBtn(other.CloseBtn),
      Purse(other.Purse),
      PropOnePice(other.PropOnePice),
      watchAdsCDGold(other.watchAdsCDGold),
      watchAdsCDGold2(other.watchAdsCDGold2),
      watchAdsCDHuiqi(other.watchAdsCDHuiqi),
      watchAdsCDTips(other.watchAdsCDTips) {}

// The copy constructor takes over the source's scene references, and this passes them through the
// clone map so the copy works on its own objects. A new reference field has to be added in both
// places. The running countdowns and the slide are not copied.
void ShopScipts::OnCloned(const plat::CloneMap& map) {
  Remap(TopUi_Toggle, map);
  for (auto& r : SelectMapBtns) Remap(r, map);
  Remap(MapParentTrans, map);
  for (auto& r : BuyBtns) Remap(r, map);
  for (auto& r : BuyPanl2Obj) Remap(r, map);
  Remap(TipsPrefab, map);
  for (auto& r : BuyTitle) Remap(r, map);
  Remap(AdhuiBtn, map);
  Remap(AdTipsBtn, map);
  Remap(CloseBtn, map);
  Remap(Purse, map);
}

// daoJiShi schedules its next step by name, so each step name in kAdSlots needs its binding here
// before Start runs the first countdown.
void ShopScipts::Awake() {
  BindMethod("WatchAdsDaoJiShiGold", [this] { WatchAdsDaoJiShiGold(); });
  BindMethod("WatchAdsDaoJiShiGold2", [this] { WatchAdsDaoJiShiGold2(); });
  BindMethod("WatchAdsDaoJiShiHuiqi", [this] { WatchAdsDaoJiShiHuiqi(); });
  BindMethod("WatchAdsDaoJiShiTips", [this] { WatchAdsDaoJiShiTips(); });
}

void ShopScipts::OnDestroy() {
  // The slide's completion handler holds a bare pointer to the pages, so the slide must not
  // outlive the panel.
  slide_.Kill();
  // A board preview belongs to the shop: it goes with it.
  if (plat::GameObject* node = plat::GameObject::Find(menus::kShopNodeName)) {
    for (int i = 0; i < node->childCount(); ++i)
      if (node->child(i)->GetComponent<ShowBigPanl>()) plat::Destroy(node->child(i));
  }
}

void ShopScipts::Start() {
  // Step 1. The tab labels: gold selected.
  setTabLabels(0);

  // Step 2. Every button reports to the dispatch; every board's picture opens its preview.
  for (auto& b : BuyBtns) {
    if (!b) continue;
    plat::GameObject* go = b->gameObject();
    // The listener hands over the button's object because ALLBtnFun chooses the action by that
    // object's name.
    b->onClick.AddListener(lifeRef(), [this, go] { ALLBtnFun(go); });
  }
  // A video button in its cool-down takes no press; a tap on it says when it is ready again.
  for (const AdSlot& slot : kAdSlots) {
    // The handler below keeps a reference to the row, which stays valid because kAdSlots is
    // static.
    plat::Button* b = buyButton(slot.button);
    if (!b) continue;
    plat::EventTriggerListener::Get(b->gameObject())->onClick = [this, &slot](plat::GameObject*) {
      coolingTip(slot);
    };
  }
  for (auto& panel : BuyPanl2Obj) {
    // Child 1 of a board panel is its picture. selectPad reads the chosen board from the same
    // child, so the layout has to stay in step with both.
    if (plat::GameObject* picture = ChildOf(panel, 1))
      plat::EventTriggerListener::Get(picture)->onClick = [this](plat::GameObject* go) {
        MenuBtnFun(go);
      };
  }
  if (CloseBtn)
    plat::EventTriggerListener::Get(CloseBtn)->onClick = [this](plat::GameObject*) {
      CloseBtnFun();
    };

  // Step 3. The gold videos, or the daily claims of a build without advertisements.
  if (!Android_SDkManager::NoAdcommon) {
    for (auto& title : BuyTitle) Localize(title, "kanshipinhuoqu");
    RecoveryTimeGold();
    RecoveryTimeGold2();
  } else {
    // The two gold buttons show their text child here and hide the other one; the text is filled
    // in further down.
    for (size_t i : {size_t{0}, size_t{1}}) {
      if (plat::Button* b = buyButton(i)) {
        SetActive(ChildOf(b->gameObject(), 0), true);
        SetActive(ChildOf(b->gameObject(), 1), false);
      }
    }
    // Buttons 8 and 9 are the undo and hint videos of kAdSlots. Their cool-downs are still resumed
    // in step 4, which changes the children of a button but never shows the button itself again.
    for (size_t i : {size_t{8}, size_t{9}})
      if (plat::Button* b = buyButton(i)) b->gameObject()->SetActive(false);
    for (auto& title : BuyTitle)
      if (title) title->gameObject()->SetActive(false);
    const char* dateKeys[] = {"DateTimeGold_one", "DateTimeGold_three"};
    const std::string today = DateTime::Now().DateText();
    for (size_t i = 0; i < 2; ++i) {
      plat::Button* b = buyButton(i);
      if (!b) continue;
      bool claimed = false;
      if (plat::PlayerPrefs::HasKey(dateKeys[i])) {
        try {
          claimed =
              TimerTools::ParseGeneral(plat::PlayerPrefs::GetString(dateKeys[i])).DateText() >=
              today;
        } catch (const DateTimeFormatError&) {
          claimed = false;  // a date that does not read is no claim
        }
      }
      SetText(ChildOf(b->gameObject(), 0), claimed ? "明日" + L("lingqu") : L("lingqu"));
      b->interactable = !claimed;
    }
  }

  // Step 4. The prop videos in both builds.
  RecoveryTimeHuiqi();
  RecoveryTimeTips();

  // Step 5. The boards, the tabs (gold on), the advertisement controls of the props page.
  updateShopbtn();
  if (TopUi_Toggle) {
    for (int i = 0; i < TopUi_Toggle->childCount(); ++i) {
      plat::GameObject* go = TopUi_Toggle->child(i);
      // Only the first tab starts on, matching the label colours set in step 1.
      if (auto* toggle = go->GetComponent<plat::Toggle>()) toggle->SetIsOn(i == 0);
      plat::EventTriggerListener::Get(go)->onClick = [this](plat::GameObject* t) {
        ToggleChange(t);
      };
    }
  }
  if (Android_SDkManager::NoAdcommon) {
    SetActive(AdhuiBtn, false);
    SetActive(AdTipsBtn, false);
  }
  // Fills the purse line for the first time; later changes of a balance call the same function.
  RefreshBalances();
}

// ---- tabs ----

void ShopScipts::setTabLabels(int selected) {
  // The order is that of the pages: gold, boards, props. Selecting 1 colours the boards label
  // white and the other two brown, through colour tags wrapped round the text.
  const std::string labels[] = {L("jinbi"), "棋盘", "道具"};
  for (size_t i = 0; i < SelectMapBtns.size() && i < 3; ++i) {
    plat::Text* text = TextOf(ChildOf(SelectMapBtns[i], 1));
    if (!text) continue;
    text->text = (static_cast<int>(i) == selected ? kWhite : kBrown) + labels[i] + "</color>";
  }
}

void ShopScipts::ToggleChange(plat::GameObject* toggle) {
  if (TopUi_Toggle) {
    for (int i = 0; i < TopUi_Toggle->childCount(); ++i)
      if (auto* t = TopUi_Toggle->child(i)->GetComponent<plat::Toggle>()) t->SetIsOn(false);
  }
  // A null toggle gives an empty name, which matches no page, so the method returns before the
  // pointer is used again.
  const std::string name = toggle ? toggle->name : "";
  int page = -1;
  if (name == "Toggle1 (0)") page = 0;
  if (name == "Toggle1 (1)") page = 1;
  if (name == "Toggle1 (2)") page = 2;
  if (page < 0) return;
  if (auto* t = toggle->GetComponent<plat::Toggle>()) t->SetIsOn(true);
  SelectMapBtn(page);
  setTabLabels(page);
}

void ShopScipts::SelectMapBtn(int index) {
  ButtonSound();
  if (!MapParentTrans) return;
  plat::Transform* pages = MapParentTrans->transform();
  // The pages lie side by side under one parent, and the parent moves left to bring a page into
  // view: index 0 gives x = 0, index 1 gives -750, index 2 gives -1500.
  const float x = -kPageWidth * static_cast<float>(index);
  // A quick second press would otherwise leave two tweens pulling the same x towards different
  // pages.
  slide_.Kill();
  // OutBack runs past the target and comes back; the completion handler then sets the exact
  // resting place, with y and z at zero.
  slide_ = plat::DOLocalMoveX(pages, x, 0.5f).SetEase(plat::Ease::OutBack).OnComplete([pages, x] {
    pages->SetLocalPosition({x, 0, 0});
  });
}

// ---- buying ----

plat::Button* ShopScipts::buyButton(size_t index) const {
  // Null both for an index beyond the list and for an entry that is not set, so callers test only
  // the result.
  return index < BuyBtns.size() ? BuyBtns[index].get() : nullptr;
}

void ShopScipts::tip(const std::string& text) {
  PublicManagerFun::SetTipsText(gameObject(), text);
}

void ShopScipts::updateAllPropGold() {
  RefreshBalances();
}

std::string ShopScipts::GetProductIdByBuyInput(const std::string& gooldid) {
  // Accepts exactly "P1BuyGold" followed by one digit from 1 to 4; "P1BuyGold3" gives
  // productId[2]. Anything else gives an empty string, which ALLBtnFun takes to mean that the
  // button is not a gold pack.
  if (gooldid.size() != 10 || gooldid.compare(0, 9, "P1BuyGold") != 0) return "";
  const char digit = gooldid[9];
  if (digit < '1' || digit > '4') return "";
  return DefineData::productId[static_cast<size_t>(digit - '1')];
}

int ShopScipts::GetProductIdbyDiamond(const std::vector<std::string>& productIdArray,
                                      const std::vector<int>& goldsArray,
                                      const std::string& inputProductId) {
  // The two lists are parallel, and the shorter one bounds the search. The result -1 means no such
  // product, and payment and trialPayment stop on a negative amount.
  for (size_t i = 0; i < productIdArray.size() && i < goldsArray.size(); ++i)
    if (productIdArray[i] == inputProductId) return goldsArray[i];
  return -1;
}

bool ShopScipts::IsBuyFun() {
  // Tests against PropOnePice, so the caller must set that price first. A balance equal to the
  // price is enough: 200 gold buys a prop at 200. A refusal also shows the tip, so callers just
  // return.
  if (DefineData::GetGold >= PropOnePice) return true;
  tip(kNotEnoughGold);
  plat::Log("钱不够");
  return false;
}

// Only opens the dialog with the item's name in its question. What the confirmation does is set
// separately by the caller.
void ShopScipts::ShowTips(const std::string& _text) {
  if (!TipsPrefab) return;
  TipsPrefab->SetActive(true);
  TipsPrefab->transform()->SetAsLastSibling();
  if (Tips* tips = TipsPrefab->GetComponent<Tips>())
    tips->ShowTips("shop", ReplacePlaceholder(L("niquedinggoumai"), _text));
}

void ShopScipts::buyWithConfirmation(const std::string& item, int price,
                                     std::function<void()> buy) {
  // Sets the shared price, tests the gold, opens the dialog and stores the purchase as its pending
  // action. Nothing is deducted until the dialog is confirmed; the caller's `buy` then changes the
  // balances and saves.
  PropOnePice = price;
  if (!IsBuyFun()) return;
  ShowTips(item);
  Tips* tips = TipsPrefab ? TipsPrefab->GetComponent<Tips>() : nullptr;
  if (!tips) return;
  // A later press replaces this action. The gold is tested again at the confirmation: a button
  // pressed while the dialog was open may have spent it.
  tips->OnClickCompleteCallBack = [this, tips, price, buy = std::move(buy)] {
    // The closure goes with the line that clears it: what it holds is copied out first.
    std::function<void()> action = buy;
    ShopScipts* shop = this;
    const int cost = price;
    // Cleared before the purchase runs, so one dialog buys once, and a second confirmation finds
    // no action left.
    tips->OnClickCompleteCallBack = nullptr;
    // Another press may have put its own price into the shared field while the dialog was open, so
    // this purchase's price is restored before the second test.
    shop->PropOnePice = cost;
    if (!shop->IsBuyFun()) return;
    action();
    shop->updateAllPropGold();
  };
}

void ShopScipts::rewardedVideo(const AdSlot& slot, std::function<void()> reward,
                               std::string tipText) {
  // Without a channel there is no video and no reward. Otherwise the answer comes through the
  // callback, possibly after the shop has closed, which is why the callback holds a Ref that it
  // can test rather than a bare `this`.
  SDK::ChannelSDKManager* channel = SDK::ChannelSDKManager::Instance;
  if (!channel) return;
  plat::Ref<ShopScipts> self(this);
  // One reward for one video, however often the channel repeats its answer.
  auto answered = std::make_shared<bool>(false);
  channel->ShowRewardedVideoAd(
      [self, &slot, reward = std::move(reward), tipText = std::move(tipText), answered](bool done) {
        if (!done || *answered) return;
        *answered = true;
        // The reward and its cool-down are the player's even when the shop closed meanwhile.
        reward();
        // The wait counts from the moment of the reward, not from the press. The key must be
        // stored before recoveryTime below, which reads it back to work out the remaining seconds.
        plat::PlayerPrefs::SetString(slot.key, std::to_string(NowTime()));
        SaveProfile();
        RefreshBalances();
        if (!self) return;
        self->tip(tipText);
        self->recoveryTime(slot);
      });
}

int ShopScipts::PackGold(const std::string& name) {
  // Goes from button name to product id to gold amount, with -1 for a name that is no pack. The
  // tables are copied into vectors only because the lookup takes vectors.
  const std::vector<std::string> ids(DefineData::productId.begin(), DefineData::productId.end());
  const std::vector<int> golds(DefineData::Golds.begin(), DefineData::Golds.end());
  return GetProductIdbyDiamond(ids, golds, GetProductIdByBuyInput(name));
}

void ShopScipts::payment(const std::string& name) {
  // The id and the amount are both fixed before the channel is asked, so the callback credits the
  // pack that was pressed, whatever happens in the shop meanwhile.
  const std::string id = GetProductIdByBuyInput(name);
  const int gold = PackGold(name);
  SDK::ChannelSDKManager* channel = SDK::ChannelSDKManager::Instance;
  if (gold < 0 || !channel) return;
  plat::Ref<ShopScipts> self(this);
  auto answered = std::make_shared<bool>(false);
  channel->Payment(id, [self, gold, answered](bool paid) {
    if (!paid || *answered) return;
    *answered = true;
    // Paid is paid: the gold is credited even when the shop has closed.
    DefineData::GetGold += gold;
    // Saved before the labels are refreshed and the tip appears, so the credit is on disk by the
    // time the player sees it.
    SaveProfile();
    RefreshBalances();
    if (self) self->tip("金币+" + std::to_string(gold));
  });
}

void ShopScipts::trialPayment(const std::string& name) {
  // Uses the same dialog as the gold purchases, so it replaces any action pending there.
  // Confirming leads into payment, and the gold is still credited only by the channel's answer.
  const int gold = PackGold(name);
  Tips* tips = TipsPrefab ? TipsPrefab->GetComponent<Tips>() : nullptr;
  if (gold < 0 || !tips) return;
  TipsPrefab->SetActive(true);
  TipsPrefab->transform()->SetAsLastSibling();
  tips->ShowTips("shop", std::string(kTrialText) + std::to_string(gold) + "金币，不收取任何费用。");
  tips->OnClickCompleteCallBack = [this, tips, name] {
    const std::string product = name;  // the closure goes with the next line
    ShopScipts* shop = this;
    tips->OnClickCompleteCallBack = nullptr;
    shop->payment(product);
  };
}

void ShopScipts::coolingTip(const AdSlot& slot) {
  plat::Button* b = buyButton(slot.button);
  // A button that takes presses is handled by its own click listener, so this speaks up only while
  // the button is disabled.
  if (!b || b->interactable) return;
  plat::GameObject* face = ChildOf(b->gameObject(), 0);
  // Reads the remaining time from the label that daoJiShi rewrites each second, so the tip shows
  // the same time as the button.
  plat::Text* countdown = face ? face->GetComponent<plat::Text>() : nullptr;
  if (!countdown) return;
  tip(countdown->text + " 后可领取");
}

void ShopScipts::ALLBtnFun(plat::GameObject* go) {
  ButtonSound();
  const std::string name = go ? go->name : "";
  // The first button pays 100 gold on row 0 of kAdSlots, the second 300 on row 1, each with its
  // own cool-down.
  if (name == "P1AddGold1" || name == "P1AddGold2") {
    const bool second = name == "P1AddGold2";
    const int amount = second ? 300 : 100;
    rewardedVideo(
        kAdSlots[second ? 1 : 0], [amount] { DefineData::GetGold += amount; },
        "金币+" + std::to_string(amount));
  } else if (!GetProductIdByBuyInput(name).empty()) {
    // Both ways reach payment in the end; where no real payment is taken, a dialog that says so
    // comes first.
    if (SDK::Activity::Current().TakesRealPayments())
      payment(name);
    else
      trialPayment(name);
  } else if (const BoardSkin* board = BoardOfButton(name)) {
    boardButton(*board);
  } else if (name == "P3Btn1" || name == "P3Btn2") {
    const bool undo = name == "P3Btn1";
    const std::string item = undo ? "悔棋x1" : "提示x1";
    // The item text is captured by copy because the action runs later, after this method has
    // returned.
    buyWithConfirmation(item, kPropPrice, [this, undo, item] {
      if (undo) {
        DefineData::GetPropHuiqi += 1;
      } else {
        DefineData::GetPropTips += 1;
      }
      // buyWithConfirmation has tested the balance just before this action, so the deduction
      // cannot take it below zero: 200 gold leaves 0.
      DefineData::GetGold -= kPropPrice;
      SaveProfile();
      tip(L("BuySussces") + " " + item);
    });
  } else if (name == "P3Btn3") {
    rewardedVideo(
        kAdSlots[2], [] { DefineData::GetPropHuiqi += 1; }, "悔棋X1");
  } else if (name == "P3Btn4") {
    rewardedVideo(
        kAdSlots[3], [] { DefineData::GetPropTips += 1; }, "提示X1");
  }
  // Any other name: nothing.
}

// ---- boards ----

void ShopScipts::boardButton(const BoardSkin& board) {
  // One button serves both purposes: a press on an owned board puts it into use, and a press on
  // any other starts its purchase. Buying does not select the board; that takes another press.
  if (BoardSkins::Owns(board)) {
    selectPad(BoardSkins::IndexOf(board.sprite));
    return;
  }
  // The key and the price are copied out of the row so that the delayed action carries its own
  // values.
  const std::string key = board.owned;
  const int price = board.price;
  if (board.confirm) {
    // Writing "1" under the board's key marks it as owned. The balance labels are not refreshed in
    // this action because buyWithConfirmation does so after it.
    buyWithConfirmation(kBoardItem, price, [this, key, price] {
      DefineData::GetGold -= price;
      plat::PlayerPrefs::SetString(key, "1");
      SaveProfile();
      tip(L("BuySussces") + " " + kBoardItem);
      updateShopbtn();
    });
    return;
  }
  // Bought at the press, without the dialog (the fourth board); once owned it is chosen like
  // the others.
  PropOnePice = price;
  if (!IsBuyFun()) return;
  DefineData::GetGold -= price;
  plat::PlayerPrefs::SetString(key, "1");
  SaveProfile();
  // This path does not go through buyWithConfirmation, so it has to refresh the balances itself.
  updateAllPropGold();
  tip(std::string("购买成功 ") + kBoardItem);
  updateShopbtn();
}

void ShopScipts::updateShopbtn() {
  // The board in use is recognised by address, so InUse must point into the same table that All
  // returns.
  const BoardSkin* inUse = BoardSkins::InUse();
  const std::vector<BoardSkin>& boards = BoardSkins::All();
  for (size_t i = 0; i < boards.size(); ++i) {
    plat::Transform* t = transform()->FindRecursive(menus::BoardButtonName(static_cast<int>(i)));
    if (!t) continue;
    plat::GameObject* button = t->gameObject();
    if (BoardSkins::Owns(boards[i])) {
      SetText(ChildOf(button, 0), inUse == &boards[i] ? "使用中" : "未使用");
      // Child 1 is hidden for owned boards only; for the others just the price is written and the
      // child stays as it was.
      SetActive(ChildOf(button, 1), false);
    } else {
      SetText(ChildOf(button, 0), std::to_string(boards[i].price));
    }
  }
}

void ShopScipts::selectPad(int index) {
  // An index without a panel or picture yields null, and the method then leaves the current choice
  // alone. The index comes from the boards table, so BuyPanl2Obj has to be in the same order.
  plat::GameObject* picture = index >= 0 && index < static_cast<int>(BuyPanl2Obj.size())
                                  ? ChildOf(BuyPanl2Obj[static_cast<size_t>(index)], 1)
                                  : nullptr;
  auto* image = picture ? picture->GetComponent<plat::Image>() : nullptr;
  if (!image) return;
  // What is stored as the player's board is the sprite of its picture in the shop, so changing
  // that picture in the template changes the saved value too.
  DefineData::GetPlayerUserPadID = image->sprite;
  SaveProfile();
  // With a table open, its board changes at once; otherwise only the stored choice changes.
  if (GamePadUI* ui = GamePadUI::Ins()) ui->UpdatePadImage();
  updateShopbtn();
}

void ShopScipts::MenuBtnFun(plat::GameObject* go) {
  plat::GameObject* node = plat::GameObject::Find(menus::kShopNodeName);
  PoolManager* pool = PoolManager::Ins();
  if (!node || !pool || !go) return;
  // The preview goes under the node named kShopNodeName, the same node OnDestroy searches when it
  // removes previews.
  plat::GameObject* preview = pool->LoadPrefab(node, menus::kTemplateShowBigPanl);
  if (!preview) return;
  auto* from = go->GetComponent<plat::Image>();
  auto* to = ChildOf(preview, 1) ? ChildOf(preview, 1)->GetComponent<plat::Image>() : nullptr;
  // One preview template serves all boards: child 1 takes over the sprite of the tapped picture.
  if (from && to) to->sprite = from->sprite;
  preview->SetActive(true);
}

// ---- cool-downs ----

int64_t ShopScipts::NowTime() {
  plat::Clock* clock = plat::Time::Current();
  // Without a virtual clock this is simply the real time. Under a virtual clock the cool-downs
  // have to follow that clock instead, or advancing it would not shorten them.
  if (!clock || clock->source() != plat::ClockSource::Virtual) return TimerTools::GetNowTime();
  const auto seconds = static_cast<int64_t>(clock->realtimeSinceStartupAsDouble());
  // Set once, at the first call under a virtual clock, to tie virtual seconds to real time. If
  // that call comes at real time 1000 with 5 virtual seconds gone, start is 995, and at 65 virtual
  // seconds the result is 1060.
  static const int64_t start = TimerTools::GetNowTime() - seconds;
  return start + seconds;
}

namespace {

std::string StartTime(const char* key) {
  // With no cool-down stored, the start time is given as now, in the same text form as a stored
  // one.
  if (!plat::PlayerPrefs::HasKey(key)) return std::to_string(ShopScipts::NowTime());
  return plat::PlayerPrefs::GetString(key);
}

}  // namespace

std::string ShopScipts::WatchAdsTimeGold() {
  return StartTime(kAdSlots[0].key);
}
std::string ShopScipts::WatchAdsTimeGold2() {
  return StartTime(kAdSlots[1].key);
}
std::string ShopScipts::WatchAdsTimeHuiqi() {
  return StartTime(kAdSlots[2].key);
}
std::string ShopScipts::WatchAdsTimeTips() {
  return StartTime(kAdSlots[3].key);
}

void ShopScipts::recoveryTime(const AdSlot& slot) {
  // Refers to the shop's own counter for this slot, so writing to it sets the value that daoJiShi
  // counts down.
  int& left = this->*slot.left;
  if (plat::PlayerPrefs::HasKey(slot.key)) {
    // A start time that does not read as a number counts as long past.
    int64_t start = 0;
    bool read = false;
    try {
      size_t used = 0;
      const std::string text = plat::PlayerPrefs::GetString(slot.key);
      start = std::stoll(text, &used);
      // std::stoll stops at the first character that is no digit, so "12ab" would pass as 12.
      // Comparing the used length with the whole text rejects such values.
      read = used == text.size();
    } catch (const std::exception&) {
      read = false;
    }
    if (read) {
      // A start time later than now (the clock was set back) lengthens the wait by as much.
      const int elapsed = TimerTools::GetSecondInterval(NowTime(), start);
      // With a wait of 60 seconds and 45 already gone, 15 remain. Time spent with the shop closed
      // counts too, because only the start time is stored.
      if (elapsed < this->*slot.cd) left = this->*slot.cd - elapsed;
    }
  } else if (plat::Button* b = buyButton(slot.button)) {
    // No stored start means no wait: the button is enabled and shows child 1 in place of the
    // countdown in child 0.
    b->interactable = true;
    left = 0;
    SetActive(ChildOf(b->gameObject(), 1), true);
    SetActive(ChildOf(b->gameObject(), 0), false);
  }
  daoJiShi(slot);
}

void ShopScipts::daoJiShi(const AdSlot& slot) {
  int& left = this->*slot.left;
  plat::Button* b = buyButton(slot.button);
  plat::GameObject* go = b ? b->gameObject() : nullptr;
  // The wait is over: the button is enabled, and the stored start is deleted so that the next
  // opening finds no cool-down. No further step is scheduled, which ends the chain.
  if (left <= 0) {
    if (b) b->interactable = true;
    if (plat::PlayerPrefs::HasKey(slot.key)) {
      plat::PlayerPrefs::DeleteKey(slot.key);
      SaveProfile();
    }
    SetActive(ChildOf(go, 1), true);
    SetActive(ChildOf(go, 0), false);
    return;
  }
  // One chain of steps per cool-down, however it was restarted.
  CancelInvoke(slot.method);
  // Each step schedules the next one a second later by name, which comes back here through the
  // method bound in Awake.
  Invoke(slot.method, 1);
  if (b) b->interactable = false;
  SetActive(ChildOf(go, 1), false);
  SetActive(ChildOf(go, 0), true);
  SetText(ChildOf(go, 0), TimerTools::TimerIntToString(left, false));
  // Lowered after it is shown: from 3 the label reads 3, 2 and 1, and the step that finds 0 frees
  // the button, three seconds after the first.
  left -= 1;
}

void ShopScipts::RecoveryTimeGold() {
  recoveryTime(kAdSlots[0]);
}
void ShopScipts::RecoveryTimeGold2() {
  recoveryTime(kAdSlots[1]);
}
void ShopScipts::RecoveryTimeHuiqi() {
  recoveryTime(kAdSlots[2]);
}
void ShopScipts::RecoveryTimeTips() {
  recoveryTime(kAdSlots[3]);
}
// This and the three methods after it are the steps that Invoke reaches by name, one for each row
// of kAdSlots.
void ShopScipts::WatchAdsDaoJiShiGold() {
  daoJiShi(kAdSlots[0]);
}
void ShopScipts::WatchAdsDaoJiShiGold2() {
  daoJiShi(kAdSlots[1]);
}
void ShopScipts::WatchAdsDaoJiShiHuiqi() {
  daoJiShi(kAdSlots[2]);
}
void ShopScipts::WatchAdsDaoJiShiTips() {
  daoJiShi(kAdSlots[3]);
}

// ---- closing ----

void ShopScipts::CloseBtnFun() {
  ButtonSound();
  plat::Destroy(gameObject());
  // The shop can also be open where no menu exists, so the menu is tested for. Nothing after the
  // Destroy call uses the shop's own members.
  if (GameMenuManager* menu = GameMenuManager::Ins()) menu->setActiveHomel(true);
}
