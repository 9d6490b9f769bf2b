#include "bridges/channel_sdk_manager.h"

#include <charconv>
#include <cstdlib>

#include "bridges/activity.h"
#include "bridges/android_sdk.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"

namespace SDK {

ChannelSDKManager* ChannelSDKManager::Instance = nullptr;

// ---- lifecycle ----

void ChannelSDKManager::Awake() {
  if (Instance != nullptr) {
    plat::Destroy(gameObject());
    return;
  }
  Instance = this;
  InitializePlatformSDK();
}

void ChannelSDKManager::InitializePlatformSDK() {
  plat::Log("初始化渠道SDK《小游戏模式》");
  m_CurrentChannelSDK = std::make_unique<AndroidSDK>();
}

void ChannelSDKManager::Update() {
  if (m_CurrentChannelSDK) m_CurrentChannelSDK->Update(plat::Time::deltaTime());
}

void ChannelSDKManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

ChannelSDKManager* CreateChannelSDKManager() {
  plat::GameObject* go = plat::GameObject::Create(std::string(kChannelManagerObjectName));
  plat::DontDestroyOnLoad(go);
  return go->AddComponent<ChannelSDKManager>();
}

// ---- logging ----

void ChannelSDKManager::LogMessage(const std::string& message) const {
  if (isDebugMode) plat::Log(message);
}

void ChannelSDKManager::DebugLine(const std::string& message) {
  if (Instance) Instance->LogMessage(message);
}

// ---- requests ----

void ChannelSDKManager::InitSDK(BoolCallback completeCallBack) {
  LogMessage("[ChannelSDKManager][InitSDK]触发初始化SDK");
  m_CurrentChannelSDK->InitSDK(std::move(completeCallBack));
}

void ChannelSDKManager::Login(BoolCallback completeCallBack) {
  LogMessage("[ChannelSDKManager][Login]触发登录");
  m_CurrentChannelSDK->Login(std::move(completeCallBack));
}

void ChannelSDKManager::VerifyPlayer(BoolCallback verifyPlayerCallBack) {
  LogMessage("[ChannelSDKManager][VerifyPlayer]触发玩家验证");
  m_CurrentChannelSDK->VerifyPlayer(std::move(verifyPlayerCallBack));
}

void ChannelSDKManager::MakeUp() {
  LogMessage("[ChannelSDKManager][MakeUp]开始补单");
  m_CurrentChannelSDK->MakeUp();
}

void ChannelSDKManager::SetMakeUpCallBack(ObjectCallback onMakeUpCallBack) {
  LogMessage("[ChannelSDKManager][MakeUp]设置补单");
  m_CurrentChannelSDK->SetMakeUpCallBack(std::move(onMakeUpCallBack));
}

void ChannelSDKManager::Payment(const std::string& id, BoolCallback completeCallBack) {
  LogMessage("[ChannelSDKManager][Pay]触发支付");
  m_CurrentChannelSDK->Payment(id, std::move(completeCallBack));
}

void ChannelSDKManager::ExitApplication() {
  LogMessage("[ChannelSDKManager][Exit]触发退出");
  m_CurrentChannelSDK->ExitApplication();
}

void ChannelSDKManager::ShowRewardedVideoAd(BoolCallback completeCallBack) {
  // Written whatever isDebugMode says, but at info level: a video is an expected path, not a
  // fault, and the terminal shows only warnings and errors.
  plat::Log("SDKMANAGER ShowRewardedVideoAd");
  LogMessage("[ChannelSDKManager][Video]触发激励视频");
  m_CurrentChannelSDK->ShowRewardedVideoAd(std::move(completeCallBack));
}

void ChannelSDKManager::ShowBannerVideoAd() {
  LogMessage("[ChannelSDKManager][Video]触发横幅视频");
  m_CurrentChannelSDK->ShowBannerVideoAd();
}

void ChannelSDKManager::CloseBannerVideoAd() {
  LogMessage("[ChannelSDKManager][Video]关闭横幅视频");
  m_CurrentChannelSDK->CloseBannerVideoAd();
}

void ChannelSDKManager::ShowScreenVideoAd() {
  LogMessage("[ChannelSDKManager][Video]触发开屏视频");
  m_CurrentChannelSDK->ShowScreenVideoAd();
}

void ChannelSDKManager::ShowRecommend(BoolCallback completeCallBack) {
  LogMessage("[ChannelSDKManager][Recommend]触发推荐指令");
  if (m_CurrentChannelSDK) m_CurrentChannelSDK->ShowRecommend(std::move(completeCallBack));
}

void ChannelSDKManager::ShowComment() {
  LogMessage("[ChannelSDKManager][Comment]触发好评指令");
  if (m_CurrentChannelSDK) m_CurrentChannelSDK->ShowComment();
}

void ChannelSDKManager::GetCanRate(int32_t maxCount, BoolCallback completeCallBack) {
  LogMessage("[ChannelSDKManager][Comment]触发是否可以评价指令");
  if (m_CurrentChannelSDK) m_CurrentChannelSDK->GetCanRate(maxCount, std::move(completeCallBack));
}

void ChannelSDKManager::GetSafeArea(plat::Rect& rect) {
  LogMessage("[ChannelSDKManager]获取安全区域");
  if (m_CurrentChannelSDK) m_CurrentChannelSDK->GetSafeArea(rect);
}

void ChannelSDKManager::RegisterBackEndCallBack(VoidCallback EnterCallBack,
                                                VoidCallback ExitCallBack) {
  m_CurrentChannelSDK->RegisterBackEndCallBack(std::move(EnterCallBack), std::move(ExitCallBack));
}

std::string ChannelSDKManager::GetLanguage() {
  LogMessage("[ChannelSDKManager][InfoSystem]触发，获取系统语言");
  return m_CurrentChannelSDK->GetLanguage();
}

std::string ChannelSDKManager::GetNickName() {
  LogMessage("[ChannelSDKManager][InfoSystem]触发获取用户名称");
  return m_CurrentChannelSDK->GetNickName();
}

std::string ChannelSDKManager::GetPlayerId() {
  LogMessage("[ChannelSDKManager][InfoSystem]触发获取用户ID");
  return m_CurrentChannelSDK->GetPlayerId();
}

std::string ChannelSDKManager::GetChannelName() const {
  return m_CurrentChannelSDK->channelName;
}

// ---- answers ----

void ChannelSDKManager::OnInitSuccess(const std::string& result) {
  LogMessage("[ChannelSDKManager][InitSDK]触发初始化SDK回调");
  m_CurrentChannelSDK->OnInitSDKSucceed(result);
}

void ChannelSDKManager::OnLoginSuccess(const std::string& result) {
  LogMessage("[ChannelSDKManager][Login]触发登录回调");
  m_CurrentChannelSDK->OnLoginSuccess(result);
}

void ChannelSDKManager::OnLoginFail(const std::string& result) {
  LogMessage("[ChannelSDKManager][Login]触发登录回调");
  m_CurrentChannelSDK->OnLoginFail(result);
}

void ChannelSDKManager::OnVerifyPlayerCallBack(const std::string& result) {
  LogMessage("[ChannelSDKManager][VerifyPlayer]触发玩家验证回调");
  m_CurrentChannelSDK->OnVerifyPlayerCallBack(result);
}

void ChannelSDKManager::OnPayCallBack(const std::string& result) {
  LogMessage("[ChannelSDKManager][Pay]触发支付回调");
  m_CurrentChannelSDK->OnPayCallBack(result);
}

void ChannelSDKManager::OnVideoPlayFinish(const std::string& result) {
  LogMessage("[ChannelSDKManager][Video] 广告播放完成回调");
  m_CurrentChannelSDK->VideoFinishCallBack(result);
}

void ChannelSDKManager::VideoCloseCallBack(const std::string& result) {
  LogMessage("[ChannelSDKManager][Video]触发激励视频关闭回调");
  m_CurrentChannelSDK->VideoCloseCallBack(result);
}

void ChannelSDKManager::MakeUpCallBack(const std::string& parm) {
  LogMessage("[ChannelSDKManager][MakeUp]触发补单回调");
  m_CurrentChannelSDK->OnMakeUpCallBack(parm);
}

void ChannelSDKManager::OnCanRateCallBack(const std::string& result) {
  LogMessage("[ChannelSDKManager][Comment]触发是否可以评价回调");
  m_CurrentChannelSDK->OnCanRateCallBack(result);
}

bool ChannelSDKManager::ReceiveMessage(std::string_view method, const std::string& text) {
  using Answer = void (ChannelSDKManager::*)(const std::string&);
  static constexpr std::pair<std::string_view, Answer> kAnswers[] = {
      {"OnInitSuccess", &ChannelSDKManager::OnInitSuccess},
      {"OnLoginSuccess", &ChannelSDKManager::OnLoginSuccess},
      {"OnLoginFail", &ChannelSDKManager::OnLoginFail},
      {"OnVerifyPlayerCallBack", &ChannelSDKManager::OnVerifyPlayerCallBack},
      {"OnPayCallBack", &ChannelSDKManager::OnPayCallBack},
      {"OnVideoPlayFinish", &ChannelSDKManager::OnVideoPlayFinish},
      {"VideoCloseCallBack", &ChannelSDKManager::VideoCloseCallBack},
      {"MakeUpCallBack", &ChannelSDKManager::MakeUpCallBack},
      {"OnCanRateCallBack", &ChannelSDKManager::OnCanRateCallBack},
  };
  for (const auto& [name, answer] : kAnswers) {
    if (name == method) {
      (this->*answer)(text);
      return true;
    }
  }
  return false;
}

// ---- key-value store ----

void ChannelSDKManager::LocalStorageSetItem(const std::string& key, const std::string& value) {
  LogMessage("[ChannelSDKManager][LocalStorage]触发本地存储字符串");
  m_CurrentChannelSDK->LocalStorageSetItem(key, value);
}

std::string ChannelSDKManager::LocalStorageGetItem(const std::string& key,
                                                   const std::string& defaultValue) {
  LogMessage("[ChannelSDKManager][LocalStorage]触发本地读取字符串");
  return m_CurrentChannelSDK->LocalStorageGetItem(key, defaultValue);
}

void ChannelSDKManager::LocalStorageRemoveItem(const std::string& key) {
  LogMessage("[ChannelSDKManager][LocalStorage]触发本地删除字符串");
  m_CurrentChannelSDK->LocalStorageRemoveItem(key);
}

void ChannelSDKManager::LocalStorageClear() {
  LogMessage("[ChannelSDKManager][LocalStorage]触发本地清空存储");
  m_CurrentChannelSDK->LocalStorageClear();
}

void ChannelSDKManager::LocalStorageSave() {
  LogMessage("[ChannelSDKManager][LocalStorage]触发本地保存存储");
  m_CurrentChannelSDK->LocalStorageSave();
}

bool ChannelSDKManager::LocalStorageContainsKey(const std::string& key) {
  LogMessage("[ChannelSDKManager][LocalStorage]触发判断本地是否存在Key");
  return m_CurrentChannelSDK->LocalStorageContainsKey(key);
}

void ChannelSDKManager::SetInt(const std::string& key, int value) {
  LocalStorageSetItem(key, std::to_string(value));
}

void ChannelSDKManager::SetFloat(const std::string& key, float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);  // shortest round-trip form
  LocalStorageSetItem(key, std::string(text, ec == std::errc() ? end : text));
}

void ChannelSDKManager::SetBool(const std::string& key, bool value) {
  LocalStorageSetItem(key, value ? "1" : "0");
}

void ChannelSDKManager::SetString(const std::string& key, const std::string& value) {
  LocalStorageSetItem(key, value);
}

namespace {

template <class T>
std::optional<T> ParseWhole(const std::string& text) {
  T value{};
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> ChannelSDKManager::GetInt(const std::string& key, int defaultValue) {
  return ParseWhole<int>(LocalStorageGetItem(key, std::to_string(defaultValue)));
}

std::optional<float> ChannelSDKManager::GetFloat(const std::string& key, float defaultValue) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, defaultValue);
  return ParseWhole<float>(
      LocalStorageGetItem(key, std::string(text, ec == std::errc() ? end : text)));
}

bool ChannelSDKManager::GetBool(const std::string& key, bool defaultValue) {
  return LocalStorageGetItem(key, defaultValue ? "1" : "0") == "1";
}

std::string ChannelSDKManager::GetString(const std::string& key, const std::string& defaultValue) {
  return LocalStorageGetItem(key, defaultValue);
}

void ChannelSDKManager::DeleteKey(const std::string& key) {
  LocalStorageRemoveItem(key);
}
void ChannelSDKManager::DeleteAll() {
  LocalStorageClear();
}
bool ChannelSDKManager::HasKey(const std::string& key) {
  return LocalStorageContainsKey(key);
}
void ChannelSDKManager::Save() {
  LocalStorageSave();
}

// ---- files ----

bool ChannelSDKManager::WriteAllBytes(const std::string& path, const Bytes& bytes) {
  LogMessage("[ChannelSDKManager][FileSystem]触发本地写入byte数组");
  return m_CurrentChannelSDK->WriteAllBytes(path, bytes);
}

std::optional<Bytes> ChannelSDKManager::ReadAllBytes(const std::string& path) {
  LogMessage("[ChannelSDKManager][FileSystem]触发本地读取byte数组");
  return m_CurrentChannelSDK->ReadAllBytes(path);
}

bool ChannelSDKManager::WriteAllText(const std::string& path, const std::string& content) {
  LogMessage("[ChannelSDKManager][FileSystem]触发本地写入字符串");
  return m_CurrentChannelSDK->WriteAllText(path, content);
}

std::optional<std::string> ChannelSDKManager::ReadAllText(const std::string& path) {
  LogMessage("[ChannelSDKManager][FileSystem]触发本地读取字符串");
  return m_CurrentChannelSDK->ReadAllText(path);
}

bool ChannelSDKManager::DeleteFile(const std::string& path) {
  LogMessage("[ChannelSDKManager][FileSystem]触发本地删除文件");
  return m_CurrentChannelSDK->DeleteFile(path);
}

bool ChannelSDKManager::DeleteDirectory(const std::string& path) {
  LogMessage("[ChannelSDKManager][FileSystem]触发本地删除文件夹");
  return m_CurrentChannelSDK->DeleteDirectory(path);
}

std::string ChannelSDKManager::GetStreamingAssetsPath() {
  LogMessage("[ChannelSDKManager][FileSystem]触发获取本地资源加载路径");
  return m_CurrentChannelSDK->GetStreamingAssetsPath();
}

std::string ChannelSDKManager::GetDataPath() {
  LogMessage("[ChannelSDKManager][FileSystem]触发获取本地数据路径");
  return m_CurrentChannelSDK->GetDataPath();
}

std::string ChannelSDKManager::GetPersistentDataPath() {
  LogMessage("[ChannelSDKManager][FileSystem]触发获取本地存档路径");
  return m_CurrentChannelSDK->GetPersistentDataPath();
}

bool ChannelSDKManager::ExistsFile(const std::string& path) {
  LogMessage("[ChannelSDKManager][FileSystem]触发判断本地文件是否存在");
  return m_CurrentChannelSDK->ExistsFile(path);
}

bool ChannelSDKManager::ExistsDirectory(const std::string& path) {
  LogMessage("[ChannelSDKManager][FileSystem]触发判断本地文件夹是否存在");
  return m_CurrentChannelSDK->ExistsDirectory(path);
}

bool ChannelSDKManager::CreateDirectory(const std::string& path) {
  LogMessage("[ChannelSDKManager][FileSystem]触发创建本地文件夹");
  return m_CurrentChannelSDK->CreateDirectory(path);
}

}  // namespace SDK
