// The rating prompt and the cross-promotion panels that sit on top of the menus and the table.
//
// Index
//   panel_Comment      the five-star rating prompt ("prefabs/haoping/Comment"), opened by the
//                      profile's comment logic after a game
//   QKIrateScipt       the iOS rating invitation ("prefabs/haoping/QKIrate")
//   WXShaedGame        the endless scroller of the maker's other mini games
//                      ("prefabs/WxMoreGame/SharedGame")
//   AddDesk            the more-games button group ("prefabs/WxMoreGame/AddDesk") and the two
//                      hint cards it opens ("…/SharedGame2", "…/SharedGame3")
//   RegisterPromoTemplates   the templates above, and the bridges' music resume
//
// Two rules a reader must know:
// - The rating prompt learns that the player rated the game only from how long the player stayed
//   away: after a star of four or five the store's rating page opens, and coming back after more
//   than Usetime (5 s) counts as rated; a quicker return counts as declined for today.
// - The scroller's sequence is endless; a touch kills it, and two whole-second ticks after the
//   last touch a new one starts towards the other half from where the list stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridges/ios_ad.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/tween/tween.h"

namespace menus {

inline constexpr const char* kTemplateComment = "prefabs/haoping/Comment";
inline constexpr const char* kTemplateIrate = SDKManager::kIrateTemplate;
inline constexpr const char* kTemplateSharedGame = "prefabs/WxMoreGame/SharedGame";
inline constexpr const char* kTemplateSharedGame2 = "prefabs/WxMoreGame/SharedGame2";
inline constexpr const char* kTemplateSharedGame3 = "prefabs/WxMoreGame/SharedGame3";
inline constexpr const char* kTemplateAddDesk = "prefabs/WxMoreGame/AddDesk";

void RegisterPromoTemplates();

}  // namespace menus

class panel_Comment : public plat::Component {
 public:
  panel_Comment() = default;
  panel_Comment(const panel_Comment& other)
      : plat::Component(other),
        BtnStarObj(other.BtnStarObj),
        CloseBtn(other.CloseBtn),
        Usetime(other.Usetime),
        ImageAry(other.ImageAry) {}

  plat::Ref<plat::GameObject> BtnStarObj;  // its children are the stars; the last is no star
  plat::Ref<plat::GameObject> CloseBtn;    // shown 1.5 s after the panel starts
  bool isBegintime = false;
  float Usetime = 5;  // an absence longer than this is a rating given
  float pauseStartTime = 0;
  float deltaTime = 0;
  std::vector<plat::Ref<plat::Image>> ImageAry;  // [0]: the lettered headline

  // "star1" … "star5" and "closebtn"; any other name does nothing. A star lights the stars up to
  // itself first; one to three close the prompt a moment later, so the player sees the stars.
  void BtnFun(plat::GameObject* obj);
  // Stars 1 … n lit, the others dark.
  void LightStars(int n);
  static constexpr const char* kStarOn = "UI/promo/star_on";
  static constexpr const char* kStarOff = "UI/promo/star_off";
  static constexpr float kCloseAfterStars = 0.5f;
  // The headline picture in the language in force, at its own size.
  void SetLanguageTextAndImage();

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnCloned(const plat::CloneMap& map) override;

 private:
  void Thank();
  std::int64_t pauseStartMicros_ = 0;
  bool closing_ = false;  // one to three stars given: the prompt goes in a moment
};

class QKIrateScipt : public plat::Component {
 public:
  QKIrateScipt() = default;
  QKIrateScipt(const QKIrateScipt& other)
      : plat::Component(other),
        Sprites(other.Sprites),
        IrImage(other.IrImage),
        Close(other.Close),
        GotoIrate(other.GotoIrate) {}

  std::vector<std::string>
      Sprites;  // [0] the rate button's other picture, [1] the other invitation
  plat::Ref<plat::Image> IrImage;
  plat::Ref<plat::GameObject> Close;  // shown from 2 s on
  plat::Ref<plat::GameObject> GotoIrate;
  float tempTime = 0;

  void CloseObj();
  void GoToIrateFun();

  void Start() override;
  void Update() override;
  void OnCloned(const plat::CloneMap& map) override;
};

class WXShaedGame : public plat::Component {
 public:
  WXShaedGame() = default;
  WXShaedGame(const WXShaedGame& other)
      : plat::Component(other),
        ContentObj(other.ContentObj),
        MovePos(other.MovePos),
        MoveTimes(other.MoveTimes),
        scrollRect(other.scrollRect) {}

  // Canvas units of one MovePos unit: the list travels ±380 on a 720-wide canvas.
  static constexpr float kUnitsPerMove = 100;

  plat::Sequence my_sequen;
  plat::Ref<plat::GameObject> ContentObj;
  float MovePos = 3.8f;  // 3.1 on tall screens
  float MoveTimes = 7;   // seconds of one leg
  float speed = 0;
  int my_sqeuentime = 2;
  bool isrReastmy_sqeuen = false;
  plat::Ref<plat::ScrollRect> scrollRect;

  // "item1" … "item12" open the identifier at that place in the list; any other the first.
  void GotoMoreGame(plat::GameObject* go);
  // Whether the list stands in its upper half (anchored y at least 0).
  bool IsAtTop() const;
  // The mini-game identifier list of the settings: twelve identifiers, each followed by ",".
  static std::string GetStringAppid();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCloned(const plat::CloneMap& map) override;

 private:
  // An endless sequence: to `first`·MovePos, then to −`first`·MovePos.
  void StartLoop(float first);
};

class AddDesk : public plat::Component {
 public:
  AddDesk() = default;
  AddDesk(const AddDesk& other)
      : plat::Component(other),
        AddBtn1(other.AddBtn1),
        AddBtn2(other.AddBtn2),
        AddDesk1(other.AddDesk1),
        AddDesk2(other.AddDesk2) {}

  plat::Ref<plat::GameObject> AddBtn1;   // "sharedGameBtn1"
  plat::Ref<plat::GameObject> AddBtn2;   // "sharedGameBtn2"
  plat::Ref<plat::GameObject> AddDesk1;  // the hint marks over the two buttons, which pulse
  plat::Ref<plat::GameObject> AddDesk2;
  plat::Sequence sequen;
  plat::Sequence sequen1;

  // "sharedGameBtn1", "sharedGameBtn2" and "moregame"; any other name does nothing.
  void GotoAddGame(plat::GameObject* go);

  void Start() override;
  void OnDestroy() override;
  void OnCloned(const plat::CloneMap& map) override;
};
