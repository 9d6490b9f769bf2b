// DefineData: the game's common vocabulary, its hand-over point between scenes and the player's
// stored profile.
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
//     Profile             the stored properties (GetGold, GetPlayerScore, ...), head pictures,
//                         the daily reset, ShowComment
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

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json_manager.h"
#include "platform/scene/singleton.h"
#include "profile/define_types.h"
#include "profile/hand_over.h"
#include "profile/level_tables.h"
#include "profile/stored_pref.h"

namespace plat {
class GameObject;
}

class DefineData : public plat::Singleton_<DefineData>,
                   public profile_detail::LevelTables,
                   public profile_detail::HandOverValues {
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
  // Reads every AILevelData field from the stored preference of its name (defaults above).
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

  // Profile: property → stored-preference key, default when the key is absent.

  static std::string DefaultRankDan();  // the localised name of the lowest dan

  static constexpr IntPref GetGold{"Mygold", 100};
  static constexpr IntPref GetCopper{"Mycopper", 1000};
  static constexpr IntPref GetPropHuiqi{"PropHuqi", 0};
  static constexpr IntPref GetPropTips{"GetPropTips", 0};
  static constexpr FloatPref GetPlayerScore{"qk_xq_net_score", 0};
  static constexpr StringPref GetPlayerRankDan{"playerRankDan", &DefaultRankDan};
  static constexpr IntPref GetPlayerLevel{"PlayerLevel", 1};
  static constexpr IntPref GetPlayerExp{"GetPlayerExp", 0};
  static constexpr StringPref GetPlayerName{"PalyerName", "玩家1"};
  static constexpr StringPref GetPlayerUserID{"PlayerUserid", "123456"};
  static constexpr StringPref GetPlayerUserHead{"PlayerUserHead", "1"};
  // The board in use: the sprite of a row of BoardSkins ("pad1" ...).
  static constexpr StringPref GetPlayerUserPadID{"UsedPad", "123456"};
  // Statistics by kind of game: started, won, lost, win rate in per cent.
  static constexpr IntPref GetPlayerbattleAINum{"GetPlayerbattleAINum", 0};
  static constexpr IntPref GetPlayerBattleAIWin{"GetPlayerBattleAIWin", 0};
  static constexpr IntPref GetPlayerBattleAILose{"GetPlayerBattleAILose", 0};
  static constexpr FloatPref GetPlayerBattleAIWinRate{"GetPlayerBattleAIWinRate", 0};
  static constexpr IntPref GetPlayerRankNum{"GetPlayerRankNum", 0};
  static constexpr IntPref GetPlayerRankWin{"GetPlayerRankWin", 0};
  static constexpr IntPref GetPlayerRankLose{"GetPlayerRankLose", 0};
  static constexpr FloatPref GetPlayerRankWinRate{"GetPlayerRankWinRate", 0};
  static constexpr IntPref GetPlayerMatchNum{"GetPlayerMatchNum", 0};
  static constexpr IntPref GetPlayerMatchWin{"GetPlayerMatchWin", 0};
  static constexpr IntPref GetPlayerMatchLose{"GetPlayerMatchLose", 0};
  static constexpr FloatPref GetPlayerMatchWinRate{"GetPlayerMatchWinRate", 0};
  static constexpr IntPref MatchNums{"matchNums", 1};  // the number of the next matched game
  // The rating prompt: today's state (0 not yet, 3 answered), the store-page outcome, and the
  // prompts shown today.
  static constexpr IntPref IsTodayComment{"IsTodayComment", 0};
  static constexpr IntPref isCommentSuccess{"isCommentSuccess", 0};
  static constexpr IntPref Commtimes{"Commtimes", 0};
  // Switches (0 = on). The two sound switches go to disk at once, so a change survives a kill.
  static constexpr IntPref SoundBGMSwitch{"BGMSoundSwitch", 0, profile_detail::kSaveOnSet};
  static constexpr IntPref SoundEffSwitch{"BGMEffSwitch", 0, profile_detail::kSaveOnSet};
  static constexpr IntPref VibrationSwitch{"VibrationSwitch", 0};
  // Real-name verification.
  static constexpr IntPref CompliancnOk{"CompliancnOk", 0};
  static constexpr StringPref UserRealName{"UserRealName", ""};
  static constexpr StringPref UserCardID{"UserCardID", ""};
  static constexpr IntPref UserAge{"UserAge", 0};

  static constexpr const char* kLastResetDateKey = "LastResetDate";  // "yyyy-MM-dd"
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
