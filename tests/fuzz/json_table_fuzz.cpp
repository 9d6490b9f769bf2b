// The data-table loader. The input is written as each of the three tables (levels, records,
// puzzles) into an asset folder of the run's own, and a fresh manager loads them all and
// answers its lookups: nothing a table holds may end the program, a level lies between 0 and
// 30, and a record is filed under the category its "c_id" names.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/json_manager.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

namespace fs = std::filesystem;

fs::path g_tables;

void Write(const char* name, std::string_view text) {
  std::ofstream(g_tables / name, std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xq_fuzz::QuietLog();
  const fs::path folder =
      fs::temp_directory_path() / ("xq-fuzz-tables-" + std::to_string(getpid()));
  g_tables = folder / "assets/datajson";
  fs::create_directories(g_tables);
  plat::SetAssetFolder((folder / "assets").string());
  plat::PlayerPrefs::Open((folder / "prefs.db").string());
  std::atexit([] {
    plat::PlayerPrefs::Close();
    std::error_code ignored;
    fs::remove_all(g_tables.parent_path().parent_path(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = xq_fuzz::Text(data, size);
  Write("lvup.json", text);
  Write("chess_score.json", text);
  Write("tablefen2.json", text);

  JsonManager tables;
  tables.InitLevelReward();
  for (int exp : {-1, 0, 1, 100, 100000, 2147483647}) {
    const int level = tables.Getlevel(exp);
    XQ_FUZZ_CHECK(level >= 0 && level <= 30, std::to_string(level));
  }
  for (int level = 0; level <= 31; level++) {
    tables.GetlevelNextExp(level);
    tables.GetlevelExp(level);
  }

  tables.InitRecordData();
  for (int category = 1; category <= JsonManager::kCategoryCount; category++) {
    const JsonManager::QiPuList* list = tables.GetTagViewInfo(category);
    XQ_FUZZ_CHECK(list != nullptr, std::to_string(category));
    for (const TagQiPuInfo& info : *list) {
      XQ_FUZZ_CHECK(info.m_nQiPuIndex == JsonManager::kCategoryCodes[category - 1],
                    std::to_string(info.m_nQiPuIndex));
    }
  }
  XQ_FUZZ_CHECK(tables.GetTagViewInfo(0) == nullptr && tables.GetTagViewInfo(8) == nullptr, "");

  tables.InitCanJuData();
  XQ_FUZZ_CHECK(tables.GetTagChangeView() != nullptr, "");
  tables.InitCanJuData();  // the second call refreshes the solved flags
  return 0;
}
