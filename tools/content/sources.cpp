#include "tools/content/sources.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace content {
namespace {

std::string Where(const std::string& path, int line) {
  return path + ":" + std::to_string(line) + ": ";
}

bool IsIccs(const std::string& m) {
  return m.size() == 4 && m[0] >= 'a' && m[0] <= 'i' && m[1] >= '0' && m[1] <= '9' && m[2] >= 'a' &&
         m[2] <= 'i' && m[3] >= '0' && m[3] <= '9';
}

// Splits at `sep`, keeping empty pieces.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, sep)) out.push_back(piece);
  if (!text.empty() && text.back() == sep) out.emplace_back();
  return out;
}

// A board field of ten ranks of nine points each, with known letters only.
bool LooksLikeBoard(const std::string& board) {
  std::vector<std::string> ranks = Split(board, '/');
  if (ranks.size() != 10) return false;
  for (const std::string& r : ranks) {
    int files = 0;
    for (char c : r) {
      if (c >= '1' && c <= '9') {
        files += c - '0';
      } else if (std::string("kabnrcpKABNRCP").find(c) != std::string::npos) {
        ++files;
      } else {
        return false;
      }
    }
    if (files != 9) return false;
  }
  return true;
}

std::string ShortBook(const std::string& book) {
  size_t cut = book.find(" (");
  std::string s = cut == std::string::npos ? book : book.substr(0, cut);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Calls `read` for every non-empty line of a JSON-lines file, parsed. `read` returns an empty
// text when it took the line, or why it refused it; refusals and unparsable lines are reported
// with the file and line number, and reading goes on.
template <class Read>
void ForEachJsonLine(const std::string& path, Problems& problems, Read read) {
  std::ifstream in(path);
  if (!in) {
    problems.push_back(path + ": cannot open");
    return;
  }
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty()) continue;
    try {
      std::string refused = read(nlohmann::json::parse(line), n);
      if (!refused.empty()) problems.push_back(Where(path, n) + refused);
    } catch (const nlohmann::json::exception& e) {
      problems.push_back(Where(path, n) + e.what());
    }
  }
}

}  // namespace

std::string BoardField(const std::string& fen) {
  return fen.substr(0, fen.find(' '));
}

int SplitNumberedTitle(const std::string& text, std::string& title) {
  // "第" is three bytes in UTF-8, "局" too.
  const std::string di = "第", ju = "局";
  title = text;
  if (text.rfind(di, 0) != 0) return 0;
  size_t end = text.find(ju, di.size());
  if (end == std::string::npos || end == di.size()) return 0;
  int number = 0;
  for (size_t i = di.size(); i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    number = number * 10 + (text[i] - '0');
  }
  size_t start = end + ju.size();
  while (start < text.size() && text[start] == ' ') ++start;
  title = text.substr(start);
  return number;
}

std::vector<PuzzleSource> ReadEglib(const std::string& path, const std::string& book,
                                    Problems& problems) {
  std::vector<PuzzleSource> out;
  std::ifstream in(path);
  if (!in) {
    problems.push_back(path + ": cannot open");
    return out;
  }
  std::set<std::string> seen;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> f = Split(line, '|');
    if (f.size() != 3 || f[0].empty()) {
      problems.push_back(Where(path, n) + "expected title|FEN|moves");
      continue;
    }
    if (!LooksLikeBoard(BoardField(f[1]))) {
      problems.push_back(Where(path, n) + "unreadable board '" + f[1] + "'");
      continue;
    }
    PuzzleSource p;
    p.book = book;
    p.fen = f[1];
    int number = SplitNumberedTitle(f[0], p.title);
    bool ok = true;
    for (const std::string& m : Split(f[2], ',')) {
      if (!IsIccs(m)) ok = false;
      p.solution.push_back(m);
    }
    if (!ok) {
      problems.push_back(Where(path, n) + "unreadable move list");
      continue;
    }
    // Later lines of a title are the book's variations of the same puzzle.
    if (!seen.insert(f[0]).second) continue;
    p.number = number != 0 ? number : static_cast<int>(out.size()) + 1;
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<PuzzleSource> ReadPuzzleList(const std::string& path, Problems& problems) {
  std::vector<PuzzleSource> out;
  ForEachJsonLine(path, problems, [&](const nlohmann::json& j, int n) -> std::string {
    PuzzleSource p;
    p.book = ShortBook(j.at("book").get<std::string>());
    p.number = SplitNumberedTitle(j.at("title").get<std::string>(), p.title);
    p.fen = j.at("fen").get<std::string>();
    for (const auto& m : j.at("solution_iccs")) p.solution.push_back(m.get<std::string>());
    std::string result = j.value("book_result", "");
    p.bookSaysWin = result.find("和") == std::string::npos &&
                    result.find("负") == std::string::npos && result != "1/2-1/2" &&
                    result != "0-1";
    if (!LooksLikeBoard(BoardField(p.fen))) return "unreadable board";
    if (p.number == 0) p.number = n;
    out.push_back(std::move(p));
    return "";
  });
  return out;
}

std::vector<RecordSource> ReadRecords(const std::string& path, Problems& problems) {
  std::vector<RecordSource> out;
  ForEachJsonLine(path, problems, [&](const nlohmann::json& j, int) -> std::string {
    RecordSource r;
    r.kind = j.at("kind").get<std::string>();
    r.collection = j.at("collection").get<std::string>();
    r.file = j.at("file").get<std::string>();
    r.title = j.at("title").get<std::string>();
    r.red = j.value("red", "");
    r.black = j.value("black", "");
    r.event = j.value("event", "");
    r.fen = j.at("fen").get<std::string>();
    for (const auto& m : j.at("moves")) r.moves.push_back(m.get<std::string>());
    r.movesLegal = j.value("moves_legal", true);
    if (!LooksLikeBoard(BoardField(r.fen))) return "unreadable board";
    out.push_back(std::move(r));
    return "";
  });
  return out;
}

std::vector<std::pair<std::string, std::vector<std::string>>> ReadCategories(
    const std::string& path, Problems& problems) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  std::ifstream in(path);
  if (!in) {
    problems.push_back(path + ": cannot open");
    return out;
  }
  try {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(in);
    for (const auto& [heading, body] : j.items()) {
      std::vector<std::string> files;
      for (const auto& f : body.at("files")) files.push_back(f.get<std::string>());
      out.emplace_back(heading, std::move(files));
    }
  } catch (const nlohmann::json::exception& e) {
    problems.push_back(path + ": " + e.what());
  }
  return out;
}

}  // namespace content
