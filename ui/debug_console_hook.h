// The developer's tools, reached from the game below them: the debug console and the AI tuning
// panel live in the diagnostics, a layer above the table and the menus, so the table's log
// button and the menu's developer switch call these instead; the diagnostics install what they
// do when the program starts.
//
//   ui::OpenDebugConsole();     // the console opens at the next frame
//   ui::OpenAiTuningPanel();    // the tuning panel's show button appears over the scene
//
// With nothing installed (a test without the diagnostics) each logs one line and does nothing.
// Main thread only.
#pragma once

#include <functional>

namespace ui {

// Opening
void OpenDebugConsole();
void OpenAiTuningPanel();

// Installing (the diagnostics); an empty function takes it out again.
void SetDebugConsoleOpener(std::function<void()> open);
void SetAiTuningPanelOpener(std::function<void()> open);

}  // namespace ui
