#include "platform/base/log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace plat {
namespace {

struct Registry {
  std::recursive_mutex mutex;  // a listener may log again
  LogSink sink;
  std::map<int, LogSink> listeners;
  int nextId = 1;
};

Registry& registry() {
  static Registry r;
  return r;
}

void writeStderr(const LogLine& line) {
  const char* prefix = line.level == LogLevel::Error     ? "error: "
                       : line.level == LogLevel::Warning ? "warning: "
                                                         : "";
  std::fprintf(stderr, "%s%s\n", prefix, line.text.c_str());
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
