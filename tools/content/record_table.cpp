#include "tools/content/record_table.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tools/content/checks.h"
#include "tools/content/titles.h"

namespace fs = std::filesystem;

namespace content {

namespace {

// Collections of master games, whose record names lead with the two players.
const std::set<std::string> kMasters = {"杨官璘集", "胡荣华专集",   "许银川专集",    "柳大华专集",
                                        "吕钦专集", "近代国手名局", "全国最佳一盘棋"};

// One category and where its records come from: each list in turn, at most so many of each.
struct Plan {
  int cid;
  std::string name;
  std::vector<std::pair<std::vector<const RecordSource*>, size_t>> parts;
};

std::string RecordName(const RecordSource& r) {
  std::string name = WithoutListNumber(Collapse(r.title));
  if (name.find_first_not_of("0123456789") == std::string::npos) {
    // A bare number: the file name carries the title ("66.弃车攻杀马炮称雄.XQF").
    name = WithoutListNumber(Collapse(fs::path(r.file).stem().string()));
  }
  if ((kMasters.count(r.collection) || r.collection == "象棋实战短局精选") && !r.red.empty() &&
      !r.black.empty()) {
    name = Collapse(r.red) + "对" + Collapse(r.black) + " " + name;
  }
  return name;
}

}  // namespace

bool BuildRecordTable(const std::string& sourceDir, const std::set<std::string>& puzzleBoards,
                      Problems& problems, RecordTable& out, std::string& error) {
  fs::path src = sourceDir;
  std::vector<RecordSource> records =
      ReadRecords((src / "converted/xqf_converted.jsonl").string(), problems);
  auto suggested =
      ReadCategories((src / "converted/records_suggested_categories.json").string(), problems);
  std::map<std::string, const RecordSource*> byFile;
  for (const RecordSource& r : records) byFile[r.file] = &r;
  auto suggestedFiles = [&](const std::string& prefix) {
    std::vector<const RecordSource*> list;
    for (const auto& [heading, files] : suggested) {
      if (heading.rfind(prefix, 0) != 0) continue;
      for (const std::string& f : files) {
        auto it = byFile.find(f);
        if (it != byFile.end()) list.push_back(it->second);
      }
    }
    return list;
  };
  auto ofCollection = [&](const std::string& collection, const std::string& kind) {
    std::vector<const RecordSource*> list;
    for (const RecordSource& r : records) {
      if (r.collection == collection && r.kind == kind) list.push_back(&r);
    }
    std::stable_sort(list.begin(), list.end(), [](const RecordSource* a, const RecordSource* b) {
      return a->file < b->file;
    });
    return list;
  };
  const std::vector<Plan> plans = {
      {1547, "开局", {{suggestedFiles("1 "), 200}}},
      {1548,
       "中局",
       {{ofCollection("鬼手百局", "record"), 100},
        {ofCollection("象棋实战短局精选", "record"), 100}}},
      {1549, "残局", {{suggestedFiles("3 "), 200}}},
      {1556, "橘中秘", {{suggestedFiles("4 "), 200}}},
      {1581, "梅花谱", {{suggestedFiles("5 "), 200}}},
      {1610,
       "排局",
       {{ofCollection("江湖八大排局", "puzzle"), 44},
        {ofCollection("渊深海阔", "puzzle"), 24},
        {ofCollection("蕉竹斋", "puzzle"), 66},
        {ofCollection("竹香斋", "puzzle"), 66}}},
      {4330,
       "名局",
       {{ofCollection("全国最佳一盘棋", "record"), 5},
        {ofCollection("近代国手名局", "record"), 94},
        {ofCollection("名局选评", "record"), 22},
        {ofCollection("杨官璘集", "record"), 15},
        {ofCollection("胡荣华专集", "record"), 16},
        {ofCollection("许银川专集", "record"), 16},
        {ofCollection("柳大华专集", "record"), 16},
        {ofCollection("吕钦专集", "record"), 16}}},
  };

  std::ostringstream table;
  table << "{\"RECORDS\":[\n";
  std::set<std::string> usedFiles;
  for (const Plan& plan : plans) {
    RecordTable::Category& category = out.categories.emplace_back();
    category.cid = plan.cid;
    category.name = plan.name;
    for (const auto& [list, most] : plan.parts) {
      size_t taken = 0;
      for (const RecordSource* r : list) {
        if (taken >= most) break;
        if (usedFiles.count(r->file)) continue;
        if (r->moves.size() < 4) {
          ++out.skips["fewer than 4 moves"];
          continue;
        }
        std::string board = BoardField(r->fen);
        if (plan.cid == 1610 && puzzleBoards.count(board)) {
          ++out.skips["position shipped as a puzzle"];
          continue;
        }
        std::string side =
            r->fen.size() > board.size() + 1 && r->fen[board.size() + 1] == 'b' ? " b" : " w";
        std::vector<std::string> names;
        std::string why = ReplayRecord(board + side, r->moves, names);
        if (!why.empty()) {
          problems.push_back(r->file + ": " + why);
          ++out.skips["not replayable on the engine"];
          continue;
        }
        std::string step, notes;
        for (const std::string& m : r->moves) step += m;
        for (const std::string& n : names) notes += n + "]";
        // The table's move strip splits at "]" and leaves out the last two pieces, so one more
        // "]" lets it show the last move too.
        notes += "]";
        table << (out.rows ? ",\n" : "");
        ++out.rows;
        table << "{\"id\":" << out.rows << ",\"c_id\":" << plan.cid
              << ",\"name\":" << JsonText(RecordName(*r)) << ",\"qiju\":" << JsonText(board + side)
              << ",\"step\":" << JsonText(step) << ",\"notes\":" << JsonText(notes) << "}";
        usedFiles.insert(r->file);
        ++category.byCollection[r->collection];
        ++taken;
      }
    }
    int total = 0;
    for (const auto& [c, n] : category.byCollection) total += n;
    if (total < 20) {
      error = "category " + plan.name + " has only " + std::to_string(total) + " records";
      return false;
    }
  }
  table << "\n]}\n";
  out.json = table.str();
  return true;
}

}  // namespace content
