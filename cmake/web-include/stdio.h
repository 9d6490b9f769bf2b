// The web build's <stdio.h>: renameat2 with RENAME_NOREPLACE, which the web C library lacks.
// The page's file system belongs to this program alone (no other process can make a file in
// between), so "no file there, then rename" is the same promise.
#pragma once

#include_next <stdio.h>

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
static inline int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                            unsigned int flags) {
  if (flags & ~(unsigned int)RENAME_NOREPLACE) {
    errno = EINVAL;
    return -1;
  }
  if ((flags & RENAME_NOREPLACE) && faccessat(newdirfd, newpath, F_OK, 0) == 0) {
    errno = EEXIST;
    return -1;
  }
  return renameat(olddirfd, oldpath, newdirfd, newpath);
}
#endif
