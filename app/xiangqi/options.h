// The command line of the game.
//
//   xiangqi [--headless] [--script FILE] [--data-dir DIR] [--scene NAME]
//           [--quit-after SECONDS] [--frame-stats] [--size WxH]
//
//   --headless      no window and no sound device; the clock is virtual and only moves when a
//                   script waits (needs --script)
//   --script FILE   runs the scripted driver on FILE (see platform/driver/script_driver.h)
//   --data-dir DIR  keeps the stored preferences and saves in DIR instead of the user's data folder
//   --scene NAME    opens that scene instead of the first one, the login scene
//                   ("Scenes/MenuScene" skips the login, "Scenes/Gallery" shows the widgets)
//   --quit-after SECONDS  the window closes by itself after that many seconds (measurements)
//   --frame-stats   prints a line for every whole second of the window's loop: the frames it
//                   ran and drew in that second and the CPU time the program and the loop's
//                   thread used in it
//   --size WxH      the screen (and window) size in pixels, 540x960 unless given: "540x1170" a
//                   tall phone, "768x1024" a four-by-three tablet
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::string script;
  std::string dataDir;
  std::string scene;
  double quitAfter = 0;  // 0: runs until closed
  bool frameStats = false;
  int width = 540, height = 960;  // the screen in pixels
};

// The options, or nothing after writing what was wrong to `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace app
