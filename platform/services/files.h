// The player's files on disk: one bounded reader, private modes, the set-aside of a damaged file
// and the lock that gives one running copy of the game its data folder.
//
//   Index
//     Reading        ReadFileBounded (a regular file, whole, up to a bound), FileRead
//     Checking       CheckRegularFile (what lies under a name, without following a link)
//     Private modes  MakePrivateFolder, MakePrivateFile, NarrowToOwner, NarrowDataFolder
//     SQLite files   PrepareStoreFile
//     Setting aside  KeepAside, KeepStoreAside, AsideTimeStamp
//     The lock       LockDataFolder, FolderLock
//
//   plat::FileRead read = plat::ReadFileBounded(path, 1 << 20);
//   if (!read.ok()) plat::LogError("CSV: " + read.reason);   // names the file, never its bytes
//
// Rules the game relies on:
// - Only regular files are read. A FIFO, a device, a folder or a link to one of them is refused
//   without waiting on it (a FIFO is opened without blocking), and so is a file past its bound,
//   before a byte of it is read (a sparse file of many gigabytes costs nothing). A file that
//   grows while it is read stops at the bound and is refused all the same. `reason` says where
//   and how long, never what the file holds.
// - Everything the game makes in its data folder is the player's alone: the folder 0700, every
//   file 0600, whatever the umask. A folder or file found wider is narrowed at start
//   (NarrowDataFolder), and the caller logs one line naming what was narrowed.
// - A damaged file goes aside as "<path>.corrupt-<yyyyMMdd-HHmmss>" ("-2", "-3"... when that name
//   is taken); a link or a FIFO under the name moves aside itself, never what it points at.
// - One running copy owns a data folder: LockDataFolder holds an flock on "<folder>/xiangqi.lock"
// for
//   the rest of the process (the kernel lets go when the process ends, however it ends, so the
//   file of a dead copy never blocks). A second copy learns it is in use, and by which process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// Reading

enum class FileReadStatus { Ok, Missing, NotRegular, TooLarge, Unreadable };

struct FileRead {
  FileReadStatus status = FileReadStatus::Unreadable;
  std::string bytes;        // the whole file when ok()
  std::uintmax_t size = 0;  // the size the file reported (also when TooLarge)
  std::string reason;       // "'<path>' is a FIFO, not a file" ...; empty when ok()
  bool ok() const { return status == FileReadStatus::Ok; }
};

// The whole file at `path` when it is a regular file (links followed) of at most `maxBytes`.
FileRead ReadFileBounded(const std::string& path, std::uintmax_t maxBytes);

// Checking

enum class FileKind { Missing, Regular, Other };
// What lies under `path` itself (a link is Other, whatever it points at); `what` names it
// ("a symbolic link", "a FIFO", "a folder", ...) when it is Other. With `maxBytes`, a regular
// file larger than that is Other too ("a file of 12 bytes, more than the 11 bytes it may hold").
FileKind CheckRegularFile(const std::string& path, std::string* what = nullptr,
                          std::optional<std::uintmax_t> maxBytes = std::nullopt);

// Private modes

// Creates the folder (and its parents) when missing; the folder itself is made 0700. False,
// with `error` set, when it cannot be made.
bool MakePrivateFolder(const std::string& path, std::string* error = nullptr);
// Creates an empty file 0600 when nothing lies under the name (for SQLite, which makes its
// journals with the mode of the database file). True when a regular file lies there after.
bool MakePrivateFile(const std::string& path);
// Takes group's and others' rights off a regular file (to 0600 or less) or a folder (0700 or
// less); links are left alone. True when it had to narrow it.
bool NarrowToOwner(const std::string& path);
// Narrows the data folder, and every file and folder the game keeps in it (its own names, the
// put-aside copies, the exports folder and its files), to the owner. The names it narrowed,
// relative to `folder` ("." for the folder itself).
std::vector<std::string> NarrowDataFolder(const std::string& folder);

// A SQLite file before SQLite opens it: a companion ("-wal", "-shm", "-journal") that is not a
// regular file cannot be SQLite's and goes aside alone (a note for the log says so); the store
// file itself is refused (`refusal` says why) when it is not a regular file or it or its
// write-ahead log is past `maxBytes`. Otherwise the file is made 0600 when missing (SQLite makes
// its journals with the mode of the database file) and it and its companions are narrowed to
// the owner, silently (NarrowDataFolder at start is what logs it).
struct StoreFileCheck {
  std::string refusal;             // "" when SQLite may open the file
  std::vector<std::string> notes;  // one log line each
};
StoreFileCheck PrepareStoreFile(const std::string& path, std::uintmax_t maxBytes);

// Setting aside

// The new name, or "" (and `error` set) when it could not be moved.
std::string KeepAside(const std::string& path, std::string* error = nullptr);
// A damaged SQLite file put aside as KeepAside does, its companions ("-wal", "-shm",
// "-journal") moved with it under the same new name; the new name, or "" (and `error` set) when
// the file itself could not be moved.
std::string KeepStoreAside(const std::string& path, std::string* error = nullptr);
std::string AsideTimeStamp();  // local time, "yyyyMMdd-HHmmss"

// The lock

struct FolderLock {
  enum class State {
    Held,        // this process owns the folder now
    InUse,       // another running copy owns it
    Unavailable  // no lock could be taken (a read-only folder, no flock): run without one
  };
  State state = State::Unavailable;
  long holderPid = 0;  // for InUse: the process the lock file names (0 when it names none)
  std::string reason;  // for Unavailable: why
};
// Takes the lock of `folder` (made 0700 when missing) for the rest of the process; a second call
// for the same folder answers Held at once.
FolderLock LockDataFolder(const std::string& folder);
// Tests: lets go of every lock this process holds.
void ReleaseDataFolderLocks();
inline constexpr const char* kLockFileName = "xiangqi.lock";

}  // namespace plat
