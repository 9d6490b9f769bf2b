// Inside the services: what system.cpp asks of the system it runs on, one source file for each
// (system_native_desktop.cpp: a program started for a page, SDL's clipboard;
// system_native_web.cpp: the browser). The build picks the file (platform/services/CMakeLists.txt).
#pragma once

#include <cstddef>
#include <string>

namespace plat::native {

// Opens a checked http(s) address; `opener` is the desktop's program for it. Logs a failure.
// Called with system.cpp's lock held.
bool OpenUrl(const std::string& opener, const std::string& url);
// Waits for the openers started so far (the desktop's programs; nothing in a browser).
void WaitForOpeners();

// The system's clipboard, when there is one now (the desktop's needs SDL's video subsystem).
bool ClipboardAvailable();
bool SetClipboard(const std::string& text);  // false: the system refused it
std::string GetClipboard();
// How many bytes the system's clipboard holds when it handed over no text (X11 can say: a large
// text comes in increments, which SDL does not take); 0 elsewhere.
size_t ClipboardSizeWhenEmpty();

}  // namespace plat::native
