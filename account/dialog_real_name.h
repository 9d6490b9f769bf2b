// The real-name dialog: players of the official channel give their legal name and resident
// identity number before the menu opens; minors cannot pass.
//
//   account::BuildDialogRealName(complianceNode);   // the login scene, once, while building
//
//   Index
//     BuildDialogRealName   the dialog's objects under the login scene's ComplianceNode
//     DialogRealName        the component (dialog_real_name.cpp)
//       Submit              ToAuthentication: clean-up, local checks, which service to ask
//       Requests            the national check (twice per pair), then the maker's check
//       Result              AuthenticationRealname: tip, stored keys, the loading step
//
// The objects, under ComplianceNode:
//   DialogRealName        (DialogRealName) a shade over the login scene
//     Frame               Caption, Note, NameLabel, InputName (input field 0), IdLabel,
//                         InputID (input field 1), btn_toAuthentication
//     obj_waiting         shown while a request runs; keeps taps off the dialog
//   TipsNode              where the tips show (outside the dialog, so the success tip stays
//                         while the dialog closes)
//
// A pair gets two national attempts, then goes to the maker's service on every further attempt;
// a pair the maker's service has answered is not sent again unless it came back a minor. Each
// request gives up after 3 s, and a watchdog gives "network_failure" 7 s after the submit when
// no result has come; whatever comes after a result is dropped.
//
// Personal data: the name and number live in this component's memory and in the requests only.
// The stored pairs ("vrk_first_check_by_country_name"/"_id", "vrk_second_..." and
// "UserRealName"/"UserCardID") hold keyed digests (real_name_digest.h), and no log line names
// either text. The birth date and the age from the number are stored as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/services/http.h"
#include "platform/time/coroutine.h"

namespace plat {
class GameObject;
}

namespace account {

// Builds the dialog `DialogRealName` with its objects under the login scene's `ComplianceNode`.
// Stored pairs an older version kept in clear text are turned into digests here.
void BuildDialogRealName(plat::GameObject* complianceNode);

class DialogRealName : public plat::Component {
 public:
  static constexpr const char* kCompliancnOkKey = "CompliancnOk";
  static constexpr float kWatchdogSeconds = 7;

  // Fields
  plat::Ref<plat::GameObject> TipsNode;
  std::string ChinaRealNameURL;    // national service; empty when its host is refused
  std::string HalvornRealNameURL;  // maker's service; the same
  std::string str_name, str_id;    // the entered pair after clean-up
  plat::Ref<plat::Text> text_name, text_id;
  plat::Ref<plat::Button> btn_toAuthentication;
  std::vector<plat::Ref<plat::InputField>> input_inputField;  // [0] name, [1] number
  plat::Ref<plat::GameObject> obj_waiting;
  plat::CoroutineHandle cor_realName;
  plat::CoroutineHandle cor_askRealNameTimeOut;

  // Lifecycle
  void Awake() override;
  void OnDisable() override;  // a request still running is given up

  // Submit: the local checks, then one request and the watchdog.
  void ToAuthentication();
  // Result: 1 adult, 0 minor, -1 rejected, -2 not reachable in time.
  void AuthenticationRealname(int nResultType);
  // A tip under TipsNode, at font size 30.
  void showTips(const std::string& str);

  // Whether a request is out and no result has come yet.
  bool IsWaiting() const { return waiting_; }

 private:
  plat::Coroutine NationalRequest(std::string url, plat::HttpFields fields, std::string name,
                                  std::string id, std::uint64_t attempt);
  plat::Coroutine MakerRequest(std::string url, plat::HttpFields fields, std::string name,
                               std::string id, std::uint64_t attempt);
  plat::Coroutine Watchdog(std::uint64_t attempt);
  // A result for `attempt`, unless that attempt already has one.
  void GiveResult(std::uint64_t attempt, int nResultType);
  void showLocalizedTip(const char* key);

  plat::HttpRequest request_;  // the running request, for the watchdog to stop
  std::uint64_t attempt_ = 0;
  bool waiting_ = false;
};

}  // namespace account
