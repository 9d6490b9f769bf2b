#include "diagnostics/diagnostics.h"

#include "diagnostics/debug_console.h"
#include "diagnostics/debug_list.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "ui/debug_console_hook.h"

namespace diagnostics {

DebugConsole* InstallDiagnostics() {
  DebugConsole* console = DebugConsole::Ins();
  if (!console) {
    plat::GameObject* kept = plat::GameObject::Create("DebugConsole");
    plat::DontDestroyOnLoad(kept);
    console = kept->AddComponent<DebugConsole>();
  }
  ui::SetDebugConsoleOpener([] { DebugConsole::OpenWind(); });
  ui::SetAiTuningPanelOpener([] { DebugList::OpenInActiveScene(); });
  return console;
}

bool GuiWantsFrames() {
  return DebugConsole::WantsDrawing();
}

bool GuiTakesText() {
  return DebugConsole::IsOpen();
}

void NoteWindowInput() {
  DebugConsole::NoteInput();
}

}  // namespace diagnostics
