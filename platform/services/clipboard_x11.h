// Inside the services: the X11 clipboard's text size, for plat::ReadClipboardText.
#pragma once

#include <cstddef>

namespace plat::detail {

// The bytes of text the X11 clipboard's owner offers (for a large text handed over in
// increments, the owner's own lower bound); 0 when there is no X display, no owner or no text.
// Waits at most a second for the owner's answer.
size_t X11ClipboardTextSize();

}  // namespace plat::detail
