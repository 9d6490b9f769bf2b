// What the browser tests and benchmarks may read of the running game from the page
// (tests/web/): where an object is on the screen, a stored preference, the object tree, the
// games kept in the games table and the last log lines. Reading only: everything the tests do
// to the game goes through the page's real touch and mouse input.
//
//   JSON.parse(UTF8ToString(p = Module._xq_probe(stringToNewUTF8("rect AccountBtn")))); _free(p)
//
//   rect NAME   {"found":true,"x":..,"y":..,"w":..,"h":..} of the first active object so named
//               (or at that path, A/B/C), in the page's CSS pixels (the game's screen)
//   pref KEY    {"value":"120"} or {"value":null}
//   games       {"count":N} rows in the games table
//   dump [NAME] {"text":"..."} the object tree (the scripted driver's dump)
//   log         {"lines":[...]} the last 200 log lines
//   http GET|POST URL [MAX-BODY] [nofollow]
//               starts a request through the game's HTTP client (a POST sends the form a=1,
//               b="x y"): {"id":N}; the web HTTP tests use it, as the game's own requests reach
//               no test server
//   http-result N  {"done":false} or {"done":true,"result":..,"error":..,"status":..,
//               "body":..,"date":..,"errorText":..}
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "data/game_archive.h"
#include "platform/base/log.h"
#include "platform/driver/script_driver.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/services/http.h"
#include "platform/services/prefs.h"

namespace {

// Lines come from any thread (the engine's worker logs too).
std::mutex gLinesMutex;
std::deque<std::string>& RecentLines() {
  static std::deque<std::string> lines;
  return lines;
}

void StartKeepingLines() {
  static bool started = false;
  if (started) return;
  started = true;
  plat::AddLogListener([](const plat::LogLine& line) {
    std::lock_guard lock(gLinesMutex);
    RecentLines().push_back(line.text);
    if (RecentLines().size() > 200) RecentLines().pop_front();
  });
}

// The first active object named like the path's first part, then down its children by name.
plat::GameObject* FindActive(const std::string& path) {
  plat::World* world = plat::World::Current();
  if (!world) return nullptr;
  size_t slash = path.find('/');
  auto found = world->FindAllByName(path.substr(0, slash), false);
  for (plat::GameObject* go : found) {
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    while (go && !rest.empty()) {
      const size_t next = rest.find('/');
      const std::string part = rest.substr(0, next);
      plat::GameObject* child = nullptr;
      for (int i = 0; i < go->childCount() && !child; ++i) {
        if (go->child(i)->name == part && go->child(i)->activeInHierarchy()) child = go->child(i);
      }
      go = child;
      rest = next == std::string::npos ? "" : rest.substr(next + 1);
    }
    if (go) return go;
  }
  return nullptr;
}

std::map<int, plat::HttpRequest>& Requests() {
  static std::map<int, plat::HttpRequest> requests;
  return requests;
}

nlohmann::json StartRequest(const std::string& arg) {
  std::istringstream words(arg);
  std::string method, url, max, follow;
  words >> method >> url >> max >> follow;
  plat::HttpOptions options;
  options.timeoutSeconds = 10;
  if (!max.empty() && max != "-") options.maxBodyBytes = std::stoul(max);
  options.followRedirects = follow != "nofollow";
  plat::HttpClient& client = plat::HttpClient::Shared();
  const int id = static_cast<int>(Requests().size()) + 1;
  Requests()[id] = method == "POST"
                       ? client.PostForm(url, {{"a", "1"}, {"b", "x y"}}, std::move(options))
                       : client.Get(url, std::move(options));
  return {{"id", id}};
}

nlohmann::json RequestResult(const std::string& arg) {
  auto it = Requests().find(std::atoi(arg.c_str()));
  if (it == Requests().end() || !it->second.IsDone()) return {{"done", false}};
  const plat::HttpResponse& r = it->second.Response();
  static const char* const kResults[] = {"InProgress", "Success", "ConnectionError",
                                         "ProtocolError"};
  static const char* const kErrors[] = {"None",   "Timeout", "Connect",  "Resolve",  "Aborted",
                                        "BadUrl", "Tls",     "TooLarge", "Redirect", "Other"};
  return {{"done", true},
          {"result", kResults[static_cast<int>(r.result)]},
          {"error", kErrors[static_cast<int>(r.error)]},
          {"status", r.status},
          {"body", r.body},
          {"date", r.Header("Date").value_or("")},
          {"errorText", r.errorText}};
}

nlohmann::json Answer(const std::string& command) {
  const size_t blank = command.find(' ');
  const std::string verb = command.substr(0, blank);
  const std::string arg = blank == std::string::npos ? "" : command.substr(blank + 1);
  if (verb == "rect") {
    plat::GameObject* go = FindActive(arg);
    if (!go) return {{"found", false}};
    const plat::Rect r = go->transform()->ScreenRect();
    return {{"found", true}, {"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
  }
  if (verb == "pref") {
    auto value = plat::PlayerPrefs::Store().ValueText(arg);
    return {{"value", value ? nlohmann::json(*value) : nlohmann::json(nullptr)}};
  }
  if (verb == "games") {
    return {{"count", data::GameArchive::OfDataFolder().Newest(1000).size()}};
  }
  if (verb == "dump") {
    plat::GameObject* root = nullptr;
    if (!arg.empty() && plat::World::Current()) {
      auto found = plat::World::Current()->FindAllByName(arg, true);
      if (!found.empty()) root = found.front();
    }
    return {{"text", plat::ScriptDriver::DumpTree(root)}};
  }
  if (verb == "log") {
    std::lock_guard lock(gLinesMutex);
    return {{"lines", RecentLines()}};
  }
  if (verb == "http") return StartRequest(arg);
  if (verb == "http-result") return RequestResult(arg);
  return {{"error", "unknown probe '" + verb + "'"}};
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void xq_probe_start() {
  StartKeepingLines();
}

EMSCRIPTEN_KEEPALIVE char* xq_probe(const char* command) {
  const std::string text = Answer(command ? command : "").dump();
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}
}
