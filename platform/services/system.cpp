#include "platform/services/system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <utility>

#include "platform/base/log.h"
#include "platform/services/files.h"
#include "platform/services/system_native.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

std::mutex gMutex;  // guards every piece of state of this file below
std::string gAssetOverride;
std::string gDataOverride;
std::string gWritableOverride;
std::map<std::string, std::string> gDeviceIds;  // data folder → its id, once read

bool gRecordUrls = false;
std::vector<std::string> gRecordedUrls;
std::string gUrlOpener = "xdg-open";

std::atomic<bool> gQuitRequested{false};

const auto gStart = std::chrono::steady_clock::now();

std::string StripTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// The game's folders are the player's alone: made 0700 (a folder found wider is narrowed once at
// start, NarrowDataFolder in files.h).
std::string EnsureFolder(const std::string& path) {
  std::string error;
  if (!MakePrivateFolder(path, &error)) LogError("SYS: " + error);
  return path;
}

std::string DataFolderLocked() {
  if (!gDataOverride.empty()) return EnsureFolder(gDataOverride);
  std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
  // Relative values are invalid for XDG and are ignored.
  std::string base = !xdg.empty() && xdg[0] == '/' ? xdg : HomeFolder() + "/.local/share";
  return EnsureFolder(StripTrailingSlash(base) + "/xiangqi");
}

bool IsUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::string NewUuid() {
  std::random_device rd;
  unsigned char b[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t r = rd();
    std::memcpy(b + i, &r, 4);
  }
  b[6] = (b[6] & 0x0f) | 0x40;  // version 4: random
  b[8] = (b[8] & 0x3f) | 0x80;  // RFC 4122 variant
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[b[i] >> 4];
    out += hex[b[i] & 15];
  }
  return out;
}

// The first line of a small file; "" when it is no file or past a few kilobytes.
std::string ReadFirstLine(const std::string& path) {
  const FileRead read = ReadFileBounded(path, 4096);
  if (!read.ok()) return "";
  return read.bytes.substr(0, read.bytes.find('\n'));
}

// Reads the id file, or makes one. The new file is written under a temporary name and linked
// into place, so two processes starting at once agree on whichever id landed first.
std::string LoadOrMakeDeviceId(const std::string& folder) {
  const std::string path = folder + "/device_id";
  std::string id = ReadFirstLine(path);
  if (IsUuid(id)) return id;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) {
    LogWarning("SYS: the device id file '" + path + "' is damaged; a new id is made");
    fs::remove(path, ec);
  }
  id = NewUuid();
  const std::string tmp = path + ".tmp-" + std::to_string(getpid());
  {
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    const std::string line = id + "\n";
    const bool written = fd >= 0 && ::fchmod(fd, 0600) == 0 &&
                         ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (fd >= 0) ::close(fd);
    if (!written) {
      ::unlink(tmp.c_str());
      LogError("SYS: cannot write the device id to '" + tmp + "'; it lasts for this run only");
      return id;
    }
  }
  if (link(tmp.c_str(), path.c_str()) != 0) {
    std::string theirs = ReadFirstLine(path);
    if (IsUuid(theirs)) id = theirs;
  } else if (int fd = open(path.c_str(), O_RDONLY); fd >= 0) {
    fsync(fd);
    close(fd);
  }
  unlink(tmp.c_str());
  return id;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

// Folders ---------------------------------------------------------------------------------------

std::string AssetFolder() {
  std::lock_guard lock(gMutex);
  if (!gAssetOverride.empty()) return gAssetOverride;
  std::string env = EnvOrEmpty("XIANGQI_ASSET_DIR");
  if (!env.empty()) return StripTrailingSlash(env);
  return StripTrailingSlash(XQ_DEFAULT_ASSET_DIR);
}

void SetAssetFolder(std::string path) {
  std::lock_guard lock(gMutex);
  gAssetOverride = path.empty() ? path : StripTrailingSlash(std::move(path));
}

std::string DataFolder() {
  std::lock_guard lock(gMutex);
  return DataFolderLocked();
}

void SetDataFolder(std::string path) {
  std::lock_guard lock(gMutex);
  gDataOverride = path.empty() ? path : StripTrailingSlash(std::move(path));
}

std::string WritableFolder() {
  std::lock_guard lock(gMutex);
  if (!gWritableOverride.empty()) return EnsureFolder(gWritableOverride);
  return DataFolderLocked();
}

void SetWritableFolder(std::string path) {
  std::lock_guard lock(gMutex);
  gWritableOverride = path.empty() ? path : StripTrailingSlash(std::move(path));
}

// Device ----------------------------------------------------------------------------------------

std::string DeviceUniqueIdentifier() {
  std::lock_guard lock(gMutex);
  std::string folder = DataFolderLocked();
  auto it = gDeviceIds.find(folder);
  if (it != gDeviceIds.end()) return it->second;
  std::string id = LoadOrMakeDeviceId(folder);
  gDeviceIds[folder] = id;
  return id;
}

std::string SystemLanguageFromLocale(std::string_view locale) {
  // "ll_CC.charset@modifier", also "ll-CC" and "ll_Script_CC".
  std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= base.size()) {
    size_t end = base.find_first_of("_-", start);
    if (end == std::string_view::npos) end = base.size();
    parts.push_back(std::string(base.substr(start, end - start)));
    start = end + 1;
  }
  const std::string lang = Lower(parts[0]);
  if (lang == "zh") {
    for (size_t i = 1; i < parts.size(); ++i) {
      std::string p = Upper(parts[i]);
      if (p == "CN" || p == "SG" || p == "HANS") return "ChineseSimplified";
      if (p == "TW" || p == "HK" || p == "MO" || p == "HANT") return "ChineseTraditional";
    }
    return "Chinese";
  }
  static const std::map<std::string, const char*> kNames = {
      {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
      {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
      {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
      {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
      {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
      {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
      {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
      {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
      {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
      {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
      {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
      {"ru", "Russian"},       {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
      {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
      {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
      {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
      {"hi", "Hindi"},
  };
  auto it = kNames.find(lang);
  return it != kNames.end() ? it->second : "Unknown";
}

std::string SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = EnvOrEmpty(name);
    if (!v.empty()) return SystemLanguageFromLocale(v);
  }
  return "Unknown";
}

// Web pages -------------------------------------------------------------------------------------

// A file address opens only for a page the game ships: below the asset folder, no "..", no "%".
static bool IsShippedPage(std::string_view url) {
  const std::string folder = "file://" + AssetFolder() + "/";
  return url.rfind(folder, 0) == 0 && url.find("..") == std::string_view::npos &&
         url.find('%') == std::string_view::npos;
}

bool OpenURL(std::string_view url) {
  const std::string lower = Lower(url.substr(0, 8));
  bool web =
      lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || IsShippedPage(url);
  bool clean = std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
  if (!web || !clean) {
    LogWarning("SYS: refused to open '" + std::string(url) +
               "': only http and https addresses without blanks open");
    return false;
  }
  std::lock_guard lock(gMutex);
  if (gRecordUrls) {
    gRecordedUrls.emplace_back(url);
    return true;
  }
  return native::OpenUrl(gUrlOpener, std::string(url));
}

namespace {
std::string gClipboard;  // the clipboard without the system's (headless runs, tests)
}  // namespace

void SetClipboardText(std::string text) {
  if (native::ClipboardAvailable()) {
    if (native::SetClipboard(text)) return;
    LogWarning("SYS: the desktop's clipboard refused the text; it is kept in the game");
  }
  std::lock_guard lock(gMutex);
  gClipboard = std::move(text);
}

std::string GetClipboardText() {
  if (native::ClipboardAvailable()) return native::GetClipboard();
  std::lock_guard lock(gMutex);
  return gClipboard;
}

ClipboardText ReadClipboardText(size_t maxBytes) {
  ClipboardText out;
  std::string text = GetClipboardText();
  out.size = text.size();
  if (text.empty()) {
    // The desktop's clipboard may hold more than it hands over in one piece (an X11 owner
    // sends a large text in increments, which SDL does not take): ask the window system.
    if (native::ClipboardAvailable()) out.size = native::ClipboardSizeWhenEmpty();
    out.status = out.size > 0 ? ClipboardStatus::TooLong : ClipboardStatus::Empty;
    return out;
  }
  if (text.size() > maxBytes) {
    out.status = ClipboardStatus::TooLong;
    return out;
  }
  out.status = ClipboardStatus::Text;
  out.text = std::move(text);
  return out;
}

void SetOpenUrlRecording(bool recording) {
  std::lock_guard lock(gMutex);
  gRecordUrls = recording;
}

std::vector<std::string> RecordedUrls() {
  std::lock_guard lock(gMutex);
  return gRecordedUrls;
}

void ClearRecordedUrls() {
  std::lock_guard lock(gMutex);
  gRecordedUrls.clear();
}

void SetUrlOpener(std::string program) {
  std::lock_guard lock(gMutex);
  gUrlOpener = program.empty() ? "xdg-open" : std::move(program);
}

void WaitForUrlOpeners() {
  std::lock_guard lock(gMutex);
  native::WaitForOpeners();
}

// Quitting --------------------------------------------------------------------------------------

namespace {
const void* gQuitGuardOwner = nullptr;
QuitGuard gQuitGuard;
}  // namespace

void SetQuitGuard(const void* owner, QuitGuard guard) {
  gQuitGuardOwner = owner;
  gQuitGuard = std::move(guard);
}

void ClearQuitGuard(const void* owner) {
  if (gQuitGuardOwner != owner) return;
  gQuitGuardOwner = nullptr;
  gQuitGuard = nullptr;
}

void RequestQuit(QuitReason reason) {
  if (reason != QuitReason::Program && gQuitGuard) {
    // The guard may clear itself or install another while it runs.
    QuitGuard guard = gQuitGuard;
    if (guard(reason)) return;
  }
  gQuitRequested.store(true);
}
bool IsQuitRequested() {
  return gQuitRequested.load();
}
void ClearQuitRequest() {
  gQuitRequested.store(false);
}

// Ticks -----------------------------------------------------------------------------------------

int64_t TicksMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               gStart)
      .count();
}

// Random ----------------------------------------------------------------------------------------
// xoshiro256** seeded through splitmix64: small, fast, and the same sequence everywhere.

RandomSource::RandomSource() {
  std::random_device rd;
  Seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}

RandomSource::RandomSource(uint64_t seed) {
  Seed(seed);
}

void RandomSource::Seed(uint64_t seed) {
  for (uint64_t& s : s_) s = SplitMix64(seed);
}

uint32_t RandomSource::NextU32() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return static_cast<uint32_t>(result >> 32);
}

int RandomSource::Next() {
  return static_cast<int>(NextU32() >> 1);
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely, whatever the span.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do r = NextU32();
  while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  double v = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * Value();
  float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
  return std::clamp(static_cast<float>(v), lo, hi);
}

float RandomSource::Value() {
  return static_cast<float>(NextU32() / 4294967295.0);
}

namespace {
std::mutex gRandomMutex;
RandomSource& SharedRandom() {
  static RandomSource source;
  return source;
}
}  // namespace

void Random::InitState(uint64_t seed) {
  std::lock_guard lock(gRandomMutex);
  SharedRandom().Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  std::lock_guard lock(gRandomMutex);
  return SharedRandom().Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
  std::lock_guard lock(gRandomMutex);
  return SharedRandom().Range(minInclusive, maxInclusive);
}

float Random::Value() {
  std::lock_guard lock(gRandomMutex);
  return SharedRandom().Value();
}

int Random::Next() {
  std::lock_guard lock(gRandomMutex);
  return SharedRandom().Next();
}

}  // namespace plat
