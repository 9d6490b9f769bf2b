// The game sitting still in a real window: how many frames the loop runs and draws, and how
// much CPU time it takes, over a few seconds of the idle home screen and of an idle table.
//
//   bench_app_idle [--seconds 5] [--settle 2] [--game PATH]
//
// Each case starts the game program with a fresh data folder, lets it settle (start-up
// animations), then sums the game's own per-second figures (--frame-stats) over the measured
// seconds. With no display it runs itself again under xvfb-run (Debian's xvfb). Sound goes to
// SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Figures {
  int seconds = 0;
  long frames = 0, drawn = 0;
  double cpu = 0, loopCpu = 0;
};

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the game on `scene` (empty: its first scene) and sums the seconds [settle, settle+n).
bool Measure(const std::string& game, const std::string& scene, int settle, int n, Figures& out) {
  char dir[] = "/tmp/xq-idle-XXXXXX";
  if (!mkdtemp(dir)) return false;
  std::string cmd = Quote(game) + " --data-dir " + Quote(dir) + " --frame-stats --quit-after " +
                    std::to_string(settle + n) + ".5";
  if (!scene.empty()) cmd += " --scene " + Quote(scene);
  cmd += " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return false;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    if (std::strncmp(line, "frame-stats ", 12) != 0) continue;
    std::istringstream in(line + 12);
    std::string word;
    int second = -1;
    long frames = 0, drawn = 0;
    double cpu = 0, loopCpu = 0;
    in >> word >> second >> word >> frames >> word >> drawn >> word >> cpu >> word >> loopCpu;
    if (!in || second < settle || second >= settle + n) continue;
    ++out.seconds;
    out.frames += frames;
    out.drawn += drawn;
    out.cpu += cpu;
    out.loopCpu += loopCpu;
  }
  const int status = pclose(pipe);
  std::filesystem::remove_all(dir);
  return status == 0 && out.seconds == n;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 5, settle = 2;
  std::string game = XQ_GAME_BINARY;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--seconds") {
      seconds = std::atoi(argv[i + 1]);
    } else if (arg == "--settle") {
      settle = std::atoi(argv[i + 1]);
    } else if (arg == "--game") {
      game = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: bench_app_idle [--seconds 5] [--settle 2] [--game PATH]\n");
      return 2;
    }
  }
  if (seconds <= 0 || settle < 0) {
    std::fprintf(stderr, "bench_app_idle: --seconds above 0, --settle 0 or more\n");
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && !std::getenv("WAYLAND_DISPLAY")) {
    if (std::getenv("XQ_IDLE_BENCH_UNDER_XVFB")) {
      std::fprintf(stderr, "bench_app_idle: still no display under xvfb-run\n");
      return 2;
    }
    // No display: the same command again inside a virtual X server.
    setenv("XQ_IDLE_BENCH_UNDER_XVFB", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1024x1024x24")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "bench_app_idle: no display and no xvfb-run (Debian package xvfb)\n");
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  struct Case {
    const char* name;
    const char* scene;
  };
  const Case cases[] = {
      {"idle home screen", "Scenes/MenuScene"},
      {"idle table (against the computer)", ""},
  };
  std::printf("%-36s %8s %8s %8s %10s %10s %8s\n", "case", "seconds", "frames", "drawn", "cpu s",
              "loop cpu s", "% core");
  int failed = 0;
  for (const Case& c : cases) {
    Figures f;
    if (!Measure(game, c.scene, settle, seconds, f)) {
      std::printf("%-36s could not be measured (game: %s)\n", c.name, game.c_str());
      ++failed;
      continue;
    }
    std::printf("%-36s %8d %8ld %8ld %10.3f %10.3f %8.2f\n", c.name, f.seconds, f.frames, f.drawn,
                f.cpu, f.loopCpu, 100.0 * f.cpu / f.seconds);
  }
  return failed == 0 ? 0 : 1;
}
