#include "table/gold_scripts.h"

#include "platform/scene/game_object.h"
#include "platform/scene/ui_controls.h"
#include "table/pool_manager.h"
#include "table/table_ui_common.h"

void GoldScripts::Start() {
  plat::EventTriggerListener::Get(gameObject())->onClick = [this](plat::GameObject*) {
    table_ui::ButtonSound();
    GoshopFun();
  };
}

void GoldScripts::GoshopFun() {
  if (plat::GameObject::Find(kShopObject)) return;  // open already
  plat::GameObject* node = plat::GameObject::Find(kShopNode);
  PoolManager* pool = PoolManager::Ins();
  if (!node || !pool) return;
  if (plat::GameObject* shop = pool->LoadPrefab(node, kShopTemplate)) shop->SetActive(true);
}
