#include "tools/content/record_table.h"

#include <algorithm>
#include <filesystem>
#include <functional>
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
  std::string name = RepairText(WithoutListNumber(Collapse(r.title)));
  if (name.find_first_not_of("0123456789") == std::string::npos) {
    // A bare number: the file name carries the title ("66.弃车攻杀马炮称雄.XQF").
    name = RepairText(WithoutListNumber(Collapse(fs::path(r.file).stem().string())));
  }
  name = BookNumbering(name);
  // A player whose name the source lost in part ("刘囗？如") is left out rather than guessed.
  if ((kMasters.count(r.collection) || r.collection == "象棋实战短局精选") && !r.red.empty() &&
      !r.black.empty() && !HasDamage(r.red) && !HasDamage(r.black)) {
    name = Collapse(r.red) + "对" + Collapse(r.black) + " " + name;
  }
  return name;
}

// One record as the table writes it.
struct Row {
  const RecordSource* source = nullptr;
  std::string name, qiju, step, notes;
  // Where it stands: the part of its category's plan, its collection's place in that part, and
  // its place in its book.
  size_t part = 0, collection = 0;
  std::vector<BookPiece> order;
};

// "第04局贾题韬…" → 4, "025-唐瑞人先负曾展鸿" → 25: the game's number in its book, 0 for none.
int GameNumber(const std::string& stem) {
  size_t i = stem.rfind("第", 0) == 0 ? std::string("第").size() : 0;
  size_t j = i;
  while (j < stem.size() && stem[j] >= '0' && stem[j] <= '9') ++j;
  if (j == i || j - i > 3) return 0;
  bool marked = i > 0 ? stem.compare(j, std::string("局").size(), "局") == 0
                      : j < stem.size() && (stem[j] == '-' || stem[j] == '.');
  return marked ? std::stoi(stem.substr(i, j - i)) : 0;
}

// The last "(…)" of a file name, where the master collections write when and where a game
// was played: "- 上海胡荣华 (和) 广东吕钦 (1985年4月于西安)" → "1985年4月于西安".
std::string PlaceAndDate(const std::string& stem) {
  size_t close = stem.rfind(')');
  size_t open = close == std::string::npos ? close : stem.rfind('(', close);
  return open == std::string::npos ? "" : Collapse(stem.substr(open + 1, close - open - 1));
}

// `name` with its "第N局" made `number`, or with " 第N局" added when it names none.
std::string WithGameNumber(const std::string& name, int number) {
  std::string mark = "第" + std::to_string(number) + "局";
  size_t at = name.rfind("第");
  if (at != std::string::npos) {
    size_t j = at + std::string("第").size(), k = j;
    while (k < name.size() && name[k] >= '0' && name[k] <= '9') ++k;
    if (k > j && name.compare(k, std::string("局").size(), "局") == 0) {
      return name.substr(0, at) + mark + name.substr(k + std::string("局").size());
    }
  }
  return name + " " + mark;
}

// Titles that several records of one category share get what tells their games apart: the
// book each comes from, the event, when and where it was played, its number in the book, or
// the other name the book gives it, whichever is the first to tell all of them apart.
void DistinctNames(std::vector<Row>& rows) {
  using Telling = std::function<std::string(const Row&)>;
  const std::vector<Telling> ways = {
      [](const Row& r) { return r.name + "（" + r.source->collection + "）"; },
      [](const Row& r) {
        std::string event = RepairText(Collapse(r.source->event));
        return event.empty() ? r.name : r.name + " " + event;
      },
      [](const Row& r) {
        std::string when = RepairText(PlaceAndDate(fs::path(r.source->file).stem().string()));
        return when.empty() ? r.name : r.name + " " + when;
      },
      [](const Row& r) {
        int number = GameNumber(Collapse(fs::path(r.source->file).stem().string()));
        return number ? WithGameNumber(r.name, number) : r.name;
      },
      [](const Row& r) {
        std::string stem =
            RepairText(WithoutListNumber(Collapse(fs::path(r.source->file).stem().string())));
        return stem == r.name ? r.name : r.name + "（" + stem + "）";
      },
  };
  std::map<std::string, std::vector<Row*>> byName;
  for (Row& row : rows) byName[row.name].push_back(&row);
  for (auto& [name, group] : byName) {
    if (group.size() < 2) continue;
    for (const Telling& way : ways) {
      std::set<std::string> told;
      for (const Row* row : group) told.insert(way(*row));
      if (told.size() < group.size()) continue;
      for (Row* row : group) row->name = way(*row);
      break;
    }
  }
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
  // The other classic manuals' games from the opening position are openings too.
  auto fromStart = [](std::vector<const RecordSource*> list) {
    const std::string start = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
    std::erase_if(list, [&](const RecordSource* r) { return BoardField(r->fen) != start; });
    return list;
  };
  const std::vector<Plan> plans = {
      {1547,
       "开局",
       {{suggestedFiles("1 "), 200},
        {fromStart(ofCollection("会珍阁绿榕桥", "record")), 200},
        {fromStart(ofCollection("石杨遗局", "record")), 200},
        {fromStart(ofCollection("韬略元机", "record")), 200}}},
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

  // A game that two sources hold goes to one category only. The categories named after their
  // book or their players (橘中秘, 梅花谱, 排局, 名局) claim their games before the topical ones,
  // so 橘中秘's openings stay in 橘中秘 and a master game in 名局; inside a category the first
  // copy in the category's order is kept.
  const std::vector<int> claimOrder = {1556, 1581, 1610, 4330, 1547, 1548, 1549};
  std::set<std::string> usedFiles, usedGames;
  std::map<int, std::vector<Row>> rowsOf;
  for (int cid : claimOrder) {
    const Plan& plan =
        *std::find_if(plans.begin(), plans.end(), [&](const Plan& p) { return p.cid == cid; });
    std::vector<Row>& rows = rowsOf[cid];
    for (size_t part = 0; part < plan.parts.size(); ++part) {
      const auto& [list, most] = plan.parts[part];
      std::map<std::string, size_t> collectionRank;
      for (const RecordSource* r : list)
        collectionRank.emplace(r->collection, collectionRank.size());
      size_t taken = 0;
      for (const RecordSource* r : list) {
        if (taken >= most) break;
        if (usedFiles.count(r->file)) continue;
        if (r->moves.size() < 4) {
          ++out.skips["fewer than 4 moves"];
          continue;
        }
        std::string board = BoardField(r->fen);
        if (puzzleBoards.count(board)) {
          ++out.skips["position shipped as a puzzle"];
          continue;
        }
        std::string side =
            r->fen.size() > board.size() + 1 && r->fen[board.size() + 1] == 'b' ? " b" : " w";
        std::string step;
        for (const std::string& m : r->moves) step += m;
        if (usedGames.count(board + side + "|" + step)) {
          ++out.skips["the same game as a record kept"];
          continue;
        }
        std::vector<std::string> names;
        std::string why = ReplayRecord(board + side, r->moves, names);
        if (!why.empty()) {
          problems.push_back(r->file + ": " + why);
          ++out.skips["not replayable on the engine"];
          continue;
        }
        std::string notes;
        for (const std::string& n : names) notes += n + "]";
        // The table's move strip splits at "]" and leaves out the last two pieces, so one more
        // "]" lets it show the last move too.
        notes += "]";
        rows.push_back(Row{r, RecordName(*r), board + side, step, notes, part,
                           collectionRank[r->collection], BookOrderKey(r->file, r->collection)});
        usedFiles.insert(r->file);
        usedGames.insert(board + side + "|" + step);
        ++taken;
      }
    }
    DistinctNames(rows);
    // A category lists its games as their books do ("第二局" before "第三局", 上卷 before 中卷).
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      if (a.part != b.part) return a.part < b.part;
      if (a.collection != b.collection) return a.collection < b.collection;
      return std::lexicographical_compare(a.order.begin(), a.order.end(), b.order.begin(),
                                          b.order.end());
    });
  }

  std::ostringstream table;
  table << "{\"RECORDS\":[\n";
  for (const Plan& plan : plans) {
    RecordTable::Category& category = out.categories.emplace_back();
    category.cid = plan.cid;
    category.name = plan.name;
    for (const Row& row : rowsOf[plan.cid]) {
      table << (out.rows ? ",\n" : "");
      ++out.rows;
      table << "{\"id\":" << out.rows << ",\"c_id\":" << plan.cid
            << ",\"name\":" << JsonText(row.name) << ",\"qiju\":" << JsonText(row.qiju)
            << ",\"step\":" << JsonText(row.step) << ",\"notes\":" << JsonText(row.notes) << "}";
      ++category.byCollection[row.source->collection];
    }
    int total = static_cast<int>(rowsOf[plan.cid].size());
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
