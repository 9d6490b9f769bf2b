// GoldScripts: the table's gold shortcut. A tap on the gold count opens the shop
// ("prefabs/Shop/ShopPanel", registered with the menus) under the scene's "ShopNode", unless a
// shop is open already. The table knows the shop only by its template's name.
#pragma once

#include <string>

#include "platform/scene/singleton.h"

class GoldScripts : public plat::Singleton_<GoldScripts> {
 public:
  static constexpr const char* kShopTemplate = "prefabs/Shop/ShopPanel";
  static constexpr const char* kShopObject = "ShopPanel";
  static constexpr const char* kShopNode = "ShopNode";

  GoldScripts() = default;
  GoldScripts(const GoldScripts& other) : plat::Singleton_<GoldScripts>(other) {}

  void Start() override;  // binds this object's click to GoshopFun
  void GoshopFun();

  std::string Mygold;  // never written
};
