#include "ui/debug_console_hook.h"

#include <utility>

#include "platform/base/log.h"

namespace ui {
namespace {

std::function<void()>& consoleOpener() {
  static std::function<void()> open;
  return open;
}

std::function<void()>& panelOpener() {
  static std::function<void()> open;
  return open;
}

}  // namespace

void OpenDebugConsole() {
  if (consoleOpener())
    consoleOpener()();
  else
    plat::Log("DIAG: no debug console in this program");
}

void OpenAiTuningPanel() {
  if (panelOpener())
    panelOpener()();
  else
    plat::Log("DIAG: no AI tuning panel in this program");
}

void SetDebugConsoleOpener(std::function<void()> open) {
  consoleOpener() = std::move(open);
}

void SetAiTuningPanelOpener(std::function<void()> open) {
  panelOpener() = std::move(open);
}

}  // namespace ui
