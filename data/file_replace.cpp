#include "data/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace data {
namespace {

namespace fs = std::filesystem;

std::string Why(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The rename is durable only once the folder's entry is on disk too.
void SyncFolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = Why("cannot open", path);
    return std::nullopt;
  }
  std::string bytes;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (error) *error = Why("cannot read", path);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::string TemporaryPathFor(const std::string& path) {
  return path + ".tmp";
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string temporary = TemporaryPathFor(path);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = Why("cannot create", temporary);
    return false;
  }
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    if (error) *error = Why("cannot write", temporary);
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    if (error) *error = Why("cannot write", temporary);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    if (error) *error = Why("cannot rename '" + temporary + "' to", path);
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

std::string KeepAside(const std::string& path, std::string* error) {
  std::error_code ec;
  std::string aside = path + ".corrupt-" + TimeStamp();
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
    aside = path + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    if (error) *error = Why("cannot move aside", path);
    return "";
  }
  return aside;
}

}  // namespace data
