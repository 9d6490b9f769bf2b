// What the board controller asks of the in-game interface (GamePadUI), in one place, so the
// controller's files need not know the interface's layout. Every call does nothing when the
// scene has no interface (the board's own tests).
#pragma once

#include <string>

namespace game_pad_view {

void RunAnimation(int aniIndex);  // effects 5..8, results 1..4 and 9
void SetTitleText(int scene);     // 1: the chosen level; 3: the puzzle's number
void UpdatePorpNum();             // the undo and hint counts
bool LevelMenuShowing();          // the AI level menu is open: the board waits
bool ResignDialogOpen();          // the resign confirmation blocks the board
// A puzzle's reply that escapes the mate: its arrow and its line on the board; and gone again,
// with the step hint, as a move, an undo or a restart lands.
void ShowEscape(int mv, const std::string& text);
void HideEscape();

}  // namespace game_pad_view
