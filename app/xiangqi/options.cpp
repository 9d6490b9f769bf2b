#include "app/xiangqi/options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

const char* const kUsage =
    "usage: xiangqi [--headless] [--script FILE] [--data-dir DIR] [--scene NAME]\n"
    "               [--quit-after SECONDS] [--frame-stats] [--size WxH] [--verbose]\n"
    "       xiangqi --help | --version\n"
    "\n"
    "  --headless            no window and no sound; the clock moves only when the script waits\n"
    "                        (needs --script)\n"
    "  --script FILE         plays the commands of FILE (tap, key, wait, shot, expect-...)\n"
    "  --data-dir DIR        keeps the player's files in DIR instead of ~/.local/share/xiangqi\n"
    "                        (one running copy of the game per folder)\n"
    "  --scene NAME          opens that scene first (\"Scenes/MenuScene\" skips the login,\n"
    "                        \"Scenes/Gallery\" shows every widget)\n"
    "  --quit-after SECONDS  closes the window by itself after that many seconds\n"
    "  --frame-stats         prints, every second, the frames run and drawn and the CPU used\n"
    "  --size WxH            the screen (and window) in pixels, 540x960 unless given\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--script") {
      if (!value(options.script)) return std::nullopt;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return std::nullopt;
    } else if (arg == "--scene") {
      if (!value(options.scene)) return std::nullopt;
    } else if (arg == "--quit-after") {
      std::string text;
      if (!value(text)) return std::nullopt;
      char* end = nullptr;
      const double seconds = std::strtod(text.c_str(), &end);
      if (end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds <= 0) {
        error = "--quit-after needs a number of seconds above 0, not '" + text + "'";
        return std::nullopt;
      }
      options.quitAfter = seconds;
    } else if (arg == "--frame-stats") {
      options.frameStats = true;
    } else if (arg == "--size") {
      std::string text;
      if (!value(text)) return std::nullopt;
      int w = 0, h = 0;
      char x = 0, extra = 0;
      if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 200 ||
          h < 200 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT in pixels, each 200 to 8192, not '" + text + "'";
        return std::nullopt;
      }
      options.width = w;
      options.height = h;
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  if (options.headless && options.script.empty()) {
    error = "--headless needs --script: nothing would move the clock";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
