// The engine in the browser, driven by the same protocol lines the native program reads
// (app/xiangqi-engine/uci.h), so the web bench (bench/web/bench.mjs) times both on the same
// positions: Module._xq_bench("position startpos\ngo perft 5") answers
// {"ms": wall milliseconds, "output": what the session printed}. Searches and perft run on the
// session's worker thread, as the game's search does.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/xiangqi-engine/uci.h"

extern "C" EMSCRIPTEN_KEEPALIVE char* xq_bench(const char* commands) {
  std::ostringstream out;
  const double started = emscripten_get_now();
  {
    xq::uci::Session session(out);
    std::istringstream lines(commands ? commands : "");
    std::string line;
    while (std::getline(lines, line)) {
      if (!session.Handle(line)) break;
      session.Finish();  // one job at a time, as a player's game asks
    }
  }
  const double ms = emscripten_get_now() - started;
  const std::string text = nlohmann::json{{"ms", ms}, {"output", out.str()}}.dump();
  char* p = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(p, text.c_str(), text.size() + 1);
  return p;
}

int main() {
  return 0;
}
