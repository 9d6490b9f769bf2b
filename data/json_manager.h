// The game's read-only data tables and the progress kept beside them.
//
//   Index
//     MyData        one row of the level table, as texts
//     TagChallengeView  one endgame puzzle of the puzzle table
//     TagQiPuInfo   one game record of the record table
//     JsonManager   loads the tables; level lookups; level-reward and puzzle progress
//
//   JsonManager* data = JsonManager::Ins();               // the menu scene's manager
//   int level = data->Getlevel(exp);                      // 0 experience: level 1
//   data->InitRecordData();                               // the first time records are shown
//   const std::vector<TagQiPuInfo>* games = data->GetTagViewInfo(1);
//   data->InitCanJuData();                                // puzzles, or fresh solved flags
//
// Tables (UTF-8 JSON text resources under the asset folder):
//   "datajson/lvup"        array of {"level", "exp", "reward"}; row k is level k + 1 and "exp"
//                          the total experience at which it is reached; at least 30 rows.
//                          "reward" is "kind,amount": 1 gold, 11 hint props, 12 undo props.
//   "datajson/chess_score" {"RECORDS": [{"id", "c_id", "name", "qiju", "step", "notes"}]};
//                          "c_id" picks one of seven categories, other codes are skipped.
//   "datajson/tablefen2"   {"RECORDS": [{"_id", "title", "fen"}]}; row k has "_id" k + 1.
// Numbers may be written as JSON numbers or strings: every member is read as the text of its
// value and whole-number members are parsed from that text as 32-bit decimal integers.
//
// A missing table is reported as "JSON file not found!". A row with a missing member or a
// number that is not a decimal integer ends the load at that row with one error line; the rows
// read before it stay loaded and the game goes on.
//
// Stored preferences (integers, each write saved at once):
//   "levelReward_" + row   0/absent: level not reached; 1: reached, reward waiting; 2: taken
//   "CanJuLevelValue" + i  2: the puzzle of row i (not its "_id") is solved
// Main thread only.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/singleton.h"

// One level-table row as the texts of its members.
struct MyData {
  std::string key1;  // "level"
  std::string key2;  // "exp": total experience at which the level is reached
  std::string key3;  // "reward": "kind,amount"
};

// One endgame puzzle, as the puzzle table lists it.
struct TagChallengeView {
  int id = 0;         // the puzzle number ("_id")
  std::string m_Fen;  // the start position
  std::string m_strTitle;
  bool m_bIsOK = false;  // solved
  int pos = 0;
  int stars = 0;  // difficulty 1..5 from the optional member "stars"; 0 when the row has none
  int mate = 0;   // Red moves of the proven mate, from the optional member "mate"; 0 unknown
};

// One game record for the record browser.
struct TagQiPuInfo {
  int m_nStageIndex = 0;        // "id", unique in the table
  int m_nQiPuIndex = 0;         // "c_id", the content category code
  std::string m_strStageName;   // "name", the title in the list
  std::string m_strChessPoint;  // "qiju", the start position (FEN)
  std::string m_strChessStep;   // "step", four characters a move: "h2e2" = from h2 to e2
  std::string m_strStepInfo;    // "notes", move names, each followed by "]"
};

class JsonManager : public plat::Singleton_<JsonManager> {
 public:
  using TagQiPuInfo = ::TagQiPuInfo;
  using QiPuList = std::vector<TagQiPuInfo>;
  using ChallengeList = std::vector<TagChallengeView>;

  static constexpr std::string_view kLevelTablePath = "datajson/lvup";
  static constexpr std::string_view kRecordTablePath = "datajson/chess_score";
  static constexpr std::string_view kRecordTablePathTW = "datajson/chess_scoreF";
  static constexpr std::string_view kPuzzleTablePath = "datajson/tablefen2";
  static constexpr std::string_view kLevelRewardPrefix = "levelReward_";
  static constexpr int kCategoryCount = 7;
  // The "c_id" of each category, category 1 first.
  static constexpr int kCategoryCodes[kCategoryCount] = {1547, 1548, 1549, 1556, 1581, 1610, 4330};

  // Start-up: loads the level table.
  void Start() override;

  // Level table
  void InitLevelReward();
  void ReadRewardJsonFile(std::string_view path);
  // The same on text already read (`path` names it in log lines); so for the other tables.
  void ReadRewardJsonText(std::string_view text, std::string_view path);
  // The player level for a total experience: 30 from row 29's "exp" on, else the index of the
  // first row whose "exp" is above it (0 experience with a first row at 0 is level 1); 0 when
  // no row is.
  int Getlevel(int allexp) const;
  // The "exp" of the first row whose "level" is above `level` (callers pass the player's level
  // minus one: the threshold of their current level); 1000000000 from level 30 on; 0 if none.
  float GetlevelNextExp(int level) const;
  // The experience from reaching level `level` to reaching the next: "exp" of the first row
  // whose "level" is above `level`, minus that of the row before it; 0 if no row is above.
  float GetlevelExp(int level) const;
  // Level-reward progress of row `_numLevels` ("levelReward_" + row), saved at once.
  void SaveLevelValue(int _numLevels, int value);
  int GetLevelValue(int num) const;

  // Record table
  // Loads the record table once; a missing file is tried again on the next call.
  void InitRecordData();
  void ReadRecordJsonFile(std::string_view path);
  void ReadRecordJsonText(std::string_view text, std::string_view path);
  // The records of category 1 to 7 in file order; null for any other index and before the
  // first InitRecordData. The list stays at the same address for the manager's life.
  const QiPuList* GetTagViewInfo(int Index) const;

  // Puzzle table
  // Loads the puzzle table the first time; later calls refresh the solved flags only.
  void InitCanJuData();
  void ReadCanJuJsonFile(std::string_view path);
  void ReadCanJuJsonText(std::string_view text, std::string_view path);
  // Puzzle progress of row `_numLevels` ("CanJuLevelValue" + row), saved at once.
  void SaveCanJuLevelValue(int _numLevels, int value);
  int GetCanJuLevelValue(int num) const;
  // The puzzles in file order; null before the first InitCanJuData.
  ChallengeList* GetTagChangeView() const { return m_tagChaView.get(); }

  // Level table
  nlohmann::json LeveljsonData;          // the whole table as parsed; null until loaded
  std::vector<MyData> SettingdataArray;  // the rows read, in file order
  int numLevels = 30;

  // Record table
  nlohmann::json RecordjsonData;  // its "RECORDS" array; null until loaded
  std::unique_ptr<QiPuList> m_tagQiPuStage1, m_tagQiPuStage2, m_tagQiPuStage3, m_tagQiPuStage4,
      m_tagQiPuStage5, m_tagQiPuStage6, m_tagQiPuStage7;

  // Puzzle table
  nlohmann::json CanJujsonData;  // its "RECORDS" array; null until loaded
  std::unique_ptr<ChallengeList> m_tagChaView;
  std::string CanJuStrValue = "CanJuLevelValue";

 private:
  std::unique_ptr<QiPuList>* CategoryList(int index);  // 1..7, else null
  void EmptyCategoryLists();                           // making any that is missing
};
