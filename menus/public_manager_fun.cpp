#include "menus/public_manager_fun.h"

#include "menus/menu_scene_builder.h"
#include "platform/scene/transform.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/world.h"
#include "table/game_pad_ui.h"
#include "table/pool_manager.h"
#include "table/table_ui_common.h"

plat::GameObject* PublicManagerFun::SetTipsText(plat::GameObject* ParentObj,
                                                const std::string& _text) {
  if (!ParentObj) return nullptr;
  plat::GameObject* tip =
      PoolManager::Ins()
          ? PoolManager::Ins()->LoadPrefab(ParentObj, menus::kTemplateTipLife)
          : plat::Templates::Instantiate(menus::kTemplateTipLife, ParentObj->transform());
  if (!tip) return nullptr;
  tip->transform()->SetSizeDelta(plat::Vec2{400, 100} * (4.0f / 3.0f));
  tip->SetActive(true);
  if (plat::Text* text = TipText(tip)) text->text = _text;
  return tip;
}

plat::Text* PublicManagerFun::TipText(plat::GameObject* tip) {
  if (!tip || tip->childCount() == 0) return nullptr;
  plat::GameObject* image = tip->child(0);
  if (image->childCount() == 0) return nullptr;
  return image->child(0)->GetComponent<plat::Text>();
}

namespace menus {

void Tipslife::OnCloned(const plat::CloneMap& map) {
  table_ui::Remap(obj, map);
}

void Tipslife::Start() {
  tipNewObject = plat::GameObject::Find("TipNewObject");
  plat::Image* image = obj ? obj->GetComponent<plat::Image>() : nullptr;
  if (image) plat::DOFade(image, 0, 1.0f);
  sequen = plat::CreateSequence(gameObject());
  // The message lingers a little longer than its frame.
  plat::Text* text = obj ? obj->GetComponentInChildren<plat::Text>() : nullptr;
  if (text) sequen.Append(plat::DOFade(text, 0, 2.0f));
  sequen.InsertCallback(1.1f, [this] { finish(); });
}

void Tipslife::finish() {
  plat::Destroy(gameObject());
  if (tipNewObject) plat::Destroy(tipNewObject.get());
  if (GamePadUI* ui = GamePadUI::Ins()) ui->OnTipDestroyed();
}

void Tipslife::OnDestroy() {
  sequen.Kill();
}

}  // namespace menus
