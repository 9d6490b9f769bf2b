/*
 * Opens a tip toast under a given parent, from the object pool if there is one, and writes the
 * message into it.
 */
#include "menus/public_manager_fun.h"

#include "menus/menu_scene_builder.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "table/pool_manager.h"

plat::GameObject* PublicManagerFun::SetTipsText(plat::GameObject* ParentObj,
                                                const std::string& _text) {
  if (!ParentObj) return nullptr;
  plat::GameObject* tip =
      PoolManager::Ins()
          ? PoolManager::Ins()->LoadPrefab(ParentObj, menus::kTemplateTipLife)
          : plat::Templates::Instantiate(menus::kTemplateTipLife, ParentObj->transform());
  if (!tip) return nullptr;
  // The art is drawn for a width of 540 and the canvas is 720, hence 4/3: about 533 x 133.
  tip->transform()->SetSizeDelta(plat::Vec2{400, 100} * (4.0f / 3.0f));
  tip->SetActive(true);
  // A toast without a text two levels down is still shown and returned.
  if (plat::Text* text = TipText(tip)) text->text = _text;
  return tip;
}

plat::Text* PublicManagerFun::TipText(plat::GameObject* tip) {
  if (!tip || tip->childCount() == 0) return nullptr;
  plat::GameObject* image = tip->child(0);
  if (image->childCount() == 0) return nullptr;
  return image->child(0)->GetComponent<plat::Text>();
}
