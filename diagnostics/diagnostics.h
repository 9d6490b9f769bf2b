// The diagnostics of the program: the debug console kept across scenes and the AI tuning
// panel, installed behind the openers of ui/debug_console_hook.h (the table's log button, the
// menu's developer switch).
//
//   diagnostics::InstallDiagnostics();    // once, after the first scene is loaded
//   ...
//   if (diagnostics::GuiWantsFrames()) { draw and present the frame with the GUI over it }
#pragma once

class DebugConsole;

namespace diagnostics {

// Makes the console (on a kept object named "DebugConsole") unless one exists, and installs
// the two openers. Returns the console.
DebugConsole* InstallDiagnostics();

// Whether the debug GUI has a picture to draw this frame (the open console's picture changed, or
// it just closed and its picture must go): the idle window loop draws and presents such a frame
// even when the scene did not change.
bool GuiWantsFrames();
// Whether the GUI takes typed text (the console is open): text input stays on meanwhile.
bool GuiTakesText();
// The window had input this loop (whether or not the GUI took it for itself): the console draws
// the passes it needs to answer.
void NoteWindowInput();

}  // namespace diagnostics
