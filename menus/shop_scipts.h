// The shop: gold for money or for a rewarded video, the undo and hint props, the board skins.
//
//   Index
//     ShopScipts    the shop panel "prefabs/Shop/ShopPanel" (component singleton)
//       Opening     Start: tab labels, bindings, the advertisement set-up, the board buttons
//       Tabs        ToggleChange, SelectMapBtn: the pages slide to x = -750 x page in 0.5 s
//       Buying      ALLBtnFun (dispatch on the button's name), ShowTips, IsBuyFun
//       Cool-downs  RecoveryTime* (rebuilt from the stored start times), WatchAdsDaoJiShi*
//       Boards      updateShopbtn, boardButton, selectPad, MenuBtnFun (the preview); a card
//                   and a button per row of the boards table (profile/board_skins.h)
//       Closing     CloseBtnFun
//     ShowBigPanl   the full-size board preview "prefabs/Shop/ShowBigPanl" (shop_templates.cpp)
//     RegisterShopTemplates   both templates (shop_templates.cpp)
//
// The shop keeps nothing of its own but four advertisement start times: every balance is the
// stored profile's (gold "Mygold", undo "PropHuqi", hints "GetPropTips", the board in use
// "UsedPad", an owned board's key ("PadOne" ...) holding "1"), written to disk after every
// change, so a purchase survives the program being killed right after it.
//
// The template (names the dispatch and the scripts rely on):
//   ShopPanel             shade, Frame (caption, the purse line "Purse", BtnColse)
//     TopUi_Toggle        "Toggle1 (0)" gold, "Toggle1 (1)" boards, "Toggle1 (2)" props; each
//                         a Toggle whose children are Checkmark and the label "Text"
//     Pages/MapParent     the three pages side by side, 750 apart
//       page 0   AdGold1/AdGold2 (BuyTitle, P1AddGold1/2), Pack1..4 (P1BuyGold1..4)
//       page 1   Boards/Viewport/Content (a vertical scroll view): Pad<n> for the n-th board
//                of the table, the BuyPanl2Obj panels
//                (0 caption, 1 the board's picture, its sprite, 2 the button P2Btn<n>: 0 its
//                label, 1 the coin of the price), two a row; past two rows the page scrolls
//       page 2   BuyHuiqi (P3Btn1), BuyTips (P3Btn2), AdHuiqi (P3Btn3), AdTips (P3Btn4)
//     TipsPanel           the confirmation dialog (Tips, purpose "shop"); hidden
// A video button's first child is its countdown face (the time left), its second the normal
// face. A board that costs nothing (the first) is the player's from the start: it counts as owned
// without its key, and while no board has been chosen the table draws the first, so the shop
// shows it in use.
//
// A board whose row asks no confirmation (the fourth) is bought at the press; every board is
// chosen like the others once owned, and the table draws each.
// Confirming a purchase tests the gold again: another button may have spent it while the
// dialog was open, and a balance never goes below zero ("金币不足", nothing bought).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/tween/tween.h"
#include "table/gold_scripts.h"

class Tips;
struct BoardSkin;

namespace menus {

inline constexpr const char* kTemplateShowBigPanl = "prefabs/Shop/ShowBigPanl";
// The button of the board at `index` (from 0) of the boards table: "P2Btn1", "P2Btn2", ...
inline std::string BoardButtonName(int index) {
  return "P2Btn" + std::to_string(index + 1);
}
// The scene object the table's gold shortcut opens the shop under; the previews open there too.
inline constexpr const char* kShopNodeName = GoldScripts::kShopNode;

// Registers "prefabs/Shop/ShopPanel" and "prefabs/Shop/ShowBigPanl" (idempotent).
void RegisterShopTemplates();

}  // namespace menus

class ShopScipts : public plat::Singleton_<ShopScipts> {
 public:
  ShopScipts() = default;
  ShopScipts(const ShopScipts& other);

  // ---- Lifecycle ----
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnCloned(const plat::CloneMap& map) override;

  // ---- Tabs ----
  void ToggleChange(plat::GameObject* toggle);
  void SelectMapBtn(int index);

  // ---- Buying ----
  void ALLBtnFun(plat::GameObject* go);
  void ShowTips(const std::string& _text);
  bool IsBuyFun();
  static std::string GetProductIdByBuyInput(const std::string& gooldid);
  static int GetProductIdbyDiamond(const std::vector<std::string>& productIdArray,
                                   const std::vector<int>& goldsArray,
                                   const std::string& inputProductId);
  void updateAllPropGold();

  // ---- Boards ----
  void updateShopbtn();
  void MenuBtnFun(plat::GameObject* go);

  // ---- Cool-downs ----
  void RecoveryTimeGold();
  void RecoveryTimeGold2();
  void RecoveryTimeHuiqi();
  void RecoveryTimeTips();
  void WatchAdsDaoJiShiGold();
  void WatchAdsDaoJiShiGold2();
  void WatchAdsDaoJiShiHuiqi();
  void WatchAdsDaoJiShiTips();
  // The stored start times ("" while the cool-down does not run; reading an absent one gives
  // the time now, as text).
  static std::string WatchAdsTimeGold();
  static std::string WatchAdsTimeGold2();
  static std::string WatchAdsTimeHuiqi();
  static std::string WatchAdsTimeTips();
  // The time the cool-downs count in: whole seconds since 1970 (TimerTools::GetNowTime). On the
  // virtual clock (tests, the scripted driver) it runs with that clock from the device's time
  // when first asked, so waiting four minutes there is four minutes to a cool-down.
  static int64_t NowTime();

  // ---- Closing ----
  void CloseBtnFun();
  // Also of the shop, and with nothing to do here.
  void AddBtnFun() {}
  void UpdatePadYuLanEnable() {}

  // ---- Fields (set in the template) ----
  plat::Ref<plat::GameObject> TopUi_Toggle;
  std::vector<plat::Ref<plat::GameObject>> SelectMapBtns;  // the tabs; the label is child 1
  plat::Ref<plat::GameObject> MapParentTrans;
  std::vector<plat::Ref<plat::Button>> BuyBtns;  // 1st/2nd gold videos, 9th/10th prop videos
  std::vector<plat::Ref<plat::GameObject>> BuyPanl2Obj;  // one per board; child 1 its picture
  plat::Ref<plat::GameObject> TipsPrefab;
  std::vector<plat::Ref<plat::Text>> BuyTitle;  // the titles of the two gold videos
  plat::Ref<plat::GameObject> AdhuiBtn;
  plat::Ref<plat::GameObject> AdTipsBtn;
  plat::Ref<plat::GameObject> CloseBtn;
  plat::Ref<plat::Text> Purse;  // the player's gold and props, kept up to date
  int PropOnePice = 0;
  int watchAdsCDGold = 60;
  int watchAdsCDGold2 = 300;
  int watchAdsCDHuiqi = 60;
  int watchAdsCDTips = 60;
  int watchTimeGold = 0;
  int watchTimeGold2 = 0;
  int watchTimeHuqi = 0;
  int watchTimeTips = 0;

 private:
  // One of the four rewarded videos and its cool-down.
  struct AdSlot {
    const char* key;        // the stored start time
    const char* method;     // the per-second step's name
    int ShopScipts::*cd;    // the cool-down's length
    int ShopScipts::*left;  // seconds left
    size_t button;          // index in BuyBtns
  };
  static const AdSlot kAdSlots[4];

  void recoveryTime(const AdSlot& slot);
  void daoJiShi(const AdSlot& slot);
  plat::Button* buyButton(size_t index) const;
  void tip(const std::string& text);
  void rewardedVideo(const AdSlot& slot, std::function<void()> reward, std::string tipText);
  // The gold a pack button's product gives; -1 when the name is no pack's.
  static int PackGold(const std::string& name);
  void payment(const std::string& name);
  // Where no payment exists (the desktop), a pack is a trial credit: the dialog says so, and
  // only its confirm button asks the channel for the gold.
  void trialPayment(const std::string& name);
  // A tap on a video button in its cool-down: when the next video may be watched.
  void coolingTip(const AdSlot& slot);
  // Opens the dialog for `item` and makes `buy` the action of its confirm button.
  void buyWithConfirmation(const std::string& item, int price, std::function<void()> buy);
  // A board's button: chooses it when owned, else buys it as its row says.
  void boardButton(const BoardSkin& board);
  // Makes the board of panel `index` of BuyPanl2Obj the one in use (its picture's sprite).
  void selectPad(int index);
  void setTabLabels(int selected);

  plat::Tween slide_;
};
