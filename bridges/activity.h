// The channel's activity: the program outside the game that owns login, payment, advertising and
// rating. The channel calls it by method name with a list of arguments; it answers later with a
// message to the channel manager's object, naming one of the manager's answer operations and
// carrying one text ("OnPayCallBack", "false").
//
// Index
//   ActivityArg / ActivityCall   one call: method name and arguments
//   Activity                     the interface, and the current activity of the process
//   SendActivityMessage          how an answer reaches the manager's object (main thread)
//   DesktopActivity              the desktop's own activity: answers from settings after a delay
//   ScriptedActivity             records calls; the caller (a test) sends the answers by hand
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/lifetime.h"

namespace SDK {

using ActivityArg = std::variant<std::string, int32_t>;

struct ActivityCall {
  std::string method;
  std::vector<ActivityArg> args;
};

class Activity {
 public:
  virtual ~Activity() = default;
  virtual void Call(const std::string& method, const std::vector<ActivityArg>& args) = 0;
  // Whether a purchase through this activity takes real money; the desktop's takes none.
  virtual bool TakesRealPayments() const { return true; }

  // The activity of the running program. The channel asks for it afresh at every call, so a
  // test can swap it between calls. Never null: the desktop activity stands in until one is set.
  static Activity& Current();
  // Replaces the current activity; null puts the desktop activity back.
  static void SetCurrent(std::unique_ptr<Activity> activity);
};

// The scene object the activity addresses its answers to.
inline constexpr std::string_view kChannelManagerObjectName = "ChannelSDKManager";

// Delivers an answer to the manager on `objectName`, as the activity's message would arrive.
// Main thread only. An object that is missing or has no manager is logged and skipped.
void SendActivityMessage(std::string_view objectName, std::string_view method,
                         const std::string& text);

// Answers every method the game calls from the channel settings, as messages delivered on the
// layer's clock `channel_answer_delay` seconds later (so a purchase takes a moment, as it would
// with a real store): "initSDK" answers OnInitSuccess with `channel_name`; "startLogin" answers
// OnLoginSuccess or OnLoginFail by `channel_login_succeeds`; "startPurchase" OnPayCallBack with
// "true"/"false" by `channel_payment_succeeds`; "showVideo" OnVideoPlayFinish with "1"/"0" by
// `channel_video_succeeds`; "isCanRate" OnCanRateCallBack with "true"/"false" by
// `channel_can_rate`. "rateToStore" (and the legacy bridge's "showcomment") opens the
// `store_rating_page` of the settings in the browser; "quitGame" (and the legacy "ExitGame") is
// the back key's quit request, which the scene on screen may take over. "initAdSDK",
// "initVideo" and the legacy bridge's logins, videos and banners need no answer.
//
// "isCanRate" also keeps the rule a store keeps: at most `maxCount` allowed asks a day (counted
// under kDesktopRateAsksKey), and none once the game is rated ("Irate" or "isCommentSuccess" 1)
// or today's prompt has been answered ("IsTodayComment" 3).
inline constexpr const char* kDesktopRatedKeys[2] = {"Irate", "isCommentSuccess"};
inline constexpr const char* kDesktopTodayAnsweredKey = "IsTodayComment";
inline constexpr const char* kDesktopRateAsksKey = "DesktopRateAsks";
inline constexpr const char* kDesktopRateAsksDateKey = "DesktopRateAsksDate";

class DesktopActivity : public Activity {
 public:
  void Call(const std::string& method, const std::vector<ActivityArg>& args) override;
  // The desktop has no payment: its "purchases" are trial credits.
  bool TakesRealPayments() const override { return false; }

 private:
  void AnswerLater(std::string method, std::string text);
  plat::Lifetime life_;
};

// Remembers every call and answers nothing; the test plays the activity with Answer().
class ScriptedActivity : public Activity {
 public:
  void Call(const std::string& method, const std::vector<ActivityArg>& args) override;

  const std::vector<ActivityCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Sends an answer message to the manager's object at once.
  static void Answer(std::string_view method, const std::string& text);

 private:
  std::vector<ActivityCall> calls_;
};

}  // namespace SDK
