// Watched variables: named values the debug console lists in its WatchVars view, and the
// manager of the figures every console shows (frame rate, CPU, this process's memory).
//
//   auto depth = std::make_shared<WatchInt>("AI depth");
//   DebugConsole::Ins()->AddWatchVarToTable("AI depth", depth);
//   depth->value = 5;                       // the console shows "AI depth: 5"
//
// WatchVarsMgr::Instance().Refresh(dt) runs every frame (the console's Update); it measures only
// on every _Interval-th frame, so reading the process's figures costs next to nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/scene/singleton.h"

class DebugConsole;

using WatchValue = std::variant<float, int, bool, std::string>;

class WatchVar {
 public:
  explicit WatchVar(std::string name) : _name(std::move(name)) {}
  virtual ~WatchVar() = default;

  const std::string& name() const { return _name; }
  virtual WatchValue GetValue() const = 0;
  // The value as the console prints it ("12", "0.5", "true", the text itself).
  std::string ValueText() const;

 protected:
  std::string _name = "Default WatchVar";
};

class WatchFloat : public WatchVar {
 public:
  using WatchVar::WatchVar;
  WatchValue GetValue() const override { return value; }
  float value = 0;
};

class WatchInt : public WatchVar {
 public:
  using WatchVar::WatchVar;
  WatchValue GetValue() const override { return value; }
  int value = 0;
};

class WatchBool : public WatchVar {
 public:
  using WatchVar::WatchVar;
  WatchValue GetValue() const override { return value; }
  bool value = false;
};

class WatchString : public WatchVar {
 public:
  using WatchVar::WatchVar;
  WatchValue GetValue() const override { return value; }
  std::string value;
};

class WatchVarsMgr : public plat::Singleton<WatchVarsMgr> {
 public:
  WatchVarsMgr();

  // Adds the seven figures to the console's table.
  void RegisterWith(DebugConsole& console) const;

  // Measuring, given the frame's elapsed seconds: on frames whose number is a multiple of
  // _Interval (every frame at -1, only frame 0 at 0). The first form reads the frame number
  // from the layer's clock.
  void Refresh(float elapsed);
  void Refresh(float elapsed, int frameCount);

  // Bytes as mebibytes with two decimals and thousands separators ("1,234.57").
  static std::string Megabytes(std::uint64_t bytes);

  // This process's memory: resident and reserved (virtual) bytes, and the C heap's size and
  // the part of it in use.
  struct Memory {
    std::uint64_t total = 0, reserved = 0, heapSize = 0, heapUsed = 0;
  };
  static Memory ReadMemory();

  int _Interval = 10;
  std::shared_ptr<WatchInt> _FPS;
  std::shared_ptr<WatchInt> _CPU;  // per cent of one core since the last measurement
  std::shared_ptr<WatchString> _TotalMemory;
  std::shared_ptr<WatchString> _TotalReservedMemory;
  std::shared_ptr<WatchString> _TotalUnusedReservedMemory;
  std::shared_ptr<WatchString> _HeapSize;
  std::shared_ptr<WatchString> _HeapUsed;
  float DeltaTime = 0;  // the smoothed frame time
  double time = 0;      // seconds over the measured frames
  static constexpr double _KBSize = 1048576.0;

 private:
  bool measured_ = false;
  double cpuSeconds_ = 0;
  std::chrono::steady_clock::time_point wallAt_;
};
