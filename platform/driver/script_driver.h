// The scripted driver: runs the game on the virtual clock and carries out one command per line,
// for tests and for anyone checking the game by hand.
//
//   tap NAME               press and release at the centre of the first active object NAME
//   tap-path A/B/C         the same for the object at that path from a root
//   click NAME             press and release in one frame, as a quick click in a window comes
//   key NAME               a key press: Escape (back), Home, Return, Up, Down, Left, Right, ...
//   type TEXT              text typed into the focused input field
//   wait SECONDS           moves the clock on in frames of 1/60 s
//   shot FILE.png          a screenshot of the last frame
//   dump [NAME]            the object tree (below NAME): names, active flags, texts, sprites,
//                          screen rectangles
//   pref KEY               the stored value, or <absent>
//   log                    the log lines written since the last `log`
//   expect-text NAME TEXT  the Text on NAME (or its first Text below it) shows TEXT
//   expect-active NAME 0|1 NAME is (1) or is not (0) active in the hierarchy
//   expect-pref KEY VALUE  the stored value of KEY is VALUE ("<absent>" for none)
// Blank lines and lines starting with '#' are skipped. An unknown command, a missing object or a
// failed expectation prints "<script>:<line>: <what failed>" and stops the run with status 1.
// When the game quits (Application::Quit or plat::RequestQuit), the run ends after that line
// with status 0.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace plat {

class Application;
class GameObject;

class ScriptDriver {
 public:
  // `shot` writes a PNG of the last frame; false when it could not.
  using ShotFn = std::function<bool(const std::string& path)>;

  ScriptDriver(Application& app, ShotFn shot, std::ostream& out);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Runs the whole script; 0 when every line passed, 1 at the first failure.
  int Run(std::istream& script, const std::string& scriptName);
  // One command; false (after printing why) when it failed.
  bool RunLine(const std::string& line, int number);

  // The tree below `root` (every root of the scenes when null) as `dump` prints it.
  static std::string DumpTree(const GameObject* root);

 private:
  bool Fail(const std::string& what);
  bool Tap(GameObject* target, const std::string& label, bool oneFrame = false);

  Application& app_;
  ShotFn shot_;
  std::ostream& out_;
  std::string scriptName_ = "script";
  int line_ = 0;
  int listener_ = -1;
  std::vector<std::string> logLines_;
};

}  // namespace plat
