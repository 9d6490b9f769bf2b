#include "diagnostics/debuger.h"

#include <algorithm>

#include "platform/base/log.h"

namespace {

bool Near(float r, float g, float b, float a, float R, float G, float B, float A) {
  const float d = (r - R) * (r - R) + (g - G) * (g - G) + (b - B) * (b - B) + (a - A) * (a - A);
  return d < 1e-10f;
}

// The message inside the colour's tag, or as it is when the colour has none.
std::string Tagged(std::string_view message, float r, float g, float b, float a) {
  std::string tag = Debuger::GetColor(r, g, b, a);
  if (tag.empty()) return std::string(message);
  return tag.replace(tag.find('@'), 1, message);
}

}  // namespace

void Debuger::Log(std::string_view message, const plat::GameObject*) {
  if (EnableLog) plat::Log(message);
}

void Debuger::LogError(std::string_view message, const plat::GameObject*) {
  if (EnableLog) plat::LogError(message);
}

void Debuger::LogWarning(std::string_view message, const plat::GameObject*) {
  if (EnableLog) plat::LogWarning(message);
}

void Debuger::LogFormat(std::string_view format, const std::vector<std::string>& args) {
  if (!EnableLog) return;
  std::string out;
  size_t i = 0;
  while (i < format.size()) {
    // "{n}" with n an argument's index; anything else stays as written.
    const size_t close = format[i] == '{' ? format.find('}', i) : std::string_view::npos;
    if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
      const std::string_view digits = format.substr(i + 1, close - i - 1);
      size_t index = 0;
      const bool number = std::all_of(digits.begin(), digits.end(), [&](char c) {
        index = index * 10 + static_cast<size_t>(c - '0');
        return c >= '0' && c <= '9';
      });
      if (number && index < args.size()) {
        out += args[index];
        i = close + 1;
        continue;
      }
    }
    out += format[i++];
  }
  plat::Log(out);
}

void Debuger::LogForRed(std::string_view message) {
  Log(Tagged(message, 1, 0, 0, 1));
}

void Debuger::LogForGreen(std::string_view message) {
  Log(Tagged(message, 0, 1, 0, 1));
}

void Debuger::LogForYellow(std::string_view message) {
  Log(Tagged(message, 1, 0.92156863f, 0.015686275f, 1));
}

void Debuger::LogForBule(std::string_view message) {
  Log(Tagged(message, 1, 1, 1, 1));
}

std::string Debuger::GetColor(float r, float g, float b, float a) {
  const char* name = Near(r, g, b, a, 1, 0, 0, 1)                        ? "red"
                     : Near(r, g, b, a, 0, 1, 0, 1)                      ? "green"
                     : Near(r, g, b, a, 1, 0.92156863f, 0.015686275f, 1) ? "yellow"
                                                                         : nullptr;
  if (!name) return "";
  return std::string("<color=") + name + ">@</color>";
}
