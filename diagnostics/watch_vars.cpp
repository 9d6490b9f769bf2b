#include "diagnostics/watch_vars.h"

#include <malloc.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <ctime>

#include "diagnostics/debug_console.h"
#include "platform/time/clock.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

std::string WatchVar::ValueText() const {
  const WatchValue v = GetValue();
  if (const auto* f = std::get_if<float>(&v)) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, *f).ptr;  // the shortest exact form
    return std::string(text, end);
  }
  if (const auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  return std::get<std::string>(v);
}

WatchVarsMgr::WatchVarsMgr()
    : _FPS(std::make_shared<WatchInt>("FPS")),
      _CPU(std::make_shared<WatchInt>("CPU")),
      _TotalMemory(std::make_shared<WatchString>("TotalMemory")),
      _TotalReservedMemory(std::make_shared<WatchString>("TotalReservedMemory")),
      _TotalUnusedReservedMemory(std::make_shared<WatchString>("TotalUnusedReservedMemory")),
      _HeapSize(std::make_shared<WatchString>("HeapSize")),
      _HeapUsed(std::make_shared<WatchString>("HeapUsed")) {}

void WatchVarsMgr::RegisterWith(DebugConsole& console) const {
  for (const auto& var :
       {std::static_pointer_cast<WatchVar>(_FPS), std::static_pointer_cast<WatchVar>(_CPU),
        std::static_pointer_cast<WatchVar>(_TotalMemory),
        std::static_pointer_cast<WatchVar>(_TotalReservedMemory),
        std::static_pointer_cast<WatchVar>(_TotalUnusedReservedMemory),
        std::static_pointer_cast<WatchVar>(_HeapSize),
        std::static_pointer_cast<WatchVar>(_HeapUsed)})
    console.AddWatchVarToTable(var->name(), var);
}

void WatchVarsMgr::Refresh(float elapsed) {
  Refresh(elapsed, plat::Time::frameCount());
}

void WatchVarsMgr::Refresh(float elapsed, int frameCount) {
  const bool due = _Interval == -1  ? true
                   : _Interval == 0 ? frameCount == 0
                                    : frameCount % _Interval == 0;
  if (!due) return;
  // The first measurement starts the average where the frames are, not at zero (which would
  // show ten times the frame rate for the first second or so).
  DeltaTime = measured_ ? DeltaTime + (elapsed - DeltaTime) * 0.1f : elapsed;
  _FPS->value = DeltaTime > 0 ? static_cast<int>(1.0f / DeltaTime) : 0;
  time += elapsed;

  // CPU against the wall clock: the game's clock may be virtual.
  const double cpu = ProcessCpuSeconds();
  const auto now = std::chrono::steady_clock::now();
  if (measured_) {
    const double wall = std::chrono::duration<double>(now - wallAt_).count();
    _CPU->value = wall > 0 ? static_cast<int>((cpu - cpuSeconds_) / wall * 100 + 0.5) : 0;
  }
  cpuSeconds_ = cpu;
  wallAt_ = now;
  measured_ = true;

  const Memory m = ReadMemory();
  _TotalMemory->value = Megabytes(m.total);
  _TotalReservedMemory->value = Megabytes(m.reserved);
  _TotalUnusedReservedMemory->value = Megabytes(m.reserved > m.total ? m.reserved - m.total : 0);
  _HeapSize->value = Megabytes(m.heapSize);
  _HeapUsed->value = Megabytes(m.heapUsed);
}

std::string WatchVarsMgr::Megabytes(std::uint64_t bytes) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(bytes) / _KBSize);
  std::string whole(digits, std::string_view(digits).find('.'));
  const std::string fraction = std::string_view(digits).substr(whole.size()).data();
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out + fraction;
}

WatchVarsMgr::Memory WatchVarsMgr::ReadMemory() {
  Memory m;
  const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    unsigned long long size = 0, resident = 0;
    if (std::fscanf(f, "%llu %llu", &size, &resident) == 2) {
      m.reserved = size * page;
      m.total = resident * page;
    }
    std::fclose(f);
  }
  const struct mallinfo2 heap = mallinfo2();
  m.heapSize = heap.arena + heap.hblkhd;
  m.heapUsed = heap.uordblks + heap.hblkhd;
  return m;
}
