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
