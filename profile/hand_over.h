// The hand-over values of DefineData: class-wide variables one scene sets for the next (the
// mode, the puzzle, the record, the made-up opponent ...), one copy for the process. DefineData
// (profile/define_data.h) has every name here as its own (DefineData::FIGHTINGSCENENUM,
// DefineData::ResetHandOver ...); ARCHITECTURE.md says who writes and who reads each.
//
//   Index
//     HandOver         every value with its initial value, in one record
//     HandOverValues   the record (handOver_), ResetHandOver, the class-wide names into it
//
// Main thread only.
#pragma once

#include <string>

namespace profile_detail {

// The hand-over values of DefineData (HandOverValues, below), each with its initial value.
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

// The hand-over values of DefineData (a base of it, so that DefineData::LEVELNUM names them).
struct HandOverValues {
  // Every hand-over value with its initial value, in one record (HandOver, above), so that
  // ResetHandOver cannot miss one: a value added there is reset with the others. The class-wide
  // names below refer into it (DefineData::FIGHTINGSCENENUM is handOver_.FIGHTINGSCENENUM).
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
};

}  // namespace profile_detail
