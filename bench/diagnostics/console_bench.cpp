// What the debug console costs: a line of the game's log reaching it (every line does, open or
// not), a frame of the game with the console closed, and a drawn pass of the open console
// holding its full 500 messages.
#include <benchmark/benchmark.h>

#include <string>

#include "diagnostics/debug_console.h"
#include "diagnostics/diagnostics.h"
#include "platform/base/log.h"
#include "platform/media/gui.h"
#include "platform/media/renderer.h"
#include "platform/scene/application.h"

namespace {

struct Setup {
  Setup() {
    plat::SetLogSink([](const plat::LogLine&) {});  // no terminal
    console = diagnostics::InstallDiagnostics();
    app.Frame();
  }
  ~Setup() { plat::SetLogSink({}); }
  plat::Application app;
  DebugConsole* console = nullptr;
};

void BM_LogLineIntoTheConsole(benchmark::State& state) {
  Setup s;
  const std::string line = "AI depth 5, 1234567 nodes in 0.8 s";
  for (auto _ : state) plat::Log(line);
}
BENCHMARK(BM_LogLineIntoTheConsole);

void BM_FrameWithTheConsoleClosed(benchmark::State& state) {
  Setup s;
  for (auto _ : state) s.app.Frame();
}
BENCHMARK(BM_FrameWithTheConsoleClosed);

void BM_OpenConsolePassWith500Messages(benchmark::State& state) {
  Setup s;
  plat::HeadlessRenderer renderer;
  plat::DebugGui gui(renderer, {16, true});
  for (int i = 0; i < 600; ++i)
    plat::Log("line " + std::to_string(i) +
              " 悔棋 a longer line that wraps in the console's window");
  DebugConsole::SetIsOpen(true);
  for (auto _ : state) gui.Frame(1.0f / 60);
}
BENCHMARK(BM_OpenConsolePassWith500Messages)->Unit(benchmark::kMicrosecond);

}  // namespace
