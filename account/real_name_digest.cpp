#include "account/real_name_digest.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

#include "platform/base/log.h"
#include "platform/services/crypto.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace account {
namespace {

constexpr size_t kKeyBytes = 32;

struct KeyCache {
  std::string folder;  // the data folder the key belongs to
  plat::Bytes key;
};

KeyCache& Cache() {
  static KeyCache cache;
  return cache;
}

plat::Bytes RandomKey() {
  plat::Bytes key(kKeyBytes);
  size_t filled = 0;
  while (filled < key.size()) {
    const ssize_t n = getrandom(key.data() + filled, key.size() - filled, 0);
    if (n > 0) {
      filled += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  if (filled < key.size()) {
    // No kernel source (a very old system): the library's device, which also reads the kernel.
    std::random_device device;
    for (auto& b : key) b = static_cast<uint8_t>(device());
  }
  return key;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads the key at `path`: the key, or an empty one when there is no usable file. A file that
// others may read is narrowed to the owner first.
plat::Bytes ReadKeyFile(const std::string& path, bool& damaged) {
  damaged = false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    damaged = errno != ENOENT;
    return {};
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) fchmod(fd, 0600);
  std::string text;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || text.size() > 4096) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::optional<plat::Bytes> key = plat::FromHex(text);
  if (!key || key->size() != kKeyBytes) {
    damaged = true;
    return {};
  }
  return *key;
}

// Writes a fresh key file whole or not at all: a private temporary file, flushed, then linked
// under the key's name (which fails if another copy of the game made one meanwhile).
bool WriteKeyFile(const std::string& path, const plat::Bytes& key, bool replace) {
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, plat::ToHex(key) + "\n") && fsync(fd) == 0;
  close(fd);
  bool placed = false;
  if (written) {
    if (replace) {
      placed = rename(temporary.c_str(), path.c_str()) == 0;
    } else {
      placed = link(temporary.c_str(), path.c_str()) == 0;
      // A file system without hard links: a rename, unless a key turned up meanwhile.
      if (!placed && errno != EEXIST && access(path.c_str(), F_OK) != 0)
        placed = rename(temporary.c_str(), path.c_str()) == 0;
    }
  }
  unlink(temporary.c_str());
  return placed;
}

const plat::Bytes& Key() {
  KeyCache& cache = Cache();
  const std::string folder = plat::DataFolder();
  if (!cache.key.empty() && cache.folder == folder) return cache.key;
  cache.folder = folder;
  const std::string path = RealNameDigest::KeyPath();
  bool damaged = false;
  cache.key = ReadKeyFile(path, damaged);
  if (!cache.key.empty()) return cache.key;

  plat::Bytes fresh = RandomKey();
  if (damaged) plat::LogWarning("RealName: the key file could not be read; a new key is made");
  if (WriteKeyFile(path, fresh, damaged)) {
    cache.key = std::move(fresh);
    return cache.key;
  }
  // Someone else may have made it first: theirs is the installation's key.
  cache.key = ReadKeyFile(path, damaged);
  if (cache.key.empty()) {
    plat::LogWarning(
        "RealName: the key file cannot be written; verification attempts are counted for this "
        "run only");
    cache.key = std::move(fresh);
  }
  return cache.key;
}

// About 0.15 s and 64 MiB a digest on a current desktop core, measured: a player waits for two
// once per submit, and a search of the identity numbers that fit a known birth date costs days.
constexpr plat::ScryptCost kCost{.N = 1 << 16, .r = 8, .p = 1};

struct Remembered {
  plat::Bytes salt;
  std::string message, digest;
};

std::string Digest(std::string_view field, std::string_view text) {
  // The field's label keeps a name and a number that happen to be the same text apart.
  std::string message(field);
  message += '\0';
  message += text;
  // A submit asks for the same digests more than once; the last of each field is kept for the
  // run (in memory only, where the entered text is anyway).
  static Remembered last[2];
  Remembered& slot = last[field == "name" ? 0 : 1];
  const plat::Bytes& salt = Key();
  if (slot.salt == salt && slot.message == message && !slot.digest.empty()) return slot.digest;
  std::optional<plat::Bytes> derived = plat::Scrypt(plat::AsBytes(message), salt, kCost, 32);
  // The library refuses only impossible parameters or a failed allocation of its work area;
  // the keyed digest then still keeps the text out of the store.
  std::string digest =
      derived ? plat::ToHex(*derived) : plat::HmacSha256Hex(salt, plat::AsBytes(message));
  if (!derived) plat::LogWarning("RealName: the slow digest failed; a keyed digest is kept");
  slot = {salt, std::move(message), digest};
  return digest;
}

}  // namespace

std::string RealNameDigest::OfName(std::string_view name) {
  return Digest("name", name);
}

std::string RealNameDigest::OfNumber(std::string_view number) {
  return Digest("number", number);
}

bool RealNameDigest::IsDigest(std::string_view stored) {
  if (stored.size() != 64) return false;
  for (char c : stored)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

void RealNameDigest::ScrubStoredPairs() {
  bool changed = false;
  for (const StoredPair& pair : {kFirstNationalPair, kSecondNationalPair, kMakerAnsweredPair}) {
    const std::string name = plat::PlayerPrefs::GetString(pair.nameKey);
    const std::string number = plat::PlayerPrefs::GetString(pair.numberKey);
    if (!name.empty() && !IsDigest(name)) {
      plat::PlayerPrefs::SetString(pair.nameKey, OfName(name));
      changed = true;
    }
    if (!number.empty() && !IsDigest(number)) {
      plat::PlayerPrefs::SetString(pair.numberKey, OfNumber(number));
      changed = true;
    }
  }
  if (changed) plat::PlayerPrefs::Save();
}

std::string RealNameDigest::KeyPath() {
  return plat::DataFolder() + "/" + kKeyFileName;
}

void RealNameDigest::ForgetKey() {
  Cache() = KeyCache{};
}

}  // namespace account
