// GamePadUI's results: the panel a finished game opens, and the picture of the board the older
// result panel shows (captured at the end of the frame and registered as a sprite).
#include <functional>
#include <string>

#include "platform/media/renderer.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"
#include "profile/define_data.h"
#include "table/game_pad_ui.h"
#include "table/game_pad_ui_internal.h"
#include "table/table_ui_common.h"
#include "table/win_or_loss.h"

namespace {

using game_pad_ui_detail::LoadPanel;
using table_ui::RankedOrMatched;

// The sprite name the captured board picture is drawn under.
constexpr const char* kBoardPictureSprite = "PadImage";

}  // namespace

// ---- results and the board picture ----

std::function<plat::Picture(plat::Rect)> GamePadUI::ScreenReader;

void GamePadUI::ShownResult(int a) {
  IsWinLoss = a;
  if (RankedOrMatched() && a != static_cast<int>(enumAniIndex::Allwin)) {
    Invoke("ShowMATCHReult", 0.5f);
  } else {
    Invoke("StartCaptureByRect", 0.5f);
  }
}

void GamePadUI::ShowMATCHReult() {
  LoadPanel(PublicPanelObj, "prefabs/NewWinOrLose/NewWinOrLose");
}

void GamePadUI::StartCaptureByRect() {
  StartCoroutine(CaptureByRect(PadImageObj ? PadImageObj->gameObject() : nullptr));
}

plat::Picture GamePadUI::ReadScreen(plat::Rect bottomLeftRect) {
  if (ScreenReader) return ScreenReader(bottomLeftRect);
  // This frame's list drawn by the renderer in use (or one made for the call) and read back.
  plat::Application* app = plat::Application::Current();
  if (!app) return {};
  return plat::ReadFramePixels(app->drawList(), bottomLeftRect);
}

plat::Coroutine GamePadUI::CaptureByRect(plat::GameObject* rectT) {
  // Step 1. The board must be fully drawn.
  co_await plat::WaitForEndOfFrame();
  // Step 2. The board's rectangle in screen pixels, lower-left origin.
  const float screenW = static_cast<float>(plat::Screen::width());
  const float screenH = static_cast<float>(plat::Screen::height());
  plat::Picture picture;
  if (rectT && canvasScaler) {
    // Screen pixels per canvas unit: the screen's width over the reference width when the canvas
    // matches the width; the canvas's own scale says it for every shape of window.
    const float r = transform()->localScale().x > 0 ? transform()->localScale().x
                                                    : screenW / canvasScaler->referenceResolution.x;
    plat::Transform* t = rectT->transform();
    const int w = static_cast<int>(r * t->rect().width);
    const int h = static_cast<int>(r * t->rect().height);
    const int x =
        static_cast<int>((screenW - static_cast<float>(w)) / 2 + r * t->anchoredPosition().x);
    const int y =
        static_cast<int>((screenH - static_cast<float>(h)) / 2 + r * t->anchoredPosition().y);
    picture = ReadScreen({static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                          static_cast<float>(h)});
  }
  // Step 3. The older result panel, with the picture as its board.
  plat::GameObject* panel = plat::Templates::Instantiate(WinOrLossPanelPrefab, transform());
  if (panel) panel->transform()->SetLocalScale({1, 1, 1});
  if (picture.valid() && plat::RegisterSprite(kBoardPictureSprite, picture)) {
    DefineData::PadImage = kBoardPictureSprite;
  } else {
    DefineData::PadImage.clear();
  }
  m_resultPanel = panel;
  // Step 4. The panel fills itself a frame later, once the picture is in place.
  Invoke("ShowWinorLoss", 0.1f);
}

void GamePadUI::ShowWinorLoss() {
  if (!m_resultPanel) return;
  if (auto* panel = m_resultPanel->GetComponent<WinOrLoss>()) panel->SetWinLoss(IsWinLoss);
}
