// The real game scene on a virtual clock: "Scenes/GameScene" from our builder, the real engine,
// stored preferences in a temporary folder, silent audio (the table's shared fixture,
// tests/table_common/table_fixture.h). Taps go through the input system at the centre of named
// objects, as a finger would.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/media/renderer.h"
#include "tests/table_common/table_fixture.h"

namespace ui_test {

using plat::GameObject;
using table_test::Dll;
using table_test::Mv;
using table_test::Sq;

class TableUiTest : public table_test::GameSceneTest {
 public:
  // Draws the last frame; writes it to $XQ_TABLE_UI_SHOTS/<name>.png when that is set.
  plat::Picture Shot(const std::string& name) {
    static plat::HeadlessRenderer renderer;
    renderer.Render(app.drawList());
    if (const char* dir = std::getenv("XQ_TABLE_UI_SHOTS")) {
      std::string path = dir;
      path += '/';
      path += name;
      path += ".png";
      renderer.SaveScreenshot(path);
    }
    return renderer.CaptureOutput();
  }
};

}  // namespace ui_test
