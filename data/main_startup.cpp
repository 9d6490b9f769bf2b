#include "data/main_startup.h"

#include "data/csv_manager.h"
#include "data/db_manager.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"

void main::Start() {
  DBManager* db = GetComponent<DBManager>();
  if (!db) db = DBManager::Ins();
  if (!db) db = gameObject()->AddComponent<DBManager>();
  plat::Log("loadDB=" + plat::AssetFolder());
  plat::Log("persistentDataPath=" + db->DestinationPath());
  if (!db->ProvideCopy()) return;
  if (db->OpenConnectionDB()) plat::Log("连接数据库");
}

namespace data {

plat::GameObject* ProvisionDataFiles() {
  if (class main* existing = main::Ins()) return existing->gameObject();
  plat::GameObject* object = plat::GameObject::Create("DataFiles");
  plat::DontDestroyOnLoad(object);
  object->AddComponent<DBManager>();
  object->AddComponent<class main>();
  object->AddComponent<CSVManager>();
  return object;
}

}  // namespace data
