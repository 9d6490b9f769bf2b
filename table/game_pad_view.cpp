#include "table/game_pad_view.h"

#include "table/game_pad_ui.h"

namespace game_pad_view {

void RunAnimation(int aniIndex) {
  if (auto* ui = GamePadUI::Ins()) ui->RunAnimation(aniIndex);
}
void SetTitleText(int scene) {
  if (auto* ui = GamePadUI::Ins()) ui->SetTitleText(scene);
}
void UpdatePorpNum() {
  if (auto* ui = GamePadUI::Ins()) ui->UpdatePorpNum();
}
bool LevelMenuShowing() {
  auto* ui = GamePadUI::Ins();
  return ui && ui->AILevelPanel && ui->AILevelPanel->activeInHierarchy();
}
bool ResignDialogOpen() {
  auto* ui = GamePadUI::Ins();
  return ui && ui->Tips_UI;
}

void ShowEscape(int mv, const std::string& text) {
  if (auto* ui = GamePadUI::Ins()) ui->ShowEscape(mv, text);
}
void HideEscape() {
  if (auto* ui = GamePadUI::Ins()) {
    ui->HideEscape();
    ui->ClearStepHint();
  }
}

}  // namespace game_pad_view
