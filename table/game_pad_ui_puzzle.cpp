#include "table/game_pad_ui_puzzle.h"

#include "data/json_manager.h"
#include "platform/services/prefs.h"
#include "profile/define_data.h"
#include "table/game_pad_ui.h"
#include "table/table_ui_common.h"

namespace PuzzleRecord {
namespace {

std::string Key(const char* prefix, int index) {
  return prefix + std::to_string(index);
}

}  // namespace

int StepHints(int index) {
  return plat::PlayerPrefs::GetInt(Key(kStepHintsKey, index), 0);
}

void AddStepHint(int index) {
  if (index < 0) return;
  plat::PlayerPrefs::SetInt(Key(kStepHintsKey, index), StepHints(index) + 1);
  plat::PlayerPrefs::Save();
}

bool SolvedWithoutHint(int index) {
  return plat::PlayerPrefs::GetInt(Key(kNoHintWinKey, index), 0) == 1;
}

void SetSolvedWithoutHint(int index) {
  if (index < 0 || SolvedWithoutHint(index)) return;
  plat::PlayerPrefs::SetInt(Key(kNoHintWinKey, index), 1);
  plat::PlayerPrefs::Save();
}

int Stars(int number) {
  JsonManager* json = JsonManager::Ins();
  const JsonManager::ChallengeList* list = json ? json->GetTagChangeView() : nullptr;
  if (!list) return 0;
  for (const TagChallengeView& view : *list)
    if (view.id == number) return view.stars;
  return 0;
}

}  // namespace PuzzleRecord

// ---- the table's side ----

using table_ui::kModeCanJu;
using table_ui::Mode;

void GamePadUI::showTitleStars() {
  plat::GameObject* row = TitleStars.get();
  if (!row) return;
  const int stars = Mode() == kModeCanJu ? PuzzleRecord::Stars(DefineData::LEVELNUM) : 0;
  row->SetActive(stars > 0);
  for (int i = 0; i < row->childCount(); ++i) {
    if (auto* star = row->child(i)->GetComponent<plat::Image>())
      star->sprite = i < stars ? "UI/promo/star_on" : "UI/promo/star_off";
  }
}

void GamePadUI::notePuzzleWon() {
  if (!m_puzzleHintUsed) PuzzleRecord::SetSolvedWithoutHint(DefineData::LEVELNUM - 1);
}
