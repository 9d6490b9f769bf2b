// The JSON tables: loading through the manager's scene object, the level lookups, the record
// categories, the puzzle list and the progress kept in the stored preferences. Every test runs
// on its own asset folder (the fixture tables copied in, or the shipped ones) and its own
// preferences file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/json_manager.h"
#include "data/localization_manager.h"
#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(XQ_SOURCE_DIR) / "tests/data_json/fixtures";

class JsonTables : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(testing::TempDir()) /
              ("data_json_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "assets/datajson");
    plat::SetAssetFolder((folder_ / "assets").string());
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
  }

  void TearDown() override {
    plat::PlayerPrefs::Close();
    plat::SetAssetFolder("");
    fs::remove_all(folder_);
  }

  // Puts a table into this test's asset folder: a fixture by name, or the given text.
  void UseFixture(const std::string& name) {
    fs::copy_file(kFixtures / (name + ".json"), TablePath(name),
                  fs::copy_options::overwrite_existing);
  }
  void WriteTable(const std::string& name, const std::string& text) {
    std::ofstream(TablePath(name), std::ios::binary | std::ios::trunc) << text;
  }
  fs::path TablePath(const std::string& name) const {
    return folder_ / "assets/datajson" / (name + ".json");
  }

  // A manager on a scene object, after its first frame (so it has started).
  JsonManager* StartManager() {
    JsonManager* manager = plat::GameObject::Create("JsonManager")->AddComponent<JsonManager>();
    app_.Frame();
    return manager;
  }

  // The number of error lines in a capture.
  static int Errors(const plat::ScopedLogCapture& capture) {
    int n = 0;
    for (const plat::LogLine& line : capture.Lines()) n += line.level == plat::LogLevel::Error;
    return n;
  }

  plat::Application app_;
  fs::path folder_;
};

std::vector<int> Ids(const JsonManager::QiPuList* list) {
  std::vector<int> ids;
  if (list)
    for (const TagQiPuInfo& info : *list) ids.push_back(info.m_nStageIndex);
  return ids;
}

// ---- level table ----

TEST_F(JsonTables, LevelTableLoadsWhenTheManagerStarts) {
  UseFixture("lvup");
  plat::ScopedLogCapture capture;
  JsonManager* manager = StartManager();
  EXPECT_EQ(JsonManager::Ins(), manager);
  ASSERT_EQ(manager->SettingdataArray.size(), 30u);
  ASSERT_TRUE(manager->LeveljsonData.is_array());
  EXPECT_EQ(Errors(capture), 0);
  // Members written as strings and as numbers read the same.
  EXPECT_EQ(manager->SettingdataArray[2].key2, "300");
  EXPECT_EQ(manager->SettingdataArray[3].key1, "4");
  EXPECT_EQ(manager->SettingdataArray[1].key3, "11,2");
  EXPECT_TRUE(capture.Contains("Data 0:Key 1: 1Key 2: 0Key 3: 1,100"));
  EXPECT_TRUE(capture.Contains("Data 29:Key 1: 30Key 2: 43500Key 3: "));
}

// Rows at 0, 100, 300, 600, ... (row k at 50·k·(k + 1)); row 29 at 43500.
TEST_F(JsonTables, LevelLookups) {
  UseFixture("lvup");
  JsonManager* manager = StartManager();
  const struct {
    int exp, level;
  } levels[] = {
      {0, 1},      {99, 1},     {100, 2},    {299, 2},      {300, 3}, {40599, 28},
      {40600, 29}, {43499, 29}, {43500, 30}, {1000000, 30}, {-5, 0}};  // below the first row's
                                                                       // "exp": row 0 is the first
                                                                       // above it
  for (auto [exp, level] : levels) EXPECT_EQ(manager->Getlevel(exp), level) << "exp " << exp;

  EXPECT_EQ(manager->GetlevelNextExp(0), 0.0f);    // level 1 is reached at 0
  EXPECT_EQ(manager->GetlevelNextExp(1), 100.0f);  // level 2 at 100
  EXPECT_EQ(manager->GetlevelNextExp(29), 43500.0f);
  EXPECT_EQ(manager->GetlevelNextExp(30), 1000000000.0f);
  EXPECT_EQ(manager->GetlevelNextExp(31), 1000000000.0f);

  EXPECT_EQ(manager->GetlevelExp(1), 100.0f);  // from level 1 (0) to level 2 (100)
  EXPECT_EQ(manager->GetlevelExp(2), 200.0f);
  EXPECT_EQ(manager->GetlevelExp(29), 43500.0f - 40600.0f);
  EXPECT_EQ(manager->GetlevelExp(30), 0.0f);  // nothing after the last level
  EXPECT_EQ(manager->GetlevelExp(0), 0.0f);   // below the first row: a span from nothing
}

// The result panel fills its bar with (exp − GetlevelNextExp(level − 1)) ÷ GetlevelExp(level).
// Over the shipped table that must run from 0 at each threshold to just below 1 before the next.
TEST_F(JsonTables, ShippedLevelTableFillsTheExperienceBarFromEmptyToFull) {
  plat::SetAssetFolder(XQ_ASSET_DIR);
  plat::ScopedLogCapture capture;
  JsonManager* manager = StartManager();
  ASSERT_EQ(manager->SettingdataArray.size(), 30u);
  EXPECT_EQ(Errors(capture), 0);
  int top = static_cast<int>(manager->GetlevelNextExp(29));
  for (int exp = 0; exp < top; exp += 7) {
    int level = manager->Getlevel(exp);
    ASSERT_GE(level, 1);
    ASSERT_LT(level, 30);
    float fill = (exp - manager->GetlevelNextExp(level - 1)) / manager->GetlevelExp(level);
    ASSERT_GE(fill, 0.0f) << "exp " << exp;
    ASSERT_LT(fill, 1.0f) << "exp " << exp;
  }
  EXPECT_EQ(manager->Getlevel(top), 30);
}

TEST_F(JsonTables, MissingLevelTableIsReportedAndLookupsStayHarmless) {
  plat::ScopedLogCapture capture;
  JsonManager* manager = StartManager();
  EXPECT_TRUE(capture.Contains("JSON file not found!"));
  EXPECT_TRUE(manager->LeveljsonData.is_null());
  EXPECT_TRUE(manager->SettingdataArray.empty());
  EXPECT_EQ(manager->Getlevel(500), 0);
  EXPECT_EQ(manager->GetlevelNextExp(3), 0.0f);
  EXPECT_EQ(manager->GetlevelExp(3), 0.0f);
}

// ---- malformed rows: the load stops at the bad row with one line and keeps what it read ----

struct BadRowCase {
  const char* what;
  const char* table;
  std::string text;
  size_t kept;
  const char* says;  // a fragment of the one error line
};

std::string LevelRows(int count, const std::string& bad, int badAt) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i) text += ",";
    text += i == badAt ? bad
                       : "{\"level\":" + std::to_string(i + 1) +
                             ",\"exp\":" + std::to_string(i * 100) + ",\"reward\":\"1,50\"}";
  }
  return text + "]";
}

const std::string kRecordOk =
    R"({"id":1,"c_id":1547,"name":"a","qiju":"9/9/9/9/9/9/9/9/9/9","step":"","notes":""})";
const std::string kPuzzleOk = R"({"_id":1,"title":"t","fen":"3k5/9/9/9/9/9/9/9/R8/R3K4"})";

TEST_F(JsonTables, MalformedRowStopsTheLoadThereAndKeepsTheRowsRead) {
  const BadRowCase cases[] = {
      {"exp not a number", "lvup", LevelRows(30, R"({"level":6,"exp":"5OO","reward":"1,5"})", 5), 5,
       "row 5 member \"exp\" is not a decimal integer (3 bytes)"},
      {"missing exp", "lvup", LevelRows(30, R"({"level":3,"reward":"1,5"})", 2), 2,
       "row 2 has no member \"exp\""},
      {"fractional level", "lvup", LevelRows(30, R"({"level":2.5,"exp":7,"reward":"1,5"})", 1), 1,
       "member \"level\" is not a decimal integer"},
      {"reward without amount", "lvup", LevelRows(30, R"({"level":9,"exp":900,"reward":"11"})", 8),
       8, "member \"reward\" is not \"kind,amount\""},
      {"row not an object", "lvup", LevelRows(30, "7", 0), 0, "row 0 is not a JSON object"},
      {"c_id not a number", "chess_score",
       "{\"RECORDS\":[" + kRecordOk + "," + kRecordOk + R"(,{"id":3,"c_id":"15x7","name":"b",)" +
           R"("qiju":"","step":"","notes":""}]})",
       2, "chess_score row 2 member \"c_id\" is not a decimal integer"},
      {"record without notes", "chess_score",
       "{\"RECORDS\":[" + kRecordOk + R"(,{"id":2,"c_id":1547,"name":"b","qiju":"","step":""}]})",
       1, "row 1 has no member \"notes\""},
      {"id beyond 32 bits", "chess_score",
       R"({"RECORDS":[{"id":4294967296,"c_id":1547,"name":"b","qiju":"","step":"","notes":""}]})",
       0, "member \"id\" is not a decimal integer (10 bytes)"},
      {"puzzle number fractional", "tablefen2",
       "{\"RECORDS\":[" + kPuzzleOk + R"(,{"_id":"2.0","title":"u","fen":"9/9"}]})", 1,
       "tablefen2 row 1 member \"_id\" is not a decimal integer"},
      {"puzzle without fen", "tablefen2",
       "{\"RECORDS\":[" + kPuzzleOk + "," + kPuzzleOk + R"(,{"_id":3,"title":"v"}]})", 2,
       "row 2 has no member \"fen\""},
  };
  for (const BadRowCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTable(c.table, c.text);
    JsonManager manager;
    plat::ScopedLogCapture capture;
    size_t kept = 0;
    if (std::string(c.table) == "lvup") {
      manager.InitLevelReward();
      kept = manager.SettingdataArray.size();
    } else if (std::string(c.table) == "chess_score") {
      manager.InitRecordData();
      kept = manager.GetTagViewInfo(1)->size();
    } else {
      manager.InitCanJuData();
      kept = manager.GetTagChangeView()->size();
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(Errors(capture), 1);
    EXPECT_TRUE(capture.Contains(c.says))
        << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
  }
}

// A table that is no file, or one past its bound (a sparse file of gigabytes), is refused unread
// with one line; the game goes on without it.
TEST_F(JsonTables, TableThatIsNoFileOrTooLargeIsRefusedUnread) {
  std::ofstream(TablePath("lvup")).close();
  fs::resize_file(TablePath("lvup"), 6ull << 30);
  ASSERT_EQ(::mkfifo(TablePath("chess_score").c_str(), 0600), 0);
  plat::ScopedLogCapture capture;
  JsonManager* manager = StartManager();
  manager->InitRecordData();
  EXPECT_TRUE(manager->SettingdataArray.empty());
  EXPECT_TRUE(manager->GetTagViewInfo(1)->empty());
  EXPECT_TRUE(capture.Contains("lvup.json' holds 6442450944 bytes, more than the"));
  EXPECT_TRUE(capture.Contains("chess_score"));
}

TEST_F(JsonTables, TableThatIsNotJsonLoadsNothingAndTheGameGoesOn) {
  WriteTable("lvup", "[{\"level\":1,");
  WriteTable("chess_score", "{\"RECORDS\": 5}");
  WriteTable("tablefen2", "not json");
  JsonManager manager;
  plat::ScopedLogCapture capture;
  manager.InitLevelReward();
  manager.InitRecordData();
  manager.InitCanJuData();
  EXPECT_EQ(Errors(capture), 3);
  EXPECT_TRUE(manager.SettingdataArray.empty());
  EXPECT_TRUE(manager.GetTagViewInfo(1)->empty());
  EXPECT_TRUE(manager.GetTagChangeView()->empty());
  EXPECT_TRUE(capture.Contains("chess_score has no \"RECORDS\" array"));
}

// A table nested far deeper than any real one (or with a number past a double's range) is
// refused with its one line; it used to overflow the stack or end the program.
TEST_F(JsonTables, TableNestedTooDeepOrOutOfRangeLoadsNothing) {
  const std::string deep = std::string(150000, '[') + std::string(150000, ']');
  WriteTable("lvup", deep);
  WriteTable("chess_score", R"({"RECORDS": [{"id": 1, "c_id": 1547, "x": )" + deep + "}]}");
  WriteTable("tablefen2", R"({"RECORDS": [{"_id": 4e444, "title": "t", "fen": "f"}]})");
  JsonManager manager;
  plat::ScopedLogCapture capture;
  manager.InitLevelReward();
  manager.InitRecordData();
  manager.InitCanJuData();
  EXPECT_EQ(Errors(capture), 3);
  EXPECT_TRUE(manager.SettingdataArray.empty());
  EXPECT_TRUE(manager.GetTagViewInfo(1)->empty());
  EXPECT_TRUE(manager.GetTagChangeView()->empty());
  EXPECT_TRUE(capture.Contains("lvup nests arrays and objects deeper than"));
  EXPECT_TRUE(capture.Contains("tablefen2 holds a number out of range"));
}

// ---- record table ----

TEST_F(JsonTables, RecordsFallIntoTheirCategoriesInFileOrder) {
  UseFixture("chess_score");
  JsonManager manager;
  EXPECT_EQ(manager.GetTagViewInfo(1), nullptr);  // nothing before the first load
  manager.InitRecordData();
  ASSERT_TRUE(manager.RecordjsonData.is_array());
  EXPECT_EQ(manager.RecordjsonData.size(), 5u);

  EXPECT_EQ(Ids(manager.GetTagViewInfo(1)), (std::vector<int>{101, 103}));
  EXPECT_EQ(Ids(manager.GetTagViewInfo(6)), (std::vector<int>{105}));
  EXPECT_EQ(Ids(manager.GetTagViewInfo(7)), (std::vector<int>{104}));  // "id" and "c_id" as text
  for (int empty : {2, 3, 4, 5}) EXPECT_TRUE(manager.GetTagViewInfo(empty)->empty()) << empty;
  // 102 has the code 1550, which is no category.
  for (int i = 1; i <= 7; ++i)
    for (int id : Ids(manager.GetTagViewInfo(i))) EXPECT_NE(id, 102);
  EXPECT_EQ(manager.GetTagViewInfo(0), nullptr);
  EXPECT_EQ(manager.GetTagViewInfo(8), nullptr);
  EXPECT_EQ(manager.GetTagViewInfo(-1), nullptr);

  const TagQiPuInfo& first = manager.GetTagViewInfo(1)->front();
  EXPECT_EQ(first.m_nQiPuIndex, 1547);
  EXPECT_EQ(first.m_strStageName, "中炮对屏风马");
  EXPECT_EQ(first.m_strChessPoint, "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR");
  EXPECT_EQ(first.m_strChessStep, "h2e2h9g7h0g2i9h9i0h0b9c7");
  EXPECT_EQ(first.m_strStepInfo, "炮二平五]马8进7]马二进三]车9平8]车一平二]马2进3]");
  EXPECT_EQ(manager.m_tagQiPuStage1.get(), manager.GetTagViewInfo(1));
}

TEST_F(JsonTables, RecordTableIsReadOnceAndItsListsKeepTheirAddress) {
  UseFixture("chess_score");
  JsonManager manager;
  manager.InitRecordData();
  const JsonManager::QiPuList* held = manager.GetTagViewInfo(1);  // as the record browser keeps it
  // A second call does not read the file again, whatever it now holds.
  WriteTable("chess_score", R"({"RECORDS":[]})");
  manager.InitRecordData();
  EXPECT_EQ(manager.GetTagViewInfo(1), held);
  EXPECT_EQ(Ids(held), (std::vector<int>{101, 103}));
}

TEST_F(JsonTables, MissingRecordTableIsTriedAgainLater) {
  JsonManager manager;
  plat::ScopedLogCapture capture;
  manager.InitRecordData();
  EXPECT_TRUE(capture.Contains("JSON file not found!"));
  const JsonManager::QiPuList* held = manager.GetTagViewInfo(1);
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->empty());
  UseFixture("chess_score");
  manager.InitRecordData();
  EXPECT_EQ(manager.GetTagViewInfo(1), held);
  EXPECT_EQ(Ids(held), (std::vector<int>{101, 103}));
}

TEST_F(JsonTables, TraditionalChineseReadsTheOtherEdition) {
  UseFixture("chess_score");
  UseFixture("chess_scoreF");
  auto* localization =
      plat::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
  JsonManager* manager = StartManager();
  ASSERT_EQ(LocalizationManager::Ins(), localization);
  EXPECT_FALSE(localization->IsTW);
  localization->IsTW = true;  // never so in the shipped game; the choice must still follow it
  manager->InitRecordData();
  EXPECT_EQ(Ids(manager->GetTagViewInfo(1)), (std::vector<int>{201}));
  EXPECT_EQ(manager->GetTagViewInfo(1)->front().m_strStageName, "中炮對屏風馬");
}

// ---- puzzle table and puzzle progress ----

TEST_F(JsonTables, PuzzlesLoadWithTheirSolvedFlagsFromStoredProgress) {
  UseFixture("tablefen2");
  plat::PlayerPrefs::SetInt("CanJuLevelValue1", 2);
  plat::PlayerPrefs::SetInt("CanJuLevelValue2", 1);  // only 2 means solved
  JsonManager manager;
  EXPECT_EQ(manager.GetTagChangeView(), nullptr);
  manager.InitCanJuData();
  const JsonManager::ChallengeList* puzzles = manager.GetTagChangeView();
  ASSERT_NE(puzzles, nullptr);
  ASSERT_EQ(puzzles->size(), 3u);
  EXPECT_EQ(manager.CanJujsonData.size(), 3u);
  EXPECT_EQ((*puzzles)[0].id, 1);
  EXPECT_EQ((*puzzles)[2].id, 3);  // written as "3"
  EXPECT_EQ((*puzzles)[0].m_strTitle, "双车错");
  EXPECT_EQ((*puzzles)[1].m_Fen, "4k4/9/9/9/9/9/9/9/4A4/3K1R3");
  EXPECT_FALSE((*puzzles)[0].m_bIsOK);
  EXPECT_TRUE((*puzzles)[1].m_bIsOK);
  EXPECT_FALSE((*puzzles)[2].m_bIsOK);
}

// The optional members beside the three the game needs: the stars (1 to 5) and the proven mate's
// length; a row without them, or with something else than a whole number, has 0.
TEST_F(JsonTables, PuzzlesCarryTheirStarsAndMateLengthWhenGiven) {
  WriteTable("tablefen2", R"({"RECORDS":[
      {"_id":1,"title":"a","fen":"3k5/9/9/9/9/9/9/9/R8/R3K4","stars":2,"mate":3},
      {"_id":2,"title":"b","fen":"4k4/9/9/9/9/9/9/9/4A4/3K1R3"},
      {"_id":3,"title":"c","fen":"3k5/4a4/4N4/9/9/9/9/9/9/4K4","stars":9,"mate":"7"}]})");
  JsonManager manager;
  manager.InitCanJuData();
  const JsonManager::ChallengeList* puzzles = manager.GetTagChangeView();
  ASSERT_NE(puzzles, nullptr);
  ASSERT_EQ(puzzles->size(), 3u);
  EXPECT_EQ((*puzzles)[0].stars, 2);
  EXPECT_EQ((*puzzles)[0].mate, 3);
  EXPECT_EQ((*puzzles)[1].stars, 0);
  EXPECT_EQ((*puzzles)[1].mate, 0);
  EXPECT_EQ((*puzzles)[2].stars, 5);
  EXPECT_EQ((*puzzles)[2].mate, 0);
}

// Progress is kept by row, not by "_id": here the third row has "_id" 7.
TEST_F(JsonTables, SolvingAPuzzleIsStoredByRowAndShowsAtTheNextRefresh) {
  WriteTable("tablefen2", R"({"RECORDS":[
      {"_id":1,"title":"a","fen":"3k5/9/9/9/9/9/9/9/R8/R3K4"},
      {"_id":2,"title":"b","fen":"4k4/9/9/9/9/9/9/9/4A4/3K1R3"},
      {"_id":7,"title":"c","fen":"3k5/4a4/4N4/9/9/9/9/9/9/4K4"}]})");
  JsonManager manager;
  manager.InitCanJuData();
  JsonManager::ChallengeList* puzzles = manager.GetTagChangeView();
  ASSERT_EQ(puzzles->size(), 3u);

  manager.SaveCanJuLevelValue(2, 2);    // the result panel, after the third puzzle is won
  EXPECT_FALSE((*puzzles)[2].m_bIsOK);  // the flag in memory follows at the next refresh
  // Saved at once: a second store on the same file sees it.
  {
    plat::PrefsStore other((folder_ / "prefs.db").string());
    EXPECT_EQ(other.GetInt("CanJuLevelValue2"), 2);
    EXPECT_FALSE(other.HasKey("CanJuLevelValue7"));
  }
  // A refresh reads the flags again and nothing else: the table is not read a second time.
  WriteTable("tablefen2", R"({"RECORDS":[]})");
  manager.InitCanJuData();
  EXPECT_EQ(manager.GetTagChangeView(), puzzles);
  ASSERT_EQ(puzzles->size(), 3u);
  EXPECT_TRUE((*puzzles)[2].m_bIsOK);
  EXPECT_FALSE((*puzzles)[0].m_bIsOK);
  EXPECT_EQ(manager.GetCanJuLevelValue(2), 2);
  EXPECT_EQ(manager.GetCanJuLevelValue(0), 0);
}

TEST_F(JsonTables, MissingPuzzleTableLeavesAnEmptyListForGood) {
  JsonManager manager;
  plat::ScopedLogCapture capture;
  manager.InitCanJuData();
  EXPECT_TRUE(capture.Contains("JSON file not found!"));
  ASSERT_NE(manager.GetTagChangeView(), nullptr);
  EXPECT_TRUE(manager.GetTagChangeView()->empty());
  // Later calls only refresh flags, so a table that turns up afterwards is not read.
  UseFixture("tablefen2");
  manager.InitCanJuData();
  EXPECT_TRUE(manager.GetTagChangeView()->empty());
}

TEST_F(JsonTables, LevelRewardStatesAreSavedAtOnceUnderTheirRow) {
  JsonManager manager;
  EXPECT_EQ(manager.GetLevelValue(4), 0);  // never written
  manager.SaveLevelValue(4, 1);
  manager.SaveLevelValue(0, 2);
  EXPECT_EQ(manager.GetLevelValue(4), 1);
  EXPECT_EQ(manager.GetLevelValue(0), 2);
  EXPECT_EQ(manager.GetLevelValue(5), 0);
  EXPECT_FALSE(plat::PlayerPrefs::Store().HasUnsavedChanges());
  plat::PrefsStore other((folder_ / "prefs.db").string());
  EXPECT_EQ(other.GetInt("levelReward_4"), 1);
  EXPECT_EQ(other.GetInt("levelReward_0"), 2);
}

TEST_F(JsonTables, ManagerInstanceIsClearedWhenItsObjectGoes) {
  UseFixture("lvup");
  JsonManager* manager = StartManager();
  ASSERT_EQ(JsonManager::Ins(), manager);
  plat::Destroy(manager->gameObject());
  app_.Frame();
  EXPECT_EQ(JsonManager::Ins(), nullptr);
}

}  // namespace

// The shipped record and puzzle tables (written by the content tools) load through the manager
// without a single error, and every row lands somewhere. Each is checked once it is shipped.
TEST_F(JsonTables, ShippedRecordTableLoadsCleanly) {
  plat::SetAssetFolder(XQ_ASSET_DIR);
  if (!fs::exists(fs::path(XQ_ASSET_DIR) / "datajson/chess_score.json"))
    GTEST_SKIP() << "chess_score is not shipped yet";
  JsonManager manager;
  plat::ScopedLogCapture capture;
  manager.InitRecordData();
  EXPECT_EQ(Errors(capture), 0);

  size_t records = 0;
  for (int i = 1; i <= JsonManager::kCategoryCount; ++i) {
    EXPECT_FALSE(manager.GetTagViewInfo(i)->empty()) << "category " << i;
    records += manager.GetTagViewInfo(i)->size();
  }
  EXPECT_LE(records, manager.RecordjsonData.size());
}

TEST_F(JsonTables, ShippedPuzzleTableLoadsCleanly) {
  plat::SetAssetFolder(XQ_ASSET_DIR);
  if (!fs::exists(fs::path(XQ_ASSET_DIR) / "datajson/tablefen2.json"))
    GTEST_SKIP() << "tablefen2 is not shipped yet";
  JsonManager manager;
  plat::ScopedLogCapture capture;
  manager.InitCanJuData();
  EXPECT_EQ(Errors(capture), 0);

  const JsonManager::ChallengeList& puzzles = *manager.GetTagChangeView();
  ASSERT_EQ(puzzles.size(), manager.CanJujsonData.size());
  ASSERT_FALSE(puzzles.empty());
  // Progress is kept by row and the game table finds positions by "_id": they must agree.
  for (size_t k = 0; k < puzzles.size(); ++k) EXPECT_EQ(puzzles[k].id, static_cast<int>(k) + 1);
}
