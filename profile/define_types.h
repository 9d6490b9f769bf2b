// The game's shared vocabulary: the enumerations and small records every subsystem passes around.
// Header only and free of dependencies. DefineData (profile/define_data.h) re-exports every name
// here as its own (DefineData::FIGHT_SCENE_MODE, ...), and the records of the data tables too
// (DefineData::TagChallengeView, from data/json_manager.h).
//
//   Index
//     Game modes and results    FIGHT_SCENE_MODE, enumResultMode, enumHuiQiReturnCode,
//                               enumAniIndex
//     Computer strength         EmAILevel, EmOfflineComity
//     Ranked ladder             RankGetScore, RankLevelScore
//     Stored-preference names   PlayerKey, PlayerPad and ToString for both
//     Records                   TagOfflineSetting, AILevelDataStu, CanjuResult, PropStruct
//
// Every enumeration is int-valued and scoped, as several share member names (RankOne, BlackWin).
#pragma once

#include <array>
#include <string>
#include <string_view>

// Game modes and results

// The selected game mode, handed from the menu to the game table in DefineData::FIGHTINGSCENENUM.
// Modes 7 and 8 are declared for a network game that no scene selects.
enum class FIGHT_SCENE_MODE : int {
  FIGHT_MODE_NONE = 0,
  FIGHT_MODE_DuiYiAI = 1,      // against the computer
  FIGHT_MODE_DuiYiDouble = 2,  // two people on one device
  FIGHT_MODE_CanJu = 3,        // endgame puzzle
  FIGHT_MODE_QiPu = 4,         // record replay
  FIGHT_MODE_RANK = 5,         // ranked game
  FIGHT_MODE_MATCH = 6,        // matched game
  FIGHT_MODE_NET = 7,
  FIGHT_MODE_NET_Play = 8,
};

enum class enumResultMode : int {
  Null = 0,
  RedWin = 1,
  AllWin = 2,  // draw
  BlackWin = 3,
  PlayerRedTimeOut = 4,
  PlayerBlackTimeOut = 5,
};

// The answer to an undo request.
enum class enumHuiQiReturnCode : int {
  OnOk = 0,
  OnThinking = 1,  // a hint is being computed
  OnAiMoving = 2,  // the computer is moving
  OnNoStep = 3,    // nothing to take back
};

// The in-game animations.
enum class enumAniIndex : int {
  Start = 0,
  Win = 1,
  Loss = 2,
  BlackWin = 3,
  RedWin = 4,
  Kill = 5,      // mate
  RadyKill = 6,  // check
  Eat = 7,       // capture
  TipLife = 8,   // a tip text
  Allwin = 9,    // draw
};

// Computer strength

enum class EmAILevel : int {
  ai_level_begin = 0,
  ai_level_one = 0,
  ai_level_two = 1,
  ai_level_three = 2,
  ai_level_four = 3,
  ai_level_five = 4,
  ai_level_six = 5,
  ai_level_seven = 6,
  ai_level_eight = 7,
  ai_level_nine = 8,
  ai_level_end = 9,
};

// Handicaps of an offline game.
enum class EmOfflineComity : int {
  comity_begin = 0,
  comity_no = 0,
  comity_single_cannon = 1,
  comity_single_knight = 2,
  comity_double_knight = 3,
  commity_single_rook = 4,
  commity_end = 5,
};

// Ranked ladder, one member per dan from the lowest

// Points won or lost by one ranked game.
enum class RankGetScore : int {
  RankOne = 10,
  RankTwo = 10,
  RankThree = 20,
  RankFour = 20,
  RankFive = 25,
  RankSix = 25,
  RankSenven = 30,
  RankEight = 30,
};

// The score at which each dan ends.
enum class RankLevelScore : int {
  RankOne = 20,
  RankTwo = 50,
  RankThree = 150,
  RankFour = 400,
  RankFive = 800,
  RankSix = 1800,
  RankSenven = 3000,
  RankEight = 9999,
};

// Stored-preference names: each member's name, as text, is the key it is stored under.

enum class PlayerKey : int {
  FirstInstallationQKVexaGame = 0,
  WatchAdsGetGoldTime = 1,
  WatchAdsGetGoldTime2 = 2,
  WatchAdsGetHuiqiTime = 3,
  WatchAdsGetTipsTime = 4,
  CommentTimes = 5,
};

// The shipped board skins' ownership keys; the key of a skin holds "1" once the player owns it.
// The boards themselves, these keys included, are the rows of the boards table
// (profile/board_skins.h); a new board is a row there and needs no member here.
enum class PlayerPad : int {
  PadOne = 0,
  PadTwo = 1,
  PadThree = 2,
  PadFour = 3,
};

// The member name, which is also the stored-preference key ("" for a value with no member).
constexpr std::string_view ToString(PlayerKey key) {
  switch (key) {
    case PlayerKey::FirstInstallationQKVexaGame:
      return "FirstInstallationQKVexaGame";
    case PlayerKey::WatchAdsGetGoldTime:
      return "WatchAdsGetGoldTime";
    case PlayerKey::WatchAdsGetGoldTime2:
      return "WatchAdsGetGoldTime2";
    case PlayerKey::WatchAdsGetHuiqiTime:
      return "WatchAdsGetHuiqiTime";
    case PlayerKey::WatchAdsGetTipsTime:
      return "WatchAdsGetTipsTime";
    case PlayerKey::CommentTimes:
      return "CommentTimes";
  }
  return "";
}

constexpr std::string_view ToString(PlayerPad pad) {
  switch (pad) {
    case PlayerPad::PadOne:
      return "PadOne";
    case PlayerPad::PadTwo:
      return "PadTwo";
    case PlayerPad::PadThree:
      return "PadThree";
    case PlayerPad::PadFour:
      return "PadFour";
  }
  return "";
}

// Records

// Who plays what in an offline game. A new game has the person on Red against the computer.
struct TagOfflineSetting {
  std::array<bool, 2> m_bIsAI = {false, true};  // [0] Red, [1] Black is played by the computer
  bool m_bIsFlip = false;                       // the board is shown turned
  EmAILevel m_emAIlevel = EmAILevel::ai_level_one;
  EmAILevel m_emAiTips = EmAILevel::ai_level_five;  // hint strength (4)
  EmOfflineComity m_emComity = EmOfflineComity::comity_no;
};

// Search depths (the engine's m_nDepth). Each field is stored under its own name; the defaults
// here are the ones a fresh install plays with.
struct AILevelDataStu {
  int CanJuAILevel = 2;    // the computer's replies in an endgame puzzle
  int CanJuTipLevel = 35;  // a hint in an endgame puzzle
  // The ranked opponent of each dan, from the lowest.
  int ai_level_two = 1;
  int ai_level_three = 2;
  int ai_level_four = 3;
  int ai_level_five = 4;
  int ai_level_six = 5;
  int ai_level_seven = 6;
  int ai_level_eight = 7;
  int ai_level_nine = 8;
  // The four strengths of the AI menu (Toggle1 .. Toggle4).
  int AI1 = 2;
  int AI2 = 20;
  int AI3 = 25;
  int AI4 = 40;
};

// The reward of a solved puzzle.
struct CanjuResult {
  int ResultGold = 0;
  int HuiqiPropNum = 0;
  int TipsPropNum = 0;
};

struct PropStruct {
  int PropHuqi = 0;
  int PropTips = 0;
};
