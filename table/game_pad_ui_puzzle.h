// What the table keeps of a puzzle beside the solved flag: the puzzle's own record (the step
// hints taken, and whether it was once solved without any hint), kept under keys of its own.
//
//   PuzzleRecord::StepHints(i)          step hints taken on puzzle row i, all games together
//   PuzzleRecord::AddStepHint(i)        one more, saved at once
//   PuzzleRecord::SolvedWithoutHint(i)  won once with neither the hint prop nor a step hint
//   PuzzleRecord::SetSolvedWithoutHint(i)
//   PuzzleRecord::Stars(n)              the stars of puzzle n (1-based) from the puzzle table,
//                                       0 when the table has none
//
// Row i is the puzzle's 0-based row, as for the solved flag "CanJuLevelValue" + i.
#pragma once

#include <string>

namespace PuzzleRecord {

inline constexpr const char* kStepHintsKey = "CanJuStepHints";     // + row index
inline constexpr const char* kNoHintWinKey = "CanJuSolvedNoHint";  // + row index: 1 once won so

int StepHints(int index);
void AddStepHint(int index);
bool SolvedWithoutHint(int index);
void SetSolvedWithoutHint(int index);
int Stars(int number);

}  // namespace PuzzleRecord
