#include "table/game_pad_ui_puzzle.h"

#include "data/json_manager.h"
#include "engine/facade.h"
#include "platform/base/log.h"
#include "platform/services/prefs.h"
#include "profile/define_data.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/table_ui_common.h"
#include "ui/scene_makers.h"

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

// ---- the step hint ----

namespace {

xq::DllInterfaceManager& Dll() {
  return xq::DllInterfaceManager::Instance();
}

// The board point of an engine square.
void PointOf(int sq, int& x, int& y) {
  x = Dll().FILE_X(sq);
  y = Dll().RANK_Y(sq);
  if (GamePad::m_ptagChess.bFlipped) {
    x = Dll().FILE_FLIP(x);
    y = Dll().RANK_FLIP(y);
  }
}

void MarkPoint(plat::GameObject* mark, GamePad* pad, int sq) {
  if (!mark) return;
  int x = 0, y = 0;
  PointOf(sq, x, y);
  mark->transform()->SetLocalPosition(pad->getPostionByInitXY(x, y));
  mark->SetActive(true);
  mark->transform()->SetAsLastSibling();
}

}  // namespace

void GamePadUI::ClearStepHint() {
  m_stepHintStep = 0;
  m_stepHintMove = 0;
  if (StepHintFrom) StepHintFrom->SetActive(false);
  if (StepHintTo) StepHintTo->SetActive(false);
}

void GamePadUI::updateStepHint() {
  if (m_stepHintStep == 0) return;
  // A move, an undo or a restart clears the hint as it lands (game_pad_view::HideEscape); a game
  // that has ended takes its marks away here.
  GamePad* pad = GamePad::Ins();
  if (!pad || pad->GetGameover()) ClearStepHint();
}

void GamePadUI::OnStepHint() {
  GamePad* pad = GamePad::Ins();
  if (!pad || Mode() != kModeCanJu || pad->GetGameover()) return;
  if (!pad->CanDoTips() || Dll().getsdPlayer() != 0) {
    ShowMovingWait();
    return;
  }
  table_ui::ButtonSound();
  if (m_stepHintStep == 0) {
    ClearStepHint();
    // The same search as the hint prop's, on the worker like the computer's: the table keeps
    // drawing, and the first step is shown once the move is back.
    DefineData* dd = DefineData::Ins();
    pad->SearchStepHint(dd ? dd->GetTipsDepth() : 1, [](int mv) {
      if (auto* ui = GamePadUI::Ins()) ui->stepHintFound(mv);
    });
    return;
  }
  takeStepHint();
}

void GamePadUI::stepHintFound(int mv) {
  if (mv == 0 || !Dll().LegalMove(mv)) return;
  m_stepHintMove = mv;
  takeStepHint();
}

void GamePadUI::takeStepHint() {
  GamePad* pad = GamePad::Ins();
  if (!pad) return;
  ++m_stepHintStep;
  m_puzzleHintUsed = true;
  PuzzleRecord::AddStepHint(DefineData::LEVELNUM - 1);
  plat::Log("分步提示 第" + std::to_string(m_stepHintStep) + "步");
  const int src = Dll().SRC(m_stepHintMove), dst = Dll().DST(m_stepHintMove);
  if (m_stepHintStep == 1) {
    MarkPoint(StepHintFrom.get(), pad, src);
  } else if (m_stepHintStep == 2) {
    MarkPoint(StepHintTo.get(), pad, dst);
  } else {
    // Played as the player's own taps: selected, then moved, and the computer answers.
    int sx = 0, sy = 0, dx = 0, dy = 0;
    PointOf(src, sx, sy);
    PointOf(dst, dx, dy);
    ClearStepHint();
    // A piece the player has already tapped stays selected: a second tap would put it down.
    if (GamePad::m_ptagChess.sqSelected != src) pad->onClickPos(sx, sy);
    pad->onClickPos(dx, dy);
  }
}

// ---- A reply that escapes the mate ----

void GamePadUI::ShowEscape(int mv, const std::string& text) {
  GamePad* pad = GamePad::Ins();
  plat::GameObject* root = EscapeArrow.get();
  if (!pad || !root || mv == 0) return;
  int sx = 0, sy = 0, dx = 0, dy = 0;
  PointOf(Dll().SRC(mv), sx, sy);
  PointOf(Dll().DST(mv), dx, dy);
  const plat::Vec3 a = pad->getPostionByInitXY(sx, sy), b = pad->getPostionByInitXY(dx, dy);
  root->SetActive(true);
  root->transform()->SetAsLastSibling();
  if (EscapeShaft && EscapeHead)
    scene_makers::SpanArrow(EscapeShaft.get(), EscapeHead.get(), {a.x, a.y}, {b.x, b.y});
  if (plat::GameObject* line = EscapeLine.get()) {
    line->SetActive(!text.empty());
    if (auto* label = line->GetComponentInChildren<plat::Text>()) label->text = text;
  }
}

void GamePadUI::HideEscape() {
  if (plat::GameObject* root = EscapeArrow.get()) root->SetActive(false);
  if (plat::GameObject* line = EscapeLine.get()) line->SetActive(false);
}
