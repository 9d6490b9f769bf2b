// Prints numbers as the game writes them (std::to_chars, shortest form). Built twice by
// scripts/web-test.sh, for this machine and with the web build's own <charconv>, the two outputs
// must be the same text: a setting or a count kept on the web reads as it does on the desktop.
#include <charconv>
#include <cstdio>
#include <initializer_list>

template <class T>
void Print(T value) {
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  std::printf("%.*s\n", static_cast<int>(r.ptr - text), text);
}

int main() {
  for (double v : {100.0, 20.0, 1500.0, -100.0, 0.1, 1e-5, 1e20, 1e21, 123456789012.0, 3.25, 0.0,
                   1.0 / 3, 12345678901234567890.0, 0.00012})
    Print(v);
  for (float v : {100.0f, 0.3f, 1e-5f, 2.5e7f, 1.0f / 3}) Print(v);
}
