// The web build's <sys/random.h>: emscripten 3.1.6 declares getrandom but has only getentropy
// (the browser's crypto.getRandomValues), at most 256 bytes a call.
#pragma once

#include_next <sys/random.h>

#include <errno.h>
#include <unistd.h>

static inline ssize_t xq_web_getrandom(void* buffer, size_t length, unsigned flags) {
  (void)flags;
  unsigned char* out = (unsigned char*)buffer;
  size_t done = 0;
  while (done < length) {
    size_t part = length - done < 256 ? length - done : 256;
    if (getentropy(out + done, part) != 0) return done > 0 ? (ssize_t)done : -1;
    done += part;
  }
  return (ssize_t)done;
}
#define getrandom xq_web_getrandom
