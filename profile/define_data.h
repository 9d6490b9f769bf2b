// DefineData: the game's common vocabulary, its hand-over point between scenes and the player's
// stored profile.
//
//   Index
//     Shared names        the enumerations and records of profile/define_types.h
//     Tables              productId / Golds, the dan table (kDanTable), the AI level defaults
//                         (profile/level_tables.h)
//     Hand-over values    class-wide variables one scene sets for the next (FIGHTINGSCENENUM ...),
//                         all in one record (HandOver); ResetHandOver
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
#include "profile/level_tables.h"
#include "profile/stored_pref.h"

namespace plat {
class GameObject;
}

namespace profile_detail {

// The hand-over values of DefineData (below), each with its initial value.
struct HandOver {
  std::string ChessDb = "chess.db";
  int FIGHTINGSCENENUM = 0;  // FIGHT_SCENE_MODE; 999 while the menu's home shows
  int LEVELNUM = 0;          // the selected puzzle number
  // The playing area in engine coordinates, for the board display.
  int RANK_TOP = 3;
  int RANK_BOTTOM = 12;
  int FILE_LEFT = 3;
  int FILE_RIGHT = 11;
  int MAX_STEP = 40;        // the no-capture limit of the adjudication
  int CONUNTDOWNTIME = 10;  // seconds of the matchmaking countdown
  float SPEEDTIME = 1.0f;   // seconds a clock loses per tick
  int QIPUINDEX = 0;        // the selected record (1-based row of QiPuTemp)
  int QIPUSTAGEINDEX = 0;   // its "id"
  std::string QIPUTITLETEXT;
  int mColor = 0;  // the person plays Red (1) or Black (0)
  // The board picture captured for the result panel: the name of its sprite, "" for none.
  std::string PadImage;
  int whoWin = 0;  // enumAniIndex of the winner, played after the mate animation
  // The made-up ranked opponent: displayed score, name, dan name and dan bound; and the
  // player's own dan bound.
  float s_AllSegmentation = 0;
  std::string s_romedUserid;
  std::string s_NowStrLevel;
  int s_NowSegmentation = 0;
  int m_NowSegmentation = 0;
  bool Palyer_lose = false;  // the person conceded
  int HeadImageMaxIndex = 10;
  int TwotimesComment = 0;
  int chanageCommentTimes = 0;
  bool isGoToGoogleComment = false;
  std::string TipsMarkText;
  std::string AITextstr;
  std::string CanjuTextstr;
  bool DEBUGAI = false;  // the debug console's switch: every search at depth 1
  // The current game, for the result panel: seconds played, the player's moves, pieces left.
  int BattleTimes = 0;
  int Battleround = 0;
  int PlayerLastPieces = 0;
  int ComputerLastPices = 0;
  int PlayerMaxLevel = 30;
};

}  // namespace profile_detail

class DefineData : public plat::Singleton_<DefineData>, public profile_detail::LevelTables {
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

  // Hand-over values between scenes (one copy for the process)

  // Every hand-over value with its initial value, in one record (profile_detail::HandOver, above
  // the class), so that ResetHandOver cannot miss one: a value added there is reset with the
  // others. The class-wide names below refer into it (DefineData::FIGHTINGSCENENUM is
  // handOver_.FIGHTINGSCENENUM).
  using HandOver = profile_detail::HandOver;
  static inline HandOver handOver_;
  // Every hand-over value back to its initial value, as at the start of the process (tests that
  // run one after another in one process).
  static void ResetHandOver() { handOver_ = HandOver{}; }

  static inline std::string& ChessDb = handOver_.ChessDb;
  static inline int& FIGHTINGSCENENUM = handOver_.FIGHTINGSCENENUM;
  static inline int& LEVELNUM = handOver_.LEVELNUM;
  static inline int& RANK_TOP = handOver_.RANK_TOP;
  static inline int& RANK_BOTTOM = handOver_.RANK_BOTTOM;
  static inline int& FILE_LEFT = handOver_.FILE_LEFT;
  static inline int& FILE_RIGHT = handOver_.FILE_RIGHT;
  static inline int& MAX_STEP = handOver_.MAX_STEP;
  static inline int& CONUNTDOWNTIME = handOver_.CONUNTDOWNTIME;
  static inline float& SPEEDTIME = handOver_.SPEEDTIME;
  static inline int& QIPUINDEX = handOver_.QIPUINDEX;
  static inline int& QIPUSTAGEINDEX = handOver_.QIPUSTAGEINDEX;
  static inline std::string& QIPUTITLETEXT = handOver_.QIPUTITLETEXT;
  static inline int& mColor = handOver_.mColor;
  static inline std::string& PadImage = handOver_.PadImage;
  static inline int& whoWin = handOver_.whoWin;
  static inline float& s_AllSegmentation = handOver_.s_AllSegmentation;
  static inline std::string& s_romedUserid = handOver_.s_romedUserid;
  static inline std::string& s_NowStrLevel = handOver_.s_NowStrLevel;
  static inline int& s_NowSegmentation = handOver_.s_NowSegmentation;
  static inline int& m_NowSegmentation = handOver_.m_NowSegmentation;
  static inline bool& Palyer_lose = handOver_.Palyer_lose;
  static inline int& HeadImageMaxIndex = handOver_.HeadImageMaxIndex;
  static inline int& TwotimesComment = handOver_.TwotimesComment;
  static inline int& chanageCommentTimes = handOver_.chanageCommentTimes;
  static inline bool& isGoToGoogleComment = handOver_.isGoToGoogleComment;
  static inline std::string& TipsMarkText = handOver_.TipsMarkText;
  static inline std::string& AITextstr = handOver_.AITextstr;
  static inline std::string& CanjuTextstr = handOver_.CanjuTextstr;
  static inline bool& DEBUGAI = handOver_.DEBUGAI;
  static inline int& BattleTimes = handOver_.BattleTimes;
  static inline int& Battleround = handOver_.Battleround;
  static inline int& PlayerLastPieces = handOver_.PlayerLastPieces;
  static inline int& ComputerLastPices = handOver_.ComputerLastPices;
  static inline int& PlayerMaxLevel = handOver_.PlayerMaxLevel;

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
