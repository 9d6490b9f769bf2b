// The web build's <malloc.h>: the heap's figures under the name the desktop's C library gives
// them (mallinfo2), from the web C library's mallinfo.
#pragma once

#include_next <malloc.h>

#include <stddef.h>

struct mallinfo2 {
  size_t arena, ordblks, smblks, hblks, hblkhd, usmblks, fsmblks, uordblks, fordblks, keepcost;
};

static inline struct mallinfo2 mallinfo2(void) {
  struct mallinfo m = mallinfo();
  struct mallinfo2 out = {(size_t)m.arena,   (size_t)m.ordblks,  (size_t)m.smblks,
                          (size_t)m.hblks,   (size_t)m.hblkhd,   (size_t)m.usmblks,
                          (size_t)m.fsmblks, (size_t)m.uordblks, (size_t)m.fordblks,
                          (size_t)m.keepcost};
  return out;
}
