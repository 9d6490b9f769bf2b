// The settings reader. Any text loads or is refused; a refusal writes exactly one log line and
// leaves every setting at its built-in value, and every known setting can be read afterwards
// in every type without ending the program.
#include <string>

#include "data/settings.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

int g_lines = 0;

void ReadEverything(const Settings& s) {
  for (std::string_view name : Settings::KnownNames()) {
    s.GetString(name);
    s.GetBool(name);
    s.GetInt(name);
    s.GetDouble(name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::SetLogSink([](const plat::LogLine&) { g_lines++; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = xq_fuzz::Text(data, size);
  Settings s;
  g_lines = 0;
  const bool loaded = s.LoadText(text, "fuzz.json");
  if (!loaded) {
    XQ_FUZZ_CHECK(g_lines == 1, "a refused file must log one line, not " + std::to_string(g_lines));
    XQ_FUZZ_CHECK(s.LoadedPath().empty(), s.LoadedPath());
    static const Settings defaults;
    for (std::string_view name : Settings::KnownNames()) {
      XQ_FUZZ_CHECK(s.GetString(name) == defaults.GetString(name), name);
      XQ_FUZZ_CHECK(s.GetInt(name) == defaults.GetInt(name), name);
      XQ_FUZZ_CHECK(s.GetBool(name) == defaults.GetBool(name), name);
    }
  }
  ReadEverything(s);
  return 0;
}
