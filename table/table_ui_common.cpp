#include "table/table_ui_common.h"

#include "profile/define_data.h"

namespace table_ui {

int Mode() {
  return DefineData::FIGHTINGSCENENUM;
}

}  // namespace table_ui
