#include "data/json_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "data/localization_manager.h"
#include "data/text_number.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/services/json_read.h"
#include "platform/services/prefs.h"

using json = nlohmann::json;

namespace {

constexpr int kMaxLevel = 30;
constexpr float kBeyondLastLevel = 1000000000.0f;

// A member as the game reads it: the text of its JSON value, whether the file writes a number
// or a string.
std::string TextOf(const json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

using data::ParseInt32;

int IntOr(std::string_view text, int fallback) {
  int value = 0;
  return ParseInt32(text, value) ? value : fallback;
}

// Reads the members of one table row and remembers the first thing wrong with it, so that the
// load can stop at that row with one line saying what and where.
class RowReader {
 public:
  RowReader(const json& row) : row_(row) {
    if (!row_.is_object()) problem_ = "is not a JSON object";
  }

  std::string Text(const char* member) {
    if (!problem_.empty()) return {};
    auto it = row_.find(member);
    if (it == row_.end()) {
      problem_ = std::string("has no member \"") + member + "\"";
      return {};
    }
    return TextOf(*it);
  }

  int Int(const char* member) {
    std::string text = Text(member);
    int value = 0;
    if (problem_.empty() && !ParseInt32(text, value))
      problem_ = std::string("member \"") + member + "\" is not a decimal integer (" +
                 std::to_string(text.size()) + " bytes)";
    return value;
  }

  void Fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
  }
  bool ok() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }

 private:
  const json& row_;
  std::string problem_;
};

// A level-table value as its debug line shows it: the short numbers the table holds as they
// are, anything longer only by its length (the log is no place for a file's contents).
std::string Shown(const std::string& value) {
  constexpr size_t kShortest = 24;
  if (value.size() <= kShortest) return value;
  return "(" + std::to_string(value.size()) + " bytes)";
}

void ReportBadRow(std::string_view table, size_t row, const std::string& problem) {
  plat::LogError("JsonManager: " + std::string(table) + " row " + std::to_string(row) + " " +
                 problem + "; loading stopped there, " + std::to_string(row) +
                 (row == 1 ? " row kept" : " rows kept"));
}

void ReportMissing(std::string_view table) {
  plat::LogError("JSON file not found! (" + std::string(table) + ")");
}

// The parsed table in `text` (read from `table`), or null after one line saying why it could not
// be read.
json ParseTable(std::string_view text, std::string_view table) {
  plat::JsonReadError error;
  std::optional<json> parsed = plat::ReadJson(text, &error);
  if (!parsed || parsed->is_null()) {
    plat::LogError("JsonManager: " + std::string(table) + " " +
                   (parsed ? std::string("holds no table") : error.message) + "; nothing loaded");
    return nullptr;
  }
  return std::move(*parsed);
}

// The "RECORDS" array of a record or puzzle table, or null after one line saying why not.
json ParseRecords(std::string_view text, std::string_view table) {
  json parsed = ParseTable(text, table);
  if (parsed.is_null()) return nullptr;
  if (parsed.is_object()) {
    auto it = parsed.find("RECORDS");
    if (it != parsed.end() && it->is_array()) return std::move(*it);
  }
  plat::LogError("JsonManager: " + std::string(table) +
                 " has no \"RECORDS\" array; nothing loaded");
  return nullptr;
}

// The text asset at `table`, or nothing after the one line the game has always written.
std::optional<std::string> LoadTableText(std::string_view table) {
  std::optional<std::string> text = plat::LoadTextAsset(std::string(table));
  if (!text) ReportMissing(table);
  return text;
}

}  // namespace

void JsonManager::Start() {
  InitLevelReward();
}

// ---- level table ----

void JsonManager::InitLevelReward() {
  ReadRewardJsonFile(kLevelTablePath);
}

void JsonManager::ReadRewardJsonFile(std::string_view path) {
  if (std::optional<std::string> text = LoadTableText(path)) ReadRewardJsonText(*text, path);
}

void JsonManager::ReadRewardJsonText(std::string_view text, std::string_view path) {
  json parsed = ParseTable(text, path);
  if (parsed.is_null()) return;
  if (!parsed.is_array()) {
    plat::LogError("JsonManager: " + std::string(path) + " is not an array of levels");
    return;
  }
  LeveljsonData = std::move(parsed);
  SettingdataArray.clear();
  SettingdataArray.reserve(LeveljsonData.size());
  bool stopped = false;
  for (size_t i = 0; i < LeveljsonData.size(); ++i) {
    RowReader row(LeveljsonData[i]);
    MyData data;
    data.key1 = row.Text("level");
    data.key2 = row.Text("exp");
    data.key3 = row.Text("reward");
    // The lookups and the settings panel take these as numbers; check them here, where the
    // row can still be named.
    int number = 0;
    if (row.ok() && !ParseInt32(data.key1, number))
      row.Fail("member \"level\" is not a decimal integer (" + std::to_string(data.key1.size()) +
               " bytes)");
    if (row.ok() && !ParseInt32(data.key2, number))
      row.Fail("member \"exp\" is not a decimal integer (" + std::to_string(data.key2.size()) +
               " bytes)");
    size_t comma = data.key3.find(',');
    if (row.ok() &&
        (comma == std::string::npos || !ParseInt32(data.key3.substr(0, comma), number) ||
         !ParseInt32(data.key3.substr(comma + 1), number)))
      row.Fail("member \"reward\" is not \"kind,amount\": \"" + data.key3 + "\"");
    if (!row.ok()) {
      ReportBadRow(path, i, row.problem());
      stopped = true;
      break;
    }
    SettingdataArray.push_back(std::move(data));
  }
  for (size_t i = 0; i < SettingdataArray.size(); ++i) {
    const MyData& d = SettingdataArray[i];
    plat::Log("Data " + std::to_string(i) + ":Key 1: " + Shown(d.key1) + "Key 2: " + Shown(d.key2) +
              "Key 3: " + Shown(d.key3));
  }
  if (!stopped && SettingdataArray.size() < static_cast<size_t>(numLevels)) {
    plat::LogError("JsonManager: " + std::string(path) + " holds " +
                   std::to_string(SettingdataArray.size()) + " levels; the game needs " +
                   std::to_string(numLevels));
  }
}

int JsonManager::Getlevel(int allexp) const {
  const std::vector<MyData>& rows = SettingdataArray;
  if (rows.size() >= static_cast<size_t>(kMaxLevel) && allexp >= IntOr(rows[kMaxLevel - 1].key2, 0))
    return kMaxLevel;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (IntOr(rows[i].key2, 0) > allexp) return static_cast<int>(i);
  }
  return 0;
}

float JsonManager::GetlevelNextExp(int level) const {
  if (level >= kMaxLevel) return kBeyondLastLevel;
  for (const MyData& row : SettingdataArray) {
    if (IntOr(row.key1, 0) > level) return static_cast<float>(IntOr(row.key2, 0));
  }
  return 0;
}

float JsonManager::GetlevelExp(int level) const {
  const std::vector<MyData>& rows = SettingdataArray;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (IntOr(rows[i].key1, 0) > level) {
      // Below the first row there is no earlier threshold: the span starts from nothing.
      int before = i > 0 ? IntOr(rows[i - 1].key2, 0) : 0;
      return static_cast<float>(IntOr(rows[i].key2, 0) - before);
    }
  }
  return 0;
}

void JsonManager::SaveLevelValue(int _numLevels, int value) {
  plat::PlayerPrefs::SetInt(std::string(kLevelRewardPrefix) + std::to_string(_numLevels), value);
  plat::PlayerPrefs::Save();
}

int JsonManager::GetLevelValue(int num) const {
  return plat::PlayerPrefs::GetInt(std::string(kLevelRewardPrefix) + std::to_string(num), 0);
}

// ---- record table ----

std::unique_ptr<JsonManager::QiPuList>* JsonManager::CategoryList(int index) {
  switch (index) {
    case 1:
      return &m_tagQiPuStage1;
    case 2:
      return &m_tagQiPuStage2;
    case 3:
      return &m_tagQiPuStage3;
    case 4:
      return &m_tagQiPuStage4;
    case 5:
      return &m_tagQiPuStage5;
    case 6:
      return &m_tagQiPuStage6;
    case 7:
      return &m_tagQiPuStage7;
    default:
      return nullptr;
  }
}

const JsonManager::QiPuList* JsonManager::GetTagViewInfo(int Index) const {
  auto* list = const_cast<JsonManager*>(this)->CategoryList(Index);
  return list ? list->get() : nullptr;
}

void JsonManager::InitRecordData() {
  if (!RecordjsonData.is_null()) return;
  LocalizationManager* localization = LocalizationManager::Ins();
  bool traditional = localization && localization->IsTW;
  ReadRecordJsonFile(traditional ? kRecordTablePathTW : kRecordTablePath);
}

void JsonManager::EmptyCategoryLists() {
  // The lists are made once and only emptied afterwards: other scenes hold their addresses.
  for (int category = 1; category <= kCategoryCount; ++category) {
    std::unique_ptr<QiPuList>& list = *CategoryList(category);
    if (!list) list = std::make_unique<QiPuList>();
    list->clear();
  }
}

void JsonManager::ReadRecordJsonFile(std::string_view path) {
  if (std::optional<std::string> text = LoadTableText(path))
    ReadRecordJsonText(*text, path);
  else
    EmptyCategoryLists();
}

void JsonManager::ReadRecordJsonText(std::string_view text, std::string_view path) {
  EmptyCategoryLists();
  json records = ParseRecords(text, path);
  if (records.is_null()) return;
  RecordjsonData = std::move(records);
  for (size_t i = 0; i < RecordjsonData.size(); ++i) {
    RowReader row(RecordjsonData[i]);
    TagQiPuInfo info;
    info.m_nStageIndex = row.Int("id");
    info.m_nQiPuIndex = row.Int("c_id");
    info.m_strStageName = row.Text("name");
    info.m_strChessPoint = row.Text("qiju");
    info.m_strChessStep = row.Text("step");
    info.m_strStepInfo = row.Text("notes");
    if (!row.ok()) {
      ReportBadRow(path, i, row.problem());
      break;
    }
    for (int category = 0; category < kCategoryCount; ++category) {
      if (kCategoryCodes[category] == info.m_nQiPuIndex) {
        (*CategoryList(category + 1))->push_back(std::move(info));
        break;
      }
    }
  }
}

// ---- puzzle table ----

void JsonManager::InitCanJuData() {
  if (m_tagChaView) {
    // A puzzle won in the game table shows as solved the next time the panel opens.
    for (size_t i = 0; i < m_tagChaView->size(); ++i)
      (*m_tagChaView)[i].m_bIsOK = GetCanJuLevelValue(static_cast<int>(i)) == 2;
    return;
  }
  m_tagChaView = std::make_unique<ChallengeList>();
  ReadCanJuJsonFile(kPuzzleTablePath);
}

void JsonManager::ReadCanJuJsonFile(std::string_view path) {
  if (!m_tagChaView) m_tagChaView = std::make_unique<ChallengeList>();
  if (std::optional<std::string> text = LoadTableText(path)) ReadCanJuJsonText(*text, path);
}

void JsonManager::ReadCanJuJsonText(std::string_view text, std::string_view path) {
  if (!m_tagChaView) m_tagChaView = std::make_unique<ChallengeList>();
  json records = ParseRecords(text, path);
  if (records.is_null()) return;
  CanJujsonData = std::move(records);
  for (size_t i = 0; i < CanJujsonData.size(); ++i) {
    RowReader row(CanJujsonData[i]);
    TagChallengeView view;
    view.id = row.Int("_id");
    view.m_strTitle = row.Text("title");
    view.m_Fen = row.Text("fen");
    if (!row.ok()) {
      ReportBadRow(path, i, row.problem());
      break;
    }
    view.m_bIsOK = GetCanJuLevelValue(static_cast<int>(i)) == 2;
    if (auto it = CanJujsonData[i].find("stars");
        it != CanJujsonData[i].end() && it->is_number_integer())
      view.stars = static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), 0, 5));
    if (auto it = CanJujsonData[i].find("mate");
        it != CanJujsonData[i].end() && it->is_number_integer())
      view.mate = static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), 0, 64));
    m_tagChaView->push_back(std::move(view));
  }
}

void JsonManager::SaveCanJuLevelValue(int _numLevels, int value) {
  plat::PlayerPrefs::SetInt(CanJuStrValue + std::to_string(_numLevels), value);
  plat::PlayerPrefs::Save();
}

int JsonManager::GetCanJuLevelValue(int num) const {
  return plat::PlayerPrefs::GetInt(CanJuStrValue + std::to_string(num), 0);
}
