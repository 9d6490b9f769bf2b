// The player's stored profile: every property of DefineData that lives in the stored
// preferences (plat::PlayerPrefs), by its key and its default. DefineData
// (profile/define_data.h) has every name here as its own (DefineData::GetGold ...); how a
// property reads and writes the store is in profile/stored_pref.h.
//
//   Index
//     StoredProfile   gold and props, score and dan, level, name and head, the board in use,
//                     statistics by kind of game, the rating prompt, the switches, real-name
//                     verification; the daily reset's key
#pragma once

#include <string>

#include "profile/stored_pref.h"

namespace profile_detail {

// The stored properties of DefineData (a base of it, so that DefineData::GetGold names them).
struct StoredProfile {
  // Property → stored-preference key, default when the key is absent.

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
};

}  // namespace profile_detail
