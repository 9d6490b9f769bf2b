#include "profile/define_data.h"

#include <utility>

#include "bridges/channel_sdk_manager.h"
#include "data/localization_manager.h"
#include "data/timer_tools.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace {

DefineData::Services& ServicesRef() {
  static DefineData::Services services;
  return services;
}

}  // namespace

// Stored properties

int IntPref::Get() const {
  return plat::PlayerPrefs::GetInt(key_, default_);
}

void IntPref::Set(int value) const {
  plat::PlayerPrefs::SetInt(key_, value);
  if (saveOnSet_) plat::PlayerPrefs::Save();
}

float FloatPref::Get() const {
  return plat::PlayerPrefs::GetFloat(key_, default_);
}

void FloatPref::Set(float value) const {
  plat::PlayerPrefs::SetFloat(key_, value);
}

std::string StringPref::Get() const {
  // Absent (or holding another type): the default, worked out only then.
  const std::string sentinel = "\x01";
  std::string value = plat::PlayerPrefs::GetString(key_, sentinel);
  return value == sentinel ? Default() : value;
}

void StringPref::Set(std::string_view value) const {
  plat::PlayerPrefs::SetString(key_, value);
}

// Tables

const std::array<profile_detail::DanRow, 8> profile_detail::LevelTables::kDanTable = {{
    {-1e30f, "yeyusanji", 10, 20, &AILevelDataStu::ai_level_two},
    {20, "yeyuerji", 10, 50, &AILevelDataStu::ai_level_three},
    {50, "yeyuyiji", 20, 150, &AILevelDataStu::ai_level_four},
    {150, "sanjiqishi", 20, 400, &AILevelDataStu::ai_level_five},
    {400, "erjijiqi", 25, 800, &AILevelDataStu::ai_level_six},
    {800, "yijiqishi", 25, 1800, &AILevelDataStu::ai_level_seven},
    {1800, "dashi", 30, 3000, &AILevelDataStu::ai_level_eight},
    {3000, "tejidashi", 30, 9999, &AILevelDataStu::ai_level_nine},
}};

// Object

void DefineData::Start() {
  ResetIsTodayCommentIfNeeded();
  s_romedUserid = "玩家[" + std::to_string(plat::Random::Range(1000, 9999)) + "]";
  Randheadid = std::to_string(plat::Random::Range(1, HeadImageMaxIndex + 1));
  m_tagOfflineSetting = TagOfflineSetting{};
  LoadAILevelData();
  CanjuResultData = CanjuResult{};
  PropData = PropStruct{};
}

void DefineData::LoadAILevelData() {
  const AILevelDataStu defaults;
  auto read = [&](const char* key, int AILevelDataStu::*field) {
    AILevelData.*field = plat::PlayerPrefs::GetInt(key, defaults.*field);
  };
  read("CanJuAILevel", &AILevelDataStu::CanJuAILevel);
  read("CanJuTipLevel", &AILevelDataStu::CanJuTipLevel);
  read("ai_level_two", &AILevelDataStu::ai_level_two);
  read("ai_level_three", &AILevelDataStu::ai_level_three);
  read("ai_level_four", &AILevelDataStu::ai_level_four);
  read("ai_level_five", &AILevelDataStu::ai_level_five);
  read("ai_level_six", &AILevelDataStu::ai_level_six);
  read("ai_level_seven", &AILevelDataStu::ai_level_seven);
  read("ai_level_eight", &AILevelDataStu::ai_level_eight);
  read("ai_level_nine", &AILevelDataStu::ai_level_nine);
  read("AI1", &AILevelDataStu::AI1);
  read("AI2", &AILevelDataStu::AI2);
  read("AI3", &AILevelDataStu::AI3);
  read("AI4", &AILevelDataStu::AI4);
}

// Search depths

int DefineData::GetAILevel() {
  if (DEBUGAI) return 1;
  return plat::PlayerPrefs::GetInt("AILevel", 0);
}

void DefineData::SetAILevel(int depth) {
  plat::PlayerPrefs::SetInt("AILevel", depth);
}

int DefineData::GetDepth() const {
  switch (static_cast<FIGHT_SCENE_MODE>(FIGHTINGSCENENUM)) {
    case FIGHT_SCENE_MODE::FIGHT_MODE_CanJu:
      return AILevelData.CanJuTipLevel;
    case FIGHT_SCENE_MODE::FIGHT_MODE_DuiYiDouble:
      return GetAILevel();
    default:
      // A hint looks one move deeper than the computer opponent.
      return GetAILevel() + 1;
  }
}

int DefineData::GetTipsDepth() const {
  int depth = GetDepth();
  plat::Log("提示深度   =" + std::to_string(depth));
  return depth;
}

void DefineData::SetMatchAILevel() {
  int n = MatchNums;
  int depth = 0;
  if (n >= 11) {
    plat::Log("匹配对局第  " + std::to_string(n) + "局");
    int r = plat::Random::Range(1, 101);
    depth = r <= 10 ? 2 : r <= 50 ? 3 : r <= 90 ? 4 : r <= 98 ? 5 : 6;
    plat::Log("大于10局随机设置AI等级 = " + std::to_string(depth));
  } else {
    // A new player's first ten matched opponents follow a gentle, fixed curve.
    static constexpr int kFirstTen[11] = {0, 2, 3, 2, 3, 3, 3, 3, 4, 3, 4};
    depth = n >= 1 ? kFirstTen[n] : 0;
    plat::Log("小于10局设置AI等级 = " + std::to_string(depth));
  }
  SetAILevel(depth);
}

// Dans

const DefineData::DanRow& DefineData::DanRowOf(float score) {
  for (const DanRow& row : kDanTable)
    if (score < static_cast<float>(row.upperBound)) return row;
  return kDanTable.back();
}

DefineData::LeveString DefineData::getLeveString(float score) {
  const DanRow& row = DanRowOf(score);
  return {static_cast<float>(row.pointsPerGame), row.upperBound, Localized(row.danKey)};
}

// Puzzles

void DefineData::SetChallengeSucceed(int puzzleNumber) {
  if (!ServicesRef().setChallengeSucceed) {
    plat::LogWarning("DefineData.SetChallengeSucceed: no records database, puzzle " +
                     std::to_string(puzzleNumber) + " not recorded");
    return;
  }
  ServicesRef().setChallengeSucceed("tablefen2", 1, puzzleNumber);
}

// Profile

std::string profile_detail::StoredProfile::DefaultRankDan() {
  return DefineData::Localized("yeyusanji");
}

std::string DefineData::HeadImage(std::string_view number) {
  // A number (or a plain name such as "computerHead"), never a path out of the folder.
  if (number.empty() || number.find_first_of("/\\.") != std::string_view::npos) return "";
  std::string sprite = "Head/" + std::string(number);
  return plat::SpriteExists(sprite) ? sprite : "";
}

std::string DefineData::GetPlayerUserHeadImage() {
  return HeadImage(GetPlayerUserHead.Get());
}

std::string DefineData::GetSomeOneHeadImage() const {
  return HeadImage(Randheadid);
}

void DefineData::ResetIsTodayCommentIfNeeded() {
  ResetIsTodayCommentIfNeeded(DateTime::Now().DateText());
}

void DefineData::ResetIsTodayCommentIfNeeded(std::string_view today) {
  if (plat::PlayerPrefs::GetString(kLastResetDateKey, "") == today) return;
  IsTodayComment = 0;
  plat::PlayerPrefs::SetString(kLastResetDateKey, today);
  plat::PlayerPrefs::Save();
}

void DefineData::ShowComment() {
  if (!SDK::ChannelSDKManager::Instance) {
    plat::LogWarning("DefineData.ShowComment: no ChannelSDKManager, no rating prompt");
    return;
  }
  SDK::ChannelSDKManager::Instance->GetCanRate(maxCommentsPerDay, [](bool canRate) {
    if (!canRate) return;
    plat::Canvas* canvas = nullptr;
    for (plat::GameObject* root : plat::SceneManager::GetActiveScene().GetRootGameObjects())
      if ((canvas = root->GetComponentInChildren<plat::Canvas>())) break;
    if (!canvas) {
      plat::LogWarning(std::string("DefineData.ShowComment: no canvas to open ") +
                       kCommentTemplate + " under");
      return;
    }
    if (ServicesRef().loadPrefab)
      ServicesRef().loadPrefab(canvas->gameObject(), kCommentTemplate);
    else
      plat::Instantiate(kCommentTemplate, canvas->transform());
  });
}

// Outside services

void DefineData::SetServices(Services services) {
  ServicesRef() = std::move(services);
}

DefineData::Services& DefineData::services() {
  return ServicesRef();
}

std::string DefineData::Localized(std::string_view key) {
  return LocalizationManager::LocalizedOrKey(key);
}
