// Setting: the player's personal page, on the template "prefabs/Setting/Setting". It shows the
// name, head picture and match statistics, switches the music and the sound effects, opens the
// service-terms and privacy pages, and holds the level reward strip: thirty rewards, one per
// player level, taken strictly in order. Opened from the menu's head picture and settings button
// and from the table's settings button; closing refreshes whichever of the two is there.
//
//   Index
//     SettingData         one level row as the strip shows it
//     Setting             the panel (setting.cpp)
//       Opening           Start: name line, head, switches, pages, strip, statistics
//       Switches          ToggleChange: "Toggle1 (0)" music, "Toggle1 (1)" effects
//       Web pages         GogoServer: "Privacy" privacyUrl, "Server" userUrl
//       Reward strip      initLevelReward, RewardBtn
//       Closing           CloseBtnFun; OnDestroy kills the pulses
//     RegisterSettingTemplates   setting_templates.cpp: "prefabs/Setting/Setting" and
//                                "prefabs/Setting/rewarditem"
//
// Reward states, per level row r (stored by JsonManager under "levelReward_" + r): 0 not reached,
// 1 reached and waiting, 2 taken. The result panel moves rows from 0 to 1; only this panel writes
// 2, and row 0 (level 1) counts as taken from the first opening on.
//
// The strip's geometry, in the units of its viewport (pivot at its top-left corner): cell i sits
// at (80 + 170 i, -75) on GameObjectContent, the content is 170 units a cell wide, and the bar
// reultVaule runs 165 below the viewport's top from content x + 80, under the cells' middles.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/tween/tween.h"

// One level row of the strip, fields in the order the panel fills them.
struct SettingData {
  int isReward = 0;     // the row's reward state: 0, 1 or 2
  int Rewardlevel = 0;  // the level shown: row + 1
  std::string piece;    // the kind as shown: "提示", the localised "jinbi", or "悔棋"
  int num = 0;          // the amount
  int exp = 0;          // experience at which the level is reached
};

class Setting : public plat::Component {
 public:
  static constexpr const char* kTemplate = "prefabs/Setting/Setting";
  static constexpr const char* kRewardItemTemplate = "prefabs/Setting/rewarditem";
  static constexpr const char* kHint = "提示";
  static constexpr const char* kUndo = "悔棋";
  static constexpr float kCellStep = 170;   // cell to cell along the strip
  static constexpr float kFirstCellX = 80;  // the first cell's middle from the content's edge
  static constexpr float kCellY = -75;      // the cells' middles below the content's top
  static constexpr float kBarY = -165;      // the bar below the viewport's top
  static constexpr float kBarHeight = 20;

  // The panel open now, or null. A second opening while one is up closes itself at once.
  static Setting* Current();

  // Lifecycle
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnCloned(const plat::CloneMap& map) override;

  // Handlers
  void ToggleChange(plat::Toggle* toggle);
  void GogoServer(plat::GameObject* go);
  void initLevelReward();
  void RewardBtn(plat::GameObject* go);
  void CloseBtnFun();

  // Fields (scene objects of the template unless a default is given)
  std::string userUrl;                        // the shipped service terms (file address)
  std::string privacyUrl;                     // the shipped privacy policy
  plat::Ref<plat::GameObject> LEVELU_Toggle;  // "Toggle1 (0)" music, "Toggle1 (1)" effects
  plat::Ref<plat::GameObject> CloseBtn;
  plat::Ref<plat::Image> HeadSprite;
  plat::Ref<plat::Text> playername;
  plat::Ref<plat::GameObject> Privacy;
  plat::Ref<plat::GameObject> Server;
  plat::Ref<plat::GameObject> CustomerObj;
  plat::Ref<plat::GameObject> GameObjectContent;
  plat::Ref<plat::Transform> contentRectTransform;  // GameObjectContent's rectangle
  plat::Ref<plat::GameObject> PublicPanelObj;       // where the reward tips show
  std::vector<std::string> rewaredBGSprite;         // cell level-marker backgrounds; [1] attained
  std::vector<std::string> rewaredsSprite;          // icons: [0] hint, [1] gold, [2] undo
  plat::Ref<plat::Image> reultVaule;                // the bar under the strip
  plat::Ref<plat::Image> m_LevelRewardSliderFillImg;
  std::vector<plat::Ref<plat::Text>> textsRate;  // the eight statistics
  std::vector<SettingData> settingData;
  std::vector<plat::Ref<plat::GameObject>> SettingDataItemObj;
  std::vector<plat::Tween> breatheTweens;
  int vaulePos = 0;

 private:
  void moveContent(float x);
  void placeBar();
  bool duplicate_ = false;
};

namespace menus {

// Registers "prefabs/Setting/Setting" and "prefabs/Setting/rewarditem" (idempotent).
void RegisterSettingTemplates();

}  // namespace menus
