#include "tools/content/titles.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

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

namespace content {

namespace {

// The value of a Chinese numeral ("三" 3, "十二" 12, "二十" 20, "一百零二" 102); -1 when `text`
// holds anything else.
long ChineseNumber(const std::u32string& text) {
  static const std::u32string digits = U"零一二三四五六七八九";
  long total = 0, digit = -1;
  bool any = false;
  for (char32_t c : text) {
    size_t d = digits.find(c);
    if (c == U'〇') d = 0;
    if (c == U'两') d = 2;
    if (d != std::u32string::npos) {
      digit = static_cast<long>(d);
    } else if (c == U'十' || c == U'百') {
      total += (digit < 0 ? 1 : digit) * (c == U'十' ? 10 : 100);
      digit = -1;
    } else {
      return -1;
    }
    any = true;
  }
  if (digit > 0) total += digit;
  return any ? total : -1;
}

bool IsChineseNumeral(char32_t c) {
  return std::u32string_view(U"零〇一二两三四五六七八九十百").find(c) != std::u32string_view::npos;
}

std::u32string Decode(const std::string& text) {
  std::u32string out;
  for (size_t i = 0, len = 0; i < text.size(); i += len) out += CodePointAt(text, i, len);
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A trailing run of three or more digits (after at most one ASCII letter, as "J004"): its value,
// and `text` without it; -1 when there is none or nothing would be left.
long TrailingSourceNumber(const std::string& text, std::string& rest) {
  size_t i = text.size();
  while (i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9') --i;
  if (text.size() - i < 3) return -1;
  size_t cut = i;
  if (cut > 0 && std::isalpha(static_cast<unsigned char>(text[cut - 1]))) --cut;
  if (cut == 0 || (text[cut - 1] >= '0' && text[cut - 1] <= '9')) return -1;
  rest = text.substr(0, cut);
  return std::stol(text.substr(i));
}

// Pieces of one part of a path: digit runs and the numerals after 第, 之 or 局 by value, 上/中/下
// before 卷 as 1/2/3, a chapter “X”字 by X's place in the collection's name, the rest as text.
std::vector<BookPiece> Pieces(const std::u32string& text, const std::u32string& collection) {
  std::vector<BookPiece> out;
  std::u32string plain;
  auto flushText = [&] {
    if (!plain.empty()) out.push_back(BookPiece{false, 0, Encode(plain)});
    plain.clear();
  };
  auto number = [&](long value) {
    flushText();
    out.push_back(BookPiece{true, value, ""});
  };
  for (size_t i = 0; i < text.size();) {
    char32_t c = text[i];
    if (c >= U'0' && c <= U'9') {
      long v = 0;
      while (i < text.size() && text[i] >= U'0' && text[i] <= U'9') v = v * 10 + (text[i++] - U'0');
      number(v);
      continue;
    }
    if ((c == U'第' || c == U'之' || c == U'局') && i + 1 < text.size() &&
        IsChineseNumeral(text[i + 1])) {
      plain += c;
      size_t j = i + 1;
      while (j < text.size() && IsChineseNumeral(text[j])) ++j;
      number(ChineseNumber(text.substr(i + 1, j - i - 1)));
      i = j;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == U'卷' && (c == U'上' || c == U'中' || c == U'下')) {
      number(c == U'上' ? 1 : c == U'中' ? 2 : 3);
      ++i;
      continue;
    }
    if (c == U'“' && i + 3 < text.size() && text[i + 2] == U'”' && text[i + 3] == U'字') {
      size_t at = collection.find(text[i + 1]);
      if (at != std::u32string::npos) {
        number(static_cast<long>(at) + 1);
        i += 4;
        continue;
      }
    }
    plain += c;
    ++i;
  }
  flushText();
  return out;
}

}  // namespace

bool BookPiece::operator<(const BookPiece& o) const {
  if (number != o.number) return number;  // numbered before unnumbered
  return number ? value < o.value : text < o.text;
}

std::string BookNumbering(const std::string& title) {
  std::string rest;
  const long n = TrailingSourceNumber(title, rest);
  if (n <= 0) return title;
  std::string section;
  const size_t dash = rest.find('-');
  if (dash != std::string::npos && dash > 0 && dash + 1 < rest.size()) {
    section = rest.substr(0, dash) + " ";
    rest = rest.substr(dash + 1);
  }
  return section + "第" + std::to_string(n) + "局 " + Collapse(rest);
}

std::vector<BookPiece> BookOrderKey(const std::string& file, const std::string& collection) {
  const std::u32string wide = Decode(collection);
  std::vector<std::string> parts;
  std::istringstream in(file);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  if (parts.empty()) return {};
  std::string stem = parts.back();
  if (size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  parts.pop_back();

  std::vector<BookPiece> key;
  for (const std::string& dir : parts) {
    for (BookPiece& p : Pieces(Decode(dir), wide)) key.push_back(std::move(p));
  }
  // The game's number in its book leads: a trailing file number, else the first number the name
  // gives ("第二局", "局三", "N21", "025-"); a chapter (“出”字) goes before it.
  std::string rest = stem;
  const long trailing = TrailingSourceNumber(stem, rest);
  std::vector<BookPiece> pieces = Pieces(Decode(rest), wide);
  BookPiece chapter, game{true, trailing, ""};
  const std::u32string s = Decode(stem);
  if (s.size() > 3 && s[0] == U'“' && s[2] == U'”' && s[3] == U'字' &&
      wide.find(s[1]) != std::u32string::npos) {
    chapter = pieces.front();
  }
  if (trailing < 0) {
    game = BookPiece{false, 0, ""};
    // A number counts as the game's when it leads the name or follows 第, 局 or 之 (or a
    // letter that leads: "N21"); "车胜马双士2" is the second way of one ending, not game 2.
    auto endsWith = [](const std::string& text, const std::string& tail) {
      return text.size() >= tail.size() &&
             text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (size_t k = chapter.number ? 1 : 0; k < pieces.size(); ++k) {
      if (!pieces[k].number) continue;
      const std::string before = k > 0 ? pieces[k - 1].text : "";
      if (k == 0 || endsWith(before, "第") || endsWith(before, "局") || endsWith(before, "之") ||
          (k == 1 && before.size() == 1 && std::isalpha(static_cast<unsigned char>(before[0])))) {
        game = pieces[k];
        break;
      }
    }
  }
  if (chapter.number) key.push_back(chapter);
  key.push_back(game);
  for (BookPiece& p : pieces) key.push_back(std::move(p));
  return key;
}

}  // namespace content
