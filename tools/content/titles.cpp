#include "tools/content/titles.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace content {

std::string Collapse(const std::string& text) {
  std::string out;
  const std::string wide = "\u3000";
  for (size_t i = 0; i < text.size();) {
    bool blank = text[i] == ' ' || text[i] == '\t';
    size_t len = 1;
    if (text.compare(i, wide.size(), wide) == 0) {
      blank = true;
      len = wide.size();
    }
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out.append(text, i, len);
    }
    i += len;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string WithoutListNumber(const std::string& title) {
  size_t i = 0;
  while (i < title.size() && title[i] >= '0' && title[i] <= '9') ++i;
  if (i == 0 || i == title.size()) return title;
  const std::string dun = "、";
  size_t j = i;
  if (title[j] == '.' || title[j] == '-' || title[j] == ' ') {
    ++j;
  } else if (title.compare(j, dun.size(), dun) == 0) {
    j += dun.size();
  } else if (i > 3 || static_cast<unsigned char>(title[j]) < 0x80) {
    return title;
  } else {
    // "10高横车" is row 10, but "1959年" and "3局" are part of the title.
    for (const char* unit : {"年", "局", "届", "月", "日", "路", "步", "分"}) {
      if (title.compare(j, std::string(unit).size(), unit) == 0) return title;
    }
  }
  while (j < title.size() && title[j] == ' ') ++j;
  return j < title.size() ? title.substr(j) : title;
}

std::string PuzzleTitle(const std::string& title) {
  std::string t = title;
  size_t book = t.find("－第");
  size_t ju = book == std::string::npos ? book : t.find("局", book);
  if (ju != std::string::npos && ju + std::string("局").size() < t.size()) {
    t = t.substr(ju + std::string("局").size());
  }
  while (t.size() > 1 && t.back() >= '0' && t.back() <= '9') t.pop_back();
  return t;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string x; std::getline(in, x, '\t');) fields.push_back(x);
  return fields;
}

std::string JsonText(const std::string& s) {
  return nlohmann::json(s).dump();
}

}  // namespace content
