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

namespace {

// The UTF-8 sequence at `text[i]`: its code point and length (a stray byte counts as itself).
char32_t CodePointAt(const std::string& text, size_t i, size_t& len) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  if (i + len > text.size()) len = 1;
  if (len == 1) return c;
  char32_t cp = c & (0xFF >> (len + 1));
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
  return cp;
}

bool IsDamage(char32_t cp) {
  return (cp >= 0xE000 && cp <= 0xF8FF) || cp == U'囗' || cp == U'？';
}

}  // namespace

bool HasDamage(const std::string& text) {
  for (size_t i = 0, len = 0; i < text.size(); i += len) {
    if (IsDamage(CodePointAt(text, i, len))) return true;
  }
  return false;
}

std::string RepairText(const std::string& text) {
  std::string out;
  for (size_t i = 0, len = 0; i < text.size(); i += len) {
    char32_t cp = CodePointAt(text, i, len);
    if (cp >= U'０' && cp <= U'９') {
      out += static_cast<char>('0' + (cp - U'０'));
    } else if (!IsDamage(cp)) {
      out.append(text, i, len);
    }
  }
  return Collapse(out);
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
