// DefineData: the game's common vocabulary, its hand-over point between scenes and the player's
// stored profile. The tables, the hand-over values and the stored properties are declared in
// headers of their own (level_tables.h, hand_over.h, stored_profile.h), bases of DefineData, so
// that each keeps its DefineData:: name; this header adds the scene's object and its services.
//
//   Index
//     Shared names        the enumerations and records of profile/define_types.h
//     Tables              productId / Golds, the dan table (kDanTable), the AI level defaults
//                         (profile/level_tables.h)
//     Hand-over values    class-wide variables one scene sets for the next (FIGHTINGSCENENUM ...),
//                         all in one record (HandOver); ResetHandOver (profile/hand_over.h)
//     Object              the scene's singleton component (Ins()), Start()
//     Search depths       GetAILevel, SetAILevel, GetDepth, GetTipsDepth, SetMatchAILevel
//     Dans                getLeveString
//     Offline roles       SetRedPlayer, SetBlackPlayer, GetTagfflineSetting
//     Profile             the stored properties (GetGold, GetPlayerScore, ...; in
//                         profile/stored_profile.h), head pictures, the daily reset, ShowComment
//     Outside services    hooks the scenes above install (rating prompt, records database)
//
//   DefineData::FIGHTINGSCENENUM = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_CanJu);
//   DefineData::GetGold += 100;
//   int depth = DefineData::Ins()->GetTipsDepth();
//
// The object is a component singleton: Ins() is the awake DefineData, null while no scene
// carries one. The class-wide variables live for the process; the profile lives in the stored
// preferences (plat::PlayerPrefs) and outlives everything. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json_manager.h"
#include "platform/scene/singleton.h"
#include "profile/define_types.h"
#include "profile/hand_over.h"
#include "profile/level_tables.h"
#include "profile/stored_profile.h"

namespace plat {
class GameObject;
}

class DefineData : public plat::Singleton_<DefineData>,
                   public profile_detail::LevelTables,
                   public profile_detail::HandOverValues,
                   public profile_detail::StoredProfile {
 public:
  // Shared names (also reachable without the profile, from profile/define_types.h)
  using FIGHT_SCENE_MODE = ::FIGHT_SCENE_MODE;
  using EmAILevel = ::EmAILevel;
  using EmOfflineComity = ::EmOfflineComity;
  using enumResultMode = ::enumResultMode;
  using enumHuiQiReturnCode = ::enumHuiQiReturnCode;
  using enumAniIndex = ::enumAniIndex;
  using RankGetScore = ::RankGetScore;
  using RankLevelScore = ::RankLevelScore;
  using PlayerKey = ::PlayerKey;
  using PlayerPad = ::PlayerPad;
  using TagOfflineSetting = ::TagOfflineSetting;
  using AILevelDataStu = ::AILevelDataStu;
  using CanjuResult = ::CanjuResult;
  using PropStruct = ::PropStruct;
  using TagChallengeView = ::TagChallengeView;

  // Tables (profile/level_tables.h): productId, Golds, kDanTable, DefaultAILevelData
  using DanRow = profile_detail::DanRow;
  using LeveString = profile_detail::LeveString;

  // Hand-over values between scenes (profile/hand_over.h): the record (HandOver, handOver_),
  // ResetHandOver and the class-wide names into it (FIGHTINGSCENENUM ...)

  // Object

  // When the scene starts: the daily reset, a default opponent name and head picture, the
  // offline roles, the depths from the stored preferences, zeroed rewards and props.
  void Start() override;
  // Reads every AILevelData field from the stored preference of its name (defaults:
  // DefaultAILevelData).
  void LoadAILevelData();

  // Instance fields
  // The chosen category's record list, owned by JsonManager (null until one is chosen).
  const std::vector<TagQiPuInfo>* QiPuTemp = nullptr;
  std::vector<std::vector<int>> m_vecStepX;  // per replayed move: {from x, to x}
  std::vector<std::vector<int>> m_vecStepY;  // per replayed move: {from y, to y}
  std::string Randheadid;                    // the random opponent's head picture number
  bool RankBeginingGame = false;
  bool MatchBeginingGame = false;
  int WIN_VALUE = 9800;  // the engine's win threshold
  TagOfflineSetting m_tagOfflineSetting;
  AILevelDataStu AILevelData;
  CanjuResult CanjuResultData;
  PropStruct PropData;
  int maxCommentsPerDay = 3;

  // Search depths

  static int GetAILevel();            // the computer's next search depth ("AILevel", 0 absent)
  static void SetAILevel(int depth);  // stored under "AILevel"
  int GetDepth() const;               // the depth of a hint in the current mode
  int GetTipsDepth() const;           // the same, logged
  // Chooses the depth of the next matched game from "matchNums" and stores it.
  static void SetMatchAILevel();

  // Dans

  static LeveString getLeveString(float score);
  static const DanRow& DanRowOf(float score);

  // Offline roles

  void SetRedPlayer(bool isAI) { m_tagOfflineSetting.m_bIsAI[0] = isAI; }
  void SetBlackPlayer(bool isAI) { m_tagOfflineSetting.m_bIsAI[1] = isAI; }
  TagOfflineSetting GetTagfflineSetting() const { return m_tagOfflineSetting; }

  // Puzzles: records the puzzle as solved in the records database.
  static void SetChallengeSucceed(int puzzleNumber);

  // Profile (profile/stored_profile.h): the stored properties (GetGold ...), DefaultRankDan,
  // kLastResetDateKey

  static constexpr const char* kCommentTemplate = "prefabs/haoping/Comment";

  // Head pictures: the sprite name ("Head/3"), or "" when there is no such picture.
  static std::string GetPlayerUserHeadImage();
  std::string GetSomeOneHeadImage() const;
  static std::string HeadImage(std::string_view number);

  // The daily reset of the rating prompt, against the device's local date or a given one.
  static void ResetIsTodayCommentIfNeeded();
  static void ResetIsTodayCommentIfNeeded(std::string_view today);

  // Asks the channel layer (SDK::ChannelSDKManager) whether a rating prompt may be shown today
  // and, when it agrees, opens the rating panel (kCommentTemplate) under the first canvas of the
  // active scene (the first active Canvas of a depth-first walk of its roots, in order).
  void ShowComment();

  // Outside services. The profile sits below the records database and the pool manager; the
  // scenes that own those install these at start-up. Until then SetChallengeSucceed logs one
  // line and does nothing, and the rating panel is opened as a plain copy of its template.
  struct Services {
    // The pool manager's LoadPrefab(parent, path). Unset: a plain copy of the template.
    std::function<plat::GameObject*(plat::GameObject* parent, const std::string& path)> loadPrefab;
    // The records database's SetChallengeSucceed(table, value, number).
    std::function<void(const std::string& table, int value, int number)> setChallengeSucceed;
  };
  static void SetServices(Services services);
  static Services& services();
  // The localised text of a key (the key itself while no LocalizationManager is awake).
  static std::string Localized(std::string_view key);
};
