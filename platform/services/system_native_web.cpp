// The browser's side of the system services: a page opens in a new tab, and the clipboard is
// the browser's. Writing goes to the browser's clipboard as soon as it lets us (it may ask the
// player); reading cannot wait for the browser's answer inside a frame, so the game reads the
// last text it knows: what it wrote itself, or what the player pasted into the page (the page
// keeps it, see app/xiangqi/web/pre.js).
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/base/log.h"
#include "platform/services/system.h"
#include "platform/services/system_native.h"

namespace plat::native {

bool OpenUrl(const std::string& /*opener*/, const std::string& url) {
  const int opened = MAIN_THREAD_EM_ASM_INT(
      {
        var w = window.open(UTF8ToString($0), "_blank");
        if (!w) return 0;
        w.opener = null;  // the page opened knows nothing of the game's
        return 1;
      },
      url.c_str());
  if (!opened) LogWarning("SYS: the browser kept '" + url + "' from opening in a new tab");
  return true;
}

void WaitForOpeners() {}

bool ClipboardAvailable() {
  return true;
}

bool SetClipboard(const std::string& text) {
  MAIN_THREAD_EM_ASM(
      {
        var text = UTF8ToString($0);
        Module["xqClipboardText"] = text;
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(text).catch(function(){});
        }
      },
      text.c_str());
  return true;
}

std::string GetClipboard() {
  char* text = reinterpret_cast<char*>(MAIN_THREAD_EM_ASM_INT({
    var text = Module["xqClipboardText"] || "";
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
  }));
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

size_t ClipboardSizeWhenEmpty() {
  return 0;
}

}  // namespace plat::native

namespace plat {

// The page's own message over the game (the browser's alert).
bool ShowErrorBox(const std::string& title, const std::string& text) {
  MAIN_THREAD_EM_ASM({ alert(UTF8ToString($0) + String.fromCharCode(10, 10) + UTF8ToString($1)); },
                     title.c_str(), text.c_str());
  return true;
}

}  // namespace plat
