#include "platform/base/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

namespace plat {
namespace {

// The longest piece of `text` that fits in `maxBytes`, cut between UTF-8 characters; a text
// that ended its line still does.
std::string_view Fit(std::string_view text, std::uintmax_t maxBytes, std::string& storage) {
  if (text.size() <= maxBytes) return text;
  const bool endsLine = !text.empty() && text.back() == '\n';
  size_t n = static_cast<size_t>(maxBytes) - (endsLine ? 1 : 0);
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  storage.assign(text.substr(0, n));
  if (endsLine) storage.push_back('\n');
  return storage;
}

// Opens the log file for writing, the player's alone (0600 whatever the umask; a wider one is
// narrowed). Only a regular file is written: a link is not followed and a FIFO neither waits
// for a reader nor is written into.
std::FILE* OpenPrivate(const std::string& path, int mode) {
  const int fd =
      ::open(path.c_str(),
             O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | mode, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  if ((st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
  std::FILE* file = ::fdopen(fd, mode == O_APPEND ? "ab" : "wb");
  if (!file) ::close(fd);
  return file;
}

// A file kept to a bound by moving it to path + ".1" when the next write would pass it.
class BoundedFile {
 public:
  ~BoundedFile() { Close(); }

  bool Open(const std::string& path, std::uintmax_t maxBytes) {
    Close();
    if (maxBytes == 0) return false;
    file_ = OpenPrivate(path, O_APPEND);
    if (!file_) return false;
    std::fseek(file_, 0, SEEK_END);
    const long at = std::ftell(file_);
    size_ = at > 0 ? static_cast<std::uintmax_t>(at) : 0;
    path_ = path;
    max_ = maxBytes;
    return true;
  }

  void Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_.clear();
  }

  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

  bool Write(std::string_view text) {
    if (!file_) return false;
    std::string cut;
    text = Fit(text, max_, cut);
    if (size_ > 0 && size_ + text.size() > max_ && !rotate()) return false;
    const size_t written = std::fwrite(text.data(), 1, text.size(), file_);
    size_ += written;
    // Each line reaches the disk as it is written: the lines before a crash are the ones wanted.
    std::fflush(file_);
    return written == text.size();
  }

 private:
  bool rotate() {
    std::fclose(file_);
    const std::string older = path_ + ".1";
    // Should the move fail (a folder we may write files in but not rename in), starting afresh
    // still keeps the bound.
    const bool moved = std::rename(path_.c_str(), older.c_str()) == 0;
    file_ = OpenPrivate(path_, moved ? O_APPEND : O_TRUNC);
    size_ = 0;
    return file_ != nullptr;
  }

  std::FILE* file_ = nullptr;
  std::string path_;
  std::uintmax_t max_ = 0;
  std::uintmax_t size_ = 0;
};

struct Registry {
  std::recursive_mutex mutex;  // a listener may log again
  LogSink sink;
  std::map<int, LogSink> listeners;
  int nextId = 1;
  BoundedFile file;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::atomic<int> gTerminalLevel{static_cast<int>(LogLevel::Info)};

const char* prefixOf(LogLevel level) {
  return level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
}

void writeStderr(const LogLine& line) {
  if (static_cast<int>(line.level) < gTerminalLevel.load()) return;
  std::fprintf(stderr, "%s%s\n", prefixOf(line.level), line.text.c_str());
}

void writeFile(BoundedFile& file, const LogLine& line) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  std::string text = stamp;
  text += prefixOf(line.level);
  text += line.text;
  text += '\n';
  file.Write(text);
}

}  // namespace

void LogAt(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  if (r.sink)
    r.sink(line);
  else
    writeStderr(line);
  if (r.file.isOpen()) writeFile(r.file, line);
  for (auto& [id, listener] : r.listeners) listener(line);
}

void Log(std::string_view text) {
  LogAt(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
  LogAt(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
  LogAt(LogLevel::Error, text);
}

void SetLogSink(LogSink sink) {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  r.sink = std::move(sink);
}

int AddLogListener(LogSink listener) {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  int id = r.nextId++;
  r.listeners[id] = std::move(listener);
  return id;
}

void RemoveLogListener(int id) {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  r.listeners.erase(id);
}

void SetTerminalLevel(LogLevel lowest) {
  gTerminalLevel.store(static_cast<int>(lowest));
}

LogLevel TerminalLevel() {
  return static_cast<LogLevel>(gTerminalLevel.load());
}

bool OpenLogFile(const std::string& path, std::uintmax_t maxBytes) {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  if (r.file.Open(path, maxBytes)) return true;
  std::fprintf(stderr, "warning: cannot write the log file '%s'; logging without it\n",
               path.c_str());
  return false;
}

void CloseLogFile() {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  r.file.Close();
}

std::string LogFilePath() {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  return r.file.path();
}

bool AppendBounded(const std::string& path, std::string_view text, std::uintmax_t maxBytes) {
  BoundedFile file;
  return file.Open(path, maxBytes) && file.Write(text);
}

struct ScopedLogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
  LogSink previous;
};

ScopedLogCapture::ScopedLogCapture() : state_(new State) {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  state_->previous = std::move(r.sink);
  State* s = state_;
  r.sink = [s](const LogLine& line) {
    std::lock_guard l(s->mutex);
    s->lines.push_back(line);
  };
}

ScopedLogCapture::~ScopedLogCapture() {
  {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    r.sink = std::move(state_->previous);
  }
  delete state_;
}

std::vector<LogLine> ScopedLogCapture::Lines() const {
  std::lock_guard l(state_->mutex);
  return state_->lines;
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
  std::lock_guard l(state_->mutex);
  for (const auto& line : state_->lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

void ScopedLogCapture::Clear() {
  std::lock_guard l(state_->mutex);
  state_->lines.clear();
}

}  // namespace plat
