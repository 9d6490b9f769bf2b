// xq-content: writes the puzzle table "tablefen2" and the record table "chess_score".
//
//   xq-content <source folder> <datajson folder> <certificate file> [--threads N]
//              [--budget NODES] [--cache FILE] [--records-only] [--stars-only]
//
// The source folder holds eglib/ and converted/ as collected. Every puzzle that is shipped has
// been proven a forced win for Red by our own provers and its proof replayed on the game's
// engine; the proofs are written to the certificate file, which the content tests replay. Every
// record is replayed on the engine and named move by move; --records-only rewrites the record
// table alone, against the puzzle table already in the datajson folder. Nothing is written unless
// both tables are complete. Every shipped puzzle gets its stars (rating.h) from its certificate;
// --stars-only rates the shipped table again from the certificate file, proving nothing. The
// cache keeps every proof and every failure (with the budget it had)
// between runs, so a run with a larger budget only searches what is still unproven.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "tools/content/checks.h"
#include "tools/content/options.h"
#include "tools/content/prover.h"
#include "tools/content/puzzle_table.h"
#include "tools/content/rating.h"
#include "tools/content/record_table.h"
#include "tools/content/titles.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// The titles the table shows: a title that two shipped puzzles share gets its book, or its
// number in the book when both come from the same one.
std::vector<std::string> DistinctTitles(const std::vector<const Candidate*>& shipped) {
  std::vector<std::string> titles;
  std::map<std::string, std::vector<size_t>> byTitle;
  for (const Candidate* c : shipped) {
    titles.push_back(PuzzleTitle(Collapse(c->src.title)));
    byTitle[titles.back()].push_back(titles.size() - 1);
  }
  for (const auto& [title, rows] : byTitle) {
    if (rows.size() < 2) continue;
    std::set<std::string> books;
    for (size_t r : rows) books.insert(shipped[r]->src.book);
    for (size_t r : rows) {
      const PuzzleSource& src = shipped[r]->src;
      titles[r] =
          title + "（" +
          (books.size() == rows.size() ? src.book
                                       : src.book + "第" + std::to_string(src.number) + "局") +
          "）";
    }
  }
  return titles;
}

// The table of shipped puzzles and the matching proofs for the content tests.
// One row of the puzzle table: the members the game reads, then the stars and the Red moves of
// the proven mate.
std::string PuzzleRow(size_t k, const std::string& title, const std::string& fen, int stars,
                      int mate) {
  return "{\"_id\":" + std::to_string(k + 1) + ",\"title\":" + JsonText(title) +
         ",\"fen\":" + JsonText(fen) + ",\"stars\":" + std::to_string(stars) +
         ",\"mate\":" + std::to_string(mate) + "}";
}

void WritePuzzleTables(const std::vector<const Candidate*>& shipped,
                       const std::vector<PuzzleRating>& ratings, std::string& puzzlesJson,
                       std::string& certificates) {
  std::ostringstream puzzles, certs;
  puzzles << "{\"RECORDS\":[\n";
  certs << "# id\tmate moves\tfewest possible (every shorter mate shown impossible; equal to the "
           "mate moves for a shortest mate)\tprover\tcertificate: Red's moves of the proof, depth "
           "first; every legal Black reply in ascending move code\n";
  const std::vector<std::string> titles = DistinctTitles(shipped);
  for (size_t k = 0; k < shipped.size(); ++k) {
    const Candidate& c = *shipped[k];
    puzzles << PuzzleRow(k, titles[k], c.fen, ratings[k].stars, c.mateMoves)
            << (k + 1 < shipped.size() ? ",\n" : "\n");
    certs << k + 1 << "\t" << c.mateMoves << "\t" << c.fewest << "\t" << c.method << "\t"
          << c.certificate << "\n";
  }
  puzzles << "]}\n";
  puzzlesJson = puzzles.str();
  certificates = certs.str();
}

// CONTENT.md: what was used, what was left out and why, and how to run this again.
std::string ContentNote(const CandidateSet& set, const std::vector<const Candidate*>& shipped,
                        const std::string& starsNote, const RecordTable& records,
                        const Problems& problems) {
  std::map<std::string, int> shippedByBook, provenByBook, triedByBook;
  for (const Candidate& c : set.cands) {
    ++triedByBook[c.src.book];
    provenByBook[c.src.book] += c.proven;
  }
  int shortest = 0;
  for (const Candidate* c : shipped) {
    ++shippedByBook[c->src.book];
    shortest += c->fewest == c->mateMoves;
  }
  std::ostringstream md;
  md << "# Content of tablefen2.json and chess_score.json\n\n"
     << "Written by tools/content (xq-content) from the collected data of walker8088/cchess "
        "(classic manuals and master games; positions and moves only, no comments or prefaces).\n\n"
     << "## Puzzles (tablefen2.json, " << shipped.size() << " rows)\n\n"
     << "Each puzzle is proven a forced win for Red against every defence by our own provers "
        "(iterative deepening over checks and mate threats, else proof-number search), in at most "
     << kMaxMateMoves
     << " Red moves, with no position repeated and no draw by the game's rules on the way. "
        "The proof is replayed on the game's engine before a puzzle is kept; the proofs are in "
        "tests/content/puzzle_certificates.tsv. Then a full-width search (every Red move, quiet "
        "ones too) looks for a shorter mate, depth by depth: a shorter one replaces the proof, and "
        "the column \"fewest possible\" of the certificates says how far it got. Where it equals "
        "the mate length, no forced mate is shorter under the game's rules (the search leaves out "
        "repetition and the draw rules, which only help the defender); where it is smaller, the "
        "search ran out of nodes and the mate is the shortest we know. "
     << shortest << " of the " << shipped.size()
     << " puzzles are proven shortest mates. Each row's \"mate\" is the Red moves of its proof's "
        "longest line: Red forces mate in that many moves at most, whatever Black plays (the "
        "game uses it to tell a try that lets Black escape from one that keeps the win). "
        "Candidates: every puzzle the books call a Red win, "
        "and those an outside engine found won where the book calls them drawn. All proven "
        "puzzles of 适情雅趣 and 梦入神机 are taken, then the shortest mates of 烂柯神机, then the "
        "other books. Rows are ordered by the length of the mate, then book and number, so the "
        "first pages teach and the last pages challenge. A title two puzzles share gets its book "
        "(or its number in the book) in brackets.\n\n"
     << "Regenerate with `xq-content <data>/raw/walker8088-cchess assets/datajson "
        "tests/content/puzzle_certificates.tsv --budget 40000000 --threads 10 --cache <file>`; "
        "the full search (proofs, then the shortness search) takes about a quarter of an hour "
        "with ten threads, a run with a filled cache a few seconds. `--stars-only` (same "
        "arguments) rates the shipped puzzles again from the certificates and rewrites only "
        "their stars, their \"mate\" and the section on the stars below, in a few minutes. The "
        "records database "
        "`assets/chess.db` mirrors both tables: rebuild it afterwards with "
        "`cmake --build build --target datafiles`.\n\n"
     << "| Book | Candidates | Proven | Shipped |\n|---|---|---|---|\n";
  for (const auto& [book, n] : triedByBook) {
    md << "| " << book << " | " << n << " | " << provenByBook[book] << " | " << shippedByBook[book]
       << " |\n";
  }
  md << "\nLeft out before proving (the book calls it a draw or a loss and no outside engine "
        "found a mate): ";
  for (const auto& [book, n] : set.skippedNotWin) md << book << " " << n << "; ";
  md << "\n\n"
     << starsNote << "\n## Records (chess_score.json, " << records.rows << " rows)\n\n"
     << "Every record is replayed move by move on the game's engine; \"notes\" are the Chinese "
        "names our notation module writes for the moves. Each name is followed by \"]\" and one "
        "more \"]\" closes the list, because the move strip splits at \"]\" and leaves out the "
        "last two pieces.\n\n"
     << "Each game is in the table once: a game that two sources hold goes to one category, "
        "and the categories named after their book or players (橘中秘, 梅花谱, 排局, 名局) claim "
        "their games before the topical ones (开局, 中局, 残局), so 橘中秘's openings stay in "
        "橘中秘 and a master game in 名局; inside a category the first copy is kept. No record "
        "in any category starts from the board of a shipped puzzle, so none gives a puzzle's "
        "answer away. 开局 also takes the games from the opening position of the other classic "
        "manuals (会珍阁绿榕桥, 石杨遗局, 韬略元机). Titles are distinct within a category: "
        "records that share one get the book they come from, the event, when and where they "
        "were played, their number in the book or the book's other name for them, whichever "
        "tells them apart. Full-width digits in titles are made ASCII; characters the sources "
        "lost (private-use characters, the placeholders \"囗\" and \"？\") are dropped, and a "
        "player whose name has one is left out of the title. A source's file number at the "
        "end of a title (\"列炮破敛炮018\") becomes the book's numbering (\"第18局 "
        "列炮破敛炮\"), and each category lists its games in their books' order: by volume, "
        "chapter and game number, numbers by value (\"第二局\" before \"第三局\", 上卷 before "
        "中卷).\n\n"
     << "| c_id | Category | Collections (records) |\n|---|---|---|\n";
  for (const RecordTable::Category& category : records.categories) {
    md << "| " << category.cid << " | " << category.name << " | ";
    bool first = true;
    for (const auto& [c, n] : category.byCollection) {
      md << (first ? "" : ", ") << c << " " << n;
      first = false;
    }
    md << " |\n";
  }
  md << "\nRecords left out: ";
  for (const auto& [why, n] : records.skips) md << why << " " << n << "; ";
  md << "\n\n## Source lines and positions not used\n\n";
  for (const std::string& p : problems) md << "- " << p << "\n";
  return md.str();
}

// Every file goes through a temporary name first, so a failed write leaves the old tables.
bool WriteAll(const std::vector<std::pair<fs::path, std::string>>& outputs) {
  for (const auto& [path, text] : outputs) {
    if (!WriteFile(path.string() + ".tmp", text)) {
      std::cerr << "cannot write " << path << "\n";
      return false;
    }
  }
  for (const auto& [path, text] : outputs) fs::rename(path.string() + ".tmp", path);
  return true;
}

// The board fields of the puzzle table at `path`, as a records-only run finds it shipped.
bool ShippedBoards(const fs::path& path, std::set<std::string>& boards, std::string& error) {
  std::ifstream in(path);
  nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
  if (!in || table.is_discarded() || !table.contains("RECORDS")) {
    error = "no puzzle table at " + path.string();
    return false;
  }
  for (const nlohmann::json& row : table.at("RECORDS")) {
    boards.insert(BoardField(row.value("fen", "")));
  }
  return true;
}

// --stars-only: the shipped table keeps its rows; each gets the stars of its certificate, and the
// notes get the stars' section in place of the old one.
int RateShipped(const Options& o) {
  const fs::path tablePath = fs::path(o.outDir) / "tablefen2.json";
  const fs::path notePath = fs::path(o.outDir) / "CONTENT.md";
  std::ifstream in(tablePath);
  nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
  if (!in || table.is_discarded() || !table.contains("RECORDS")) {
    std::cerr << "no puzzle table at " << tablePath << "; nothing written\n";
    return 1;
  }
  std::map<int, std::string> certificates;
  std::map<int, int> mates;
  std::ifstream certs(o.certPath);
  for (std::string line; std::getline(certs, line);) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.size() == 5 && !line.empty() && line[0] != '#') {
      certificates[std::stoi(f[0])] = f[4];
      mates[std::stoi(f[0])] = std::stoi(f[1]);
    }
  }
  const nlohmann::json& rows = table.at("RECORDS");
  std::vector<RatedPuzzle> puzzles;
  for (size_t k = 0; k < rows.size(); ++k) {
    auto it = certificates.find(static_cast<int>(k) + 1);
    if (it == certificates.end()) {
      std::cerr << "no certificate for puzzle " << k + 1 << "; nothing written\n";
      return 1;
    }
    puzzles.push_back({rows[k].value("fen", ""), it->second});
  }
  const std::vector<PuzzleRating> ratings = RateAll(puzzles, o.starBudget, o.threads);
  std::ostringstream json;
  json << "{\"RECORDS\":[\n";
  for (size_t k = 0; k < rows.size(); ++k) {
    if (ratings[k].stars == 0) {
      std::cerr << "the certificate of puzzle " << k + 1 << " does not fit; nothing written\n";
      return 1;
    }
    json << PuzzleRow(k, rows[k].value("title", ""), puzzles[k].fen, ratings[k].stars,
                      mates[static_cast<int>(k) + 1])
         << (k + 1 < rows.size() ? ",\n" : "\n");
  }
  json << "]}\n";
  std::ifstream noteIn(notePath);
  std::stringstream note;
  note << noteIn.rdbuf();
  std::string text = note.str();
  const std::string section = StarsNote(ratings, o.starBudget) + "\n";
  // The old section up to the next heading, or a new one before the records.
  size_t from = text.find(kStarsHeading), to = from;
  if (from != std::string::npos) {
    to = text.find("\n## ", from);
    to = to == std::string::npos ? text.size() : to + 1;
  } else {
    from = to = text.find("## Records");
  }
  if (from == std::string::npos) {
    std::cerr << "no place for the stars in " << notePath << "; nothing written\n";
    return 1;
  }
  text.replace(from, to - from, section);
  if (!WriteAll({{tablePath, json.str()}, {notePath, text}})) return 1;
  std::cerr << section;
  return 0;
}

void PrintProblems(const Problems& problems) {
  for (const std::string& p : problems) std::cerr << p << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<Options> options =
      ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "xq-content: " << error << "\n" << kUsage;
    return 2;
  }
  const Options& o = *options;
  Problems problems;

  fs::path outDir = o.outDir;
  RecordTable records;
  if (o.starsOnly) return RateShipped(o);
  if (o.recordsOnly) {
    // The puzzles stay as shipped: their boards are read back from the table beside.
    std::set<std::string> puzzleBoards;
    if (!ShippedBoards(outDir / "tablefen2.json", puzzleBoards, error) ||
        !BuildRecordTable(o.sourceDir, puzzleBoards, problems, records, error)) {
      std::cerr << error << "; nothing written\n";
      return 1;
    }
    if (!WriteFile(outDir / "chess_score.json", records.json)) return 1;
    PrintProblems(problems);
    for (const RecordTable::Category& category : records.categories) {
      std::cerr << category.cid << " " << category.name << ":";
      for (const auto& [c, n] : category.byCollection) std::cerr << " " << c << " " << n;
      std::cerr << "\n";
    }
    for (const auto& [why, n] : records.skips) std::cerr << "left out: " << why << " " << n << "\n";
    std::cerr << "wrote " << records.rows << " records\n";
    return 0;
  }

  CandidateSet set = GatherCandidates(o.sourceDir, problems);
  std::cerr << set.cands.size() << " puzzle candidates\n";
  ProveCandidates(set.cands, o.budget, o.threads, o.cachePath);
  ReplayProofs(set.cands, o.budget, problems);
  ShortenProofs(set.cands, o.shortBudget, o.threads, o.cachePath);
  std::vector<const Candidate*> shipped = ChooseShipped(set.cands);
  std::map<std::string, int> provenCount, candCount;
  for (const Candidate& c : set.cands) {
    ++candCount[c.src.book];
    provenCount[c.src.book] += c.proven;
  }
  for (const auto& [book, n] : candCount) {
    std::cerr << book << ": " << provenCount[book] << " of " << n << " proven\n";
  }
  if (shipped.size() < kPuzzleCount) {
    std::cerr << "only " << shipped.size() << " puzzles proven, " << kPuzzleCount
              << " needed; nothing written\n";
    PrintProblems(problems);
    return 1;
  }
  std::set<std::string> puzzleBoards;
  for (const Candidate* c : shipped) puzzleBoards.insert(BoardField(c->fen));
  if (!BuildRecordTable(o.sourceDir, puzzleBoards, problems, records, error)) {
    std::cerr << error << "; nothing written\n";
    return 1;
  }

  std::vector<RatedPuzzle> rated;
  for (const Candidate* c : shipped) rated.push_back({c->fen, c->certificate});
  const std::vector<PuzzleRating> ratings = RateAll(rated, o.starBudget, o.threads);
  std::string puzzles, certificates;
  WritePuzzleTables(shipped, ratings, puzzles, certificates);
  if (!WriteAll({{outDir / "tablefen2.json", puzzles},
                 {outDir / "chess_score.json", records.json},
                 {outDir / "CONTENT.md",
                  ContentNote(set, shipped, StarsNote(ratings, o.starBudget), records, problems)},
                 {o.certPath, certificates}})) {
    return 1;
  }
  PrintProblems(problems);
  std::cerr << "wrote " << shipped.size() << " puzzles and " << records.rows << " records\n";
  return 0;
}
