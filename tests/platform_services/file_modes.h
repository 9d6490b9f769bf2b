// What the file-mode tests share: a file's permission bits as stored, and a umask held for a
// test or a block and put back after it (header only).
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace file_modes {

// The permission bits of `path` itself (a link is not followed); 0 if there is nothing there.
inline mode_t ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// The umask of one test or block, put back when it ends however it ends.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

}  // namespace file_modes
