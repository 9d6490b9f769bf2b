// Inside the services: what system.cpp asks of the system it runs on, one source file for each
// (system_native_desktop.cpp: a program started for a page, SDL's clipboard;
// system_native_web.cpp: the browser). The build picks the file (platform/services/CMakeLists.txt).
#pragma once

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

}  // namespace plat::native
