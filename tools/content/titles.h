// Text clean-up for the shipped tables: the sources write titles with list numbers, book
// prefixes and runs of blanks that the game's panels should not show.
#pragma once

#include <string>
#include <vector>

namespace content {

// Runs of blanks (ASCII or the ideographic one) become one blank; the ends are trimmed.
std::string Collapse(const std::string& text);
// "059.弃马破象" → "弃马破象": the record list numbers its rows itself. "1959年…" stays whole.
std::string WithoutListNumber(const std::string& title);
// "竹香斋二集－第25局江村渔火" → "江村渔火", "震惊百里1" → "震惊百里": the bare classic title.
std::string PuzzleTitle(const std::string& title);
// "列炮破敛炮018" → "第18局 列炮破敛炮", "让先-顺炮直车破横车004" → "让先 第4局 顺炮直车破横车": a
// source's trailing three-digit file number (the game's place in its book) written as the book
// numbers its games. Titles without one stay as they are ("炮兵胜士象全2" keeps its variation).
std::string BookNumbering(const std::string& title);

// Where a record stands in its book, from its file's path and its collection's name: compared
// piece by piece, numbers by value, so "第2局" comes before "第10局", "第三局" after "第二局",
// "上卷" before "中卷" and "下卷", a trailing "005" before "018", and the chapters of
// 自出洞来无敌手 ("“出”字 第一局") in the order of the title's characters.
struct BookPiece {
  bool number = false;
  long value = 0;
  std::string text;
  bool operator<(const BookPiece& o) const;
};
std::vector<BookPiece> BookOrderKey(const std::string& file, const std::string& collection);

// Characters a source wrote where it lost the real one: a private-use character (U+E000–U+F8FF),
// the placeholder "囗" and a "？" standing for an unreadable character.
bool HasDamage(const std::string& text);
// `text` with full-width digits made ASCII ("野马操田-２" → "野马操田-2") and the damage that
// HasDamage finds dropped ("剪棘开径\ue027" → "剪棘开径").
std::string RepairText(const std::string& text);
// One line of a tab-separated file, split at every tab (empty fields kept).
std::vector<std::string> SplitTabs(const std::string& line);
// `s` as a JSON string literal, quotes included.
std::string JsonText(const std::string& s);

}  // namespace content
