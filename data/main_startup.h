// Start-up of the data files: the component `main` provisions the records database, and one
// call makes the object that carries it with the database and CSV managers.
//
//   data::ProvisionDataFiles();   // once, at start-up: kept across scenes
//
// On the object's first frame `main` logs "loadDB=" + the asset folder and
// "persistentDataPath=" + the copy's path, makes sure the data folder holds a sound copy of
// "chess.db" (DBManager::ProvideCopy), opens the one connection and logs "连接数据库"; the
// CSV manager beside it decrypts and reads its table (csv_manager.h). A failure ends that step
// with an error line; nothing else waits on either file. Main thread only.
#pragma once

#include "platform/scene/singleton.h"

namespace plat {
class GameObject;
}

// The name is the one the game has always given this component; inside a function body that
// also sees the program's `main`, write `class main`.
class main : public plat::Singleton_<main> {
 public:
  void Start() override;
};

namespace data {

// The object "DataFiles" with `main`, `DBManager` and `CSVManager`, kept across scenes; made
// once (a second call returns the first object). The folders are plat::AssetFolder() and
// plat::DataFolder() as they stand at the object's first frame.
plat::GameObject* ProvisionDataFiles();

}  // namespace data
