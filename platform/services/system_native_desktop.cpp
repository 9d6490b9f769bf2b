// The desktop's side of the system services: a page opens in the program given (xdg-open),
// started directly with the address as its one argument, and the clipboard and the message box
// are SDL's.
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/base/log.h"
#include "platform/services/clipboard_x11.h"
#include "platform/services/system.h"
#include "platform/services/system_native.h"

extern char** environ;

namespace plat::native {
namespace {

std::vector<pid_t> gOpeners;  // guarded by system.cpp's lock

void ReapOpeners(bool wait) {
  for (auto it = gOpeners.begin(); it != gOpeners.end();) {
    int status = 0;
    pid_t r = waitpid(*it, &status, wait ? 0 : WNOHANG);
    if (r == 0) {
      ++it;
    } else {
      it = gOpeners.erase(it);  // ended, or not ours any more
    }
  }
}

}  // namespace

bool OpenUrl(const std::string& opener, const std::string& url) {
  ReapOpeners(false);
  std::string program = opener;
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    LogError("SYS: cannot start '" + program + "' for '" + arg + "': " + std::strerror(rc));
    return false;
  }
  gOpeners.push_back(pid);
  return true;
}

void WaitForOpeners() {
  ReapOpeners(true);
}

// The desktop's clipboard is SDL's, which needs its video subsystem (the window's).
bool ClipboardAvailable() {
  return (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0;
}

bool SetClipboard(const std::string& text) {
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string GetClipboard() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

size_t ClipboardSizeWhenEmpty() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) return detail::X11ClipboardTextSize();
  return 0;
}

}  // namespace plat::native

namespace plat {

bool ShowErrorBox(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace plat
