// Debuger: the developer's own log lines, written only while EnableLog is on, optionally
// wrapped in a colour tag ("<color=red>...</color>") the debug console draws in that colour.
//
//   Debuger::EnableLog = true;
//   Debuger::LogForRed("search took 3 s");   // "<color=red>search took 3 s</color>"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {
class GameObject;
}

class Debuger {
 public:
  static inline bool EnableLog = false;

  // Writing (the object a line is about is not shown by our log)
  static void Log(std::string_view message, const plat::GameObject* context = nullptr);
  static void LogError(std::string_view message, const plat::GameObject* context = nullptr);
  static void LogWarning(std::string_view message, const plat::GameObject* context = nullptr);
  // "{0}", "{1}" ... in `format` become the arguments of that index.
  static void LogFormat(std::string_view format, const std::vector<std::string>& args);

  // Coloured lines. A colour without a tag (white) logs the message as it is.
  static void LogForRed(std::string_view message);
  static void LogForGreen(std::string_view message);
  static void LogForYellow(std::string_view message);
  static void LogForBule(std::string_view message);

  // "<color=NAME>@</color>" for red, green and yellow, "" for any other colour.
  static std::string GetColor(float r, float g, float b, float a);
};
