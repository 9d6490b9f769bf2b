#include "platform/driver/script_driver.h"

#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace plat {
namespace {

constexpr double kFrame = 1.0 / 60;

// The command word and the rest of the line, with surrounding blanks trimmed.
std::pair<std::string, std::string> SplitCommand(const std::string& line) {
  // A carriage return counts as a blank everywhere, or a line of blanks and returns would trim
  // to nothing from one end only.
  const char* blanks = " \t\r";
  size_t start = line.find_first_not_of(blanks);
  if (start == std::string::npos) return {};
  size_t end = line.find_last_not_of(blanks);
  std::string body = line.substr(start, end - start + 1);
  size_t space = body.find_first_of(blanks);
  if (space == std::string::npos) return {body, ""};
  return {body.substr(0, space), body.substr(body.find_first_not_of(blanks, space))};
}

// "NAME REST..." → NAME, REST (REST may hold blanks: texts are compared whole).
std::pair<std::string, std::string> SplitFirst(const std::string& args) {
  size_t space = args.find_first_of(" \t");
  if (space == std::string::npos) return {args, ""};
  size_t rest = args.find_first_not_of(" \t", space);
  return {args.substr(0, space), rest == std::string::npos ? "" : args.substr(rest)};
}

bool ParseKey(const std::string& name, Key& key) {
  static const std::pair<const char*, Key> kKeys[] = {
      {"Escape", Key::Escape},       {"Back", Key::Escape},   {"Home", Key::Home},
      {"Return", Key::Return},       {"Enter", Key::Return},  {"Up", Key::Up},
      {"Down", Key::Down},           {"Left", Key::Left},     {"Right", Key::Right},
      {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"Tab", Key::Tab},
      {"Backquote", Key::Backquote},
  };
  for (const auto& [text, k] : kKeys) {
    if (name == text) {
      key = k;
      return true;
    }
  }
  return false;
}

GameObject* FirstActive(const std::string& name) {
  World* world = World::Current();
  if (!world) return nullptr;
  auto found = world->FindAllByName(name, false);
  return found.empty() ? nullptr : found.front();
}

std::string Describe(const GameObject& go) {
  std::ostringstream s;
  s << go.name;
  if (!go.activeSelf()) s << " [inactive]";
  if (const Text* text = go.GetComponent<Text>()) s << " text=\"" << text->text << '"';
  if (const Image* image = go.GetComponent<Image>()) {
    if (!image->sprite.empty()) s << " sprite=" << image->sprite;
  }
  Rect r = go.transform()->ScreenRect();
  char box[96];
  std::snprintf(box, sizeof box, " @(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.w, r.h);
  s << box;
  return s.str();
}

void DumpInto(const GameObject& go, int depth, std::ostringstream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << Describe(go) << '\n';
  for (int i = 0; i < go.childCount(); ++i) DumpInto(*go.child(i), depth + 1, out);
}

}  // namespace

ScriptDriver::ScriptDriver(Application& app, ShotFn shot, std::ostream& out)
    : app_(app), shot_(std::move(shot)), out_(out) {
  listener_ = AddLogListener([this](const LogLine& line) { logLines_.push_back(line.text); });
}

ScriptDriver::~ScriptDriver() {
  RemoveLogListener(listener_);
}

std::string ScriptDriver::DumpTree(const GameObject* root) {
  std::ostringstream out;
  if (root) {
    DumpInto(*root, 0, out);
    return out.str();
  }
  World* world = World::Current();
  if (!world) return "";
  for (Scene* scene : {&world->activeScene(), &world->keptScene()}) {
    for (GameObject* go : scene->GetRootGameObjects()) DumpInto(*go, 0, out);
  }
  return out.str();
}

int ScriptDriver::Run(std::istream& script, const std::string& scriptName) {
  scriptName_ = scriptName;
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    if (!RunLine(line, number)) return 1;
    if (app_.quitRequested() || IsQuitRequested()) break;  // the game quit: the run is over
  }
  return 0;
}

bool ScriptDriver::Fail(const std::string& what) {
  out_ << scriptName_ << ':' << line_ << ": " << what << std::endl;
  return false;
}

bool ScriptDriver::Tap(GameObject* target, const std::string& label, bool oneFrame) {
  if (!target) return Fail("no active object " + label);
  InputEvent e;
  e.position = target->transform()->ScreenRect().Center();
  e.type = InputEvent::Type::PointerDown;
  app_.PushEvent(e);
  if (!oneFrame) app_.Frame(kFrame);
  e.type = InputEvent::Type::PointerUp;
  app_.PushEvent(e);
  app_.Frame(kFrame);
  return true;
}

bool ScriptDriver::RunLine(const std::string& line, int number) {
  line_ = number;
  auto [cmd, args] = SplitCommand(line);
  if (cmd.empty() || cmd[0] == '#') return true;

  if (cmd == "tap") return Tap(FirstActive(args), "'" + args + "'");
  if (cmd == "click") return Tap(FirstActive(args), "'" + args + "'", true);
  if (cmd == "tap-path") {
    GameObject* go = GameObject::Find(args);
    return Tap(go && go->activeInHierarchy() ? go : nullptr, "at path '" + args + "'");
  }
  if (cmd == "key") {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    if (!ParseKey(args, e.key)) return Fail("unknown key '" + args + "'");
    app_.PushEvent(e);
    app_.Frame(kFrame);
    return true;
  }
  if (cmd == "type") {
    InputEvent e;
    e.type = InputEvent::Type::TextInput;
    e.text = args;
    app_.PushEvent(e);
    app_.Frame(kFrame);
    return true;
  }
  if (cmd == "wait") {
    char* end = nullptr;
    double seconds = std::strtod(args.c_str(), &end);
    if (args.empty() || *end != '\0' || !(seconds >= 0) || seconds > 3600) {
      return Fail("wait needs seconds between 0 and 3600, got '" + args + "'");
    }
    app_.RunFor(seconds, kFrame);
    return true;
  }
  if (cmd == "shot") {
    if (args.empty()) return Fail("shot needs a file name");
    if (!shot_ || !shot_(args)) return Fail("could not write screenshot '" + args + "'");
    return true;
  }
  if (cmd == "dump") {
    GameObject* root = nullptr;
    if (!args.empty() && !(root = FirstActive(args)))
      return Fail("no active object '" + args + "'");
    out_ << DumpTree(root) << std::flush;
    return true;
  }
  if (cmd == "pref") {
    out_ << PlayerPrefs::Store().ValueText(args).value_or("<absent>") << std::endl;
    return true;
  }
  if (cmd == "log") {
    for (const std::string& text : logLines_) out_ << text << '\n';
    out_ << std::flush;
    logLines_.clear();
    return true;
  }
  if (cmd == "expect-text") {
    auto [name, expected] = SplitFirst(args);
    GameObject* go = FirstActive(name);
    if (!go) return Fail("no active object '" + name + "'");
    const Text* text = go->GetComponentInChildren<Text>(true);
    if (!text) return Fail("'" + name + "' has no text");
    if (text->text != expected) {
      return Fail("text of '" + name + "' is \"" + text->text + "\", expected \"" + expected +
                  "\"");
    }
    return true;
  }
  if (cmd == "expect-active") {
    auto [name, flag] = SplitFirst(args);
    if (flag != "0" && flag != "1") return Fail("expect-active needs 0 or 1");
    World* world = World::Current();
    auto all = world ? world->FindAllByName(name, true) : std::vector<GameObject*>{};
    bool active = false;
    for (GameObject* go : all) active = active || go->activeInHierarchy();
    if (active != (flag == "1")) {
      return Fail("'" + name + "' is " +
                  (all.empty() ? "missing"
                   : active    ? "active"
                               : "inactive") +
                  ", expected " + (flag == "1" ? "active" : "inactive"));
    }
    return true;
  }
  if (cmd == "expect-pref") {
    auto [key, expected] = SplitFirst(args);
    std::string actual = PlayerPrefs::Store().ValueText(key).value_or("<absent>");
    if (actual != expected) {
      return Fail("pref '" + key + "' is \"" + actual + "\", expected \"" + expected + "\"");
    }
    return true;
  }
  return Fail("unknown command '" + cmd + "'");
}

}  // namespace plat
