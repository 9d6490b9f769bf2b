#include "platform/services/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

namespace plat {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

const char* KindName(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string Bytes(std::uintmax_t n) {
  return std::to_string(n) + " bytes";
}

}  // namespace

// Reading ---------------------------------------------------------------------------------------

FileRead ReadFileBounded(const std::string& path, std::uintmax_t maxBytes) {
  FileRead out;
  // Without blocking: a FIFO would otherwise wait for a writer that never comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    out.status = errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable;
    out.reason = "cannot open " + Quoted(path) + ": " + std::strerror(errno);
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.reason = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
    ::close(fd);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.status = FileReadStatus::NotRegular;
    out.reason = Quoted(path) + " is " + KindName(st.st_mode) + ", not a file; not read";
    ::close(fd);
    return out;
  }
  out.size = static_cast<std::uintmax_t>(st.st_size);
  if (out.size > maxBytes) {
    out.status = FileReadStatus::TooLarge;
    out.reason = Quoted(path) + " holds " + Bytes(out.size) + ", more than the " + Bytes(maxBytes) +
                 " it may; not read";
    ::close(fd);
    return out;
  }
  out.bytes.reserve(static_cast<size_t>(out.size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.reason = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
      out.bytes.clear();
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    if (out.bytes.size() + static_cast<size_t>(n) > maxBytes) {
      // It grew while being read.
      out.status = FileReadStatus::TooLarge;
      out.size = out.bytes.size() + static_cast<size_t>(n);
      out.reason = Quoted(path) + " grew past the " + Bytes(maxBytes) + " it may; not read";
      out.bytes.clear();
      out.bytes.shrink_to_fit();
      ::close(fd);
      return out;
    }
    out.bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  out.size = out.bytes.size();
  out.status = FileReadStatus::Ok;
  return out;
}

// Checking --------------------------------------------------------------------------------------

FileKind CheckRegularFile(const std::string& path, std::string* what,
                          std::optional<std::uintmax_t> maxBytes) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileKind::Missing;
    if (what) *what = std::string("not to be looked at (") + std::strerror(errno) + ")";
    return FileKind::Other;
  }
  if (S_ISREG(st.st_mode)) {
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (!maxBytes || size <= *maxBytes) return FileKind::Regular;
    if (what)
      *what = "a file of " + Bytes(size) + ", more than the " + Bytes(*maxBytes) + " it may hold";
    return FileKind::Other;
  }
  if (what) *what = KindName(st.st_mode);
  return FileKind::Other;
}

// Private modes ---------------------------------------------------------------------------------

bool MakePrivateFolder(const std::string& path, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(path, ec))) return true;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // The mode at mkdir can only lose bits to the umask; the chmod puts it exactly.
  if (::mkdir(path.c_str(), 0700) == 0) {
    ::chmod(path.c_str(), 0700);
    return true;
  }
  if (errno == EEXIST && fs::is_directory(path, ec)) return true;
  if (error) *error = "cannot create the folder " + Quoted(path) + ": " + std::strerror(errno);
  return false;
}

bool MakePrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
  }
  return CheckRegularFile(path) == FileKind::Regular;
}

bool NarrowToOwner(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  if ((st.st_mode & 077) == 0) return false;
  return ::chmod(path.c_str(), st.st_mode & 0700) == 0;
}

std::vector<std::string> NarrowDataFolder(const std::string& folder) {
  std::vector<std::string> narrowed;
  if (NarrowToOwner(folder)) narrowed.push_back(".");
  std::error_code ec;
  // The folder's own entries and those of its folders (the exports): the game keeps nothing
  // deeper.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (NarrowToOwner(entry.path().string())) narrowed.push_back(name);
    if (!entry.is_directory(ec) || entry.is_symlink(ec)) continue;
    for (const auto& inner : fs::directory_iterator(entry.path(), ec))
      if (NarrowToOwner(inner.path().string()))
        narrowed.push_back(name + "/" + inner.path().filename().string());
  }
  return narrowed;
}

// SQLite files ----------------------------------------------------------------------------------

namespace {

// The files SQLite keeps beside a store: its write-ahead log, the log's index, the rollback
// journal.
constexpr const char* kStoreCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

StoreFileCheck PrepareStoreFile(const std::string& path, std::uintmax_t maxBytes) {
  StoreFileCheck out;
  for (const char* suffix : kStoreCompanions) {
    std::string what;
    if (CheckRegularFile(path + suffix, &what) != FileKind::Other) continue;
    std::string error;
    const std::string aside = KeepAside(path + suffix, &error);
    out.notes.push_back(Quoted(path + suffix) + " is " + what + ", not SQLite's file; " +
                        (aside.empty() ? error : "kept it as " + Quoted(aside)));
  }
  std::string what;
  if (CheckRegularFile(path, &what, maxBytes) == FileKind::Other) {
    out.refusal = "it is " + what;
    return out;
  }
  if (CheckRegularFile(path + "-wal", &what, maxBytes) == FileKind::Other) {
    out.refusal = Quoted(path + "-wal") + " is " + what;
    return out;
  }
  MakePrivateFile(path);
  NarrowToOwner(path);
  for (const char* suffix : kStoreCompanions) NarrowToOwner(path + suffix);
  return out;
}

// Setting aside ---------------------------------------------------------------------------------

std::string AsideTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

std::string KeepAside(const std::string& path, std::string* error) {
  std::error_code ec;
  const std::string stamp = AsideTimeStamp();
  std::string aside = path + ".corrupt-" + stamp;
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
    aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    if (error) *error = "cannot move aside " + Quoted(path) + ": " + std::strerror(errno);
    return "";
  }
  return aside;
}

std::string KeepStoreAside(const std::string& path, std::string* error) {
  const std::string aside = KeepAside(path, error);
  if (aside.empty()) return aside;
  // What is left of a journal belongs to the damaged file: the fresh store must not replay it.
  for (const char* suffix : kStoreCompanions)
    if (CheckRegularFile(path + suffix) != FileKind::Missing)
      ::rename((path + suffix).c_str(), (aside + suffix).c_str());
  return aside;
}

// The lock --------------------------------------------------------------------------------------

namespace {

std::mutex gLockMutex;
std::map<std::string, int> gLocks;  // folder → the open lock file, for the process's life

long PidIn(const std::string& path) {
  FileRead read = ReadFileBounded(path, 64);
  if (!read.ok()) return 0;
  char* end = nullptr;
  const long pid = std::strtol(read.bytes.c_str(), &end, 10);
  return pid > 0 ? pid : 0;
}

}  // namespace

FolderLock LockDataFolder(const std::string& folder) {
  std::lock_guard lock(gLockMutex);
  FolderLock out;
  if (gLocks.count(folder)) {
    out.state = FolderLock::State::Held;
    return out;
  }
  std::string error;
  if (!MakePrivateFolder(folder, &error)) {
    out.reason = error;
    return out;
  }
  const std::string path = folder + "/" + kLockFileName;
  // Close-on-exec: a page opener started later must not carry the lock past this process.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    out.reason = "cannot open " + Quoted(path) + ": " + std::strerror(errno);
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.reason = Quoted(path) + " is not a file";
    ::close(fd);
    return out;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      out.state = FolderLock::State::InUse;
      out.holderPid = PidIn(path);
      return out;
    }
    out.reason = "cannot lock " + Quoted(path) + ": " + std::strerror(why);
    return out;
  }
  ::fchmod(fd, 0600);
  // The holder's number, for the message of a second copy; the lock itself is the flock.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  gLocks[folder] = fd;
  out.state = FolderLock::State::Held;
  return out;
}

void ReleaseDataFolderLocks() {
  std::lock_guard lock(gLockMutex);
  for (auto& [folder, fd] : gLocks) ::close(fd);
  gLocks.clear();
}

}  // namespace plat
