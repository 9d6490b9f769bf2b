#include "table/camrea_controller.h"

#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "ui/screen_ratio_watch.h"

void CamreaController::Start() {
  Apply();
  listener_ =
      ScreenAdapter::OnScreenRatioChangeEvet().AddListener(lifeRef(), [this](int) { Apply(); });
}

void CamreaController::OnDestroy() {
  ScreenAdapter::OnScreenRatioChangeEvet().RemoveListener(listener_);
}

void CamreaController::Apply() {
  if (!MAIN_CAMERA) MAIN_CAMERA = GetComponent<plat::Camera>();
  const float W = static_cast<float>(plat::Screen::width());
  const float H = static_cast<float>(plat::Screen::height());
  if (!MAIN_CAMERA || W <= 0 || H <= 0) return;
  widthShoudSize = H / ScaleWithHight * ScaleWithWidth;
  heightShoudSize = ScaleWithHight * (W / ScaleWithWidth);
  rectHight = heightShoudSize / H;
  rectwidth = widthShoudSize / W;
  MAIN_CAMERA->rect = {0, 0, 1, 1};
}
