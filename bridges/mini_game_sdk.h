// The two mini-game platform bridges: WXSDK (rewarded video, banner, sharing, opening another
// mini game) and StarkManager (video, login, screen recording, sharing). Their ad unit
// identifiers and share image address come from the settings. The platforms are absent in this
// build, so their requests do nothing beyond a log line where one helps to follow the game;
// opening another mini game names the game in the log.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/singleton.h"
#include "platform/scene/ui_event.h"

namespace SDKManager {

class WXSDK : public plat::Singleton_<WXSDK> {
 public:
  // Which rewarded video is playing.
  enum class WitchVideo {
    Video_buqian = 1,
    Video_zuanpan = 2,
    Video_wujin = 3,
    Video_chuangguan = 4,
    Video_jiesuan = 5,
    Video_shopjinbi = 6,
    Video_shoptili = 7,
    Video_shopzuanshi = 8,
    Video_fuhuo = 9,
  };

  std::string AdVideoId_1;  // rewarded video unit (settings)
  std::string Adbanner;     // banner unit (settings)
  std::vector<std::string> list_shareImgUrl;
  std::vector<std::string> list_shareImgID;
  std::vector<std::string> list_shareTextList;
  std::vector<std::string> list_sharShareMenuList;
  plat::UiEvent<> OnVideoCompleteCallBack;
  plat::UiEvent<> ShareCompleteCallBack;
  static inline WitchVideo WitchVideo_index = WitchVideo::Video_buqian;
  static inline std::string Urltemp;
  static inline std::string Texttemp;

  // Opens another mini game by its application identifier.
  void GotoMoreGameApp(const std::string& appID);
  void init() {}
  void ShowVideo() {}
  void showbanner() {}
  void Hidebanner() {}

  void Awake() override;
};

class StarkManager : public plat::Singleton_<StarkManager> {
 public:
  plat::UiEvent<> OnVideoCompleteCallBack;
  plat::UiEvent<> OnVideoCloseCallBack;
  plat::UiEvent<> OnLoginCompleteCallBack;
  plat::UiEvent<> OnReLoginCallBack;
  bool IshaveOnvideo = false;
  bool m_IsRecordAudio = true;
  int m_MaxRecordTime = 300;  // seconds of a screen recording
  std::string videoAdid;      // rewarded video unit (settings)
  static inline std::string static_shareText = "Tolvane";
  std::string list_shareImgUrl;  // share image address (settings)

  // Logs the platform's error: the code, then the message.
  void ErrorCallback(int errorCode, const std::string& errorMessage);
  void Init() {}
  void ShowVideo() {}
  void Login() {}
  void Share() {}
  void StartRecord() {}
  void StopRecord() {}

  void Awake() override;
};

}  // namespace SDKManager
