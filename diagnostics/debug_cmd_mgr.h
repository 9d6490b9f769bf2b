// The console's commands: a table from the command word to what it does.
//
//   mgr.RegisterCommandCallback("depth", [](const std::vector<std::string>& args) { ... });
//   mgr.EvalInputString("DEPTH 5");   // runs "depth" with {"5"}
//
// The input is split at single spaces, so "a  b" has an empty word between; the command word
// and its arguments are matched in lower case. An unknown word logs "***Unknown Command***";
// a known one logs the whole input as a command, then runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class DebugConsole;

class DebugCmdMgr {
 public:
  using DebugCommand = std::function<void(const std::vector<std::string>& args)>;

  // Registers "help".
  explicit DebugCmdMgr(DebugConsole& console);

  void RegisterCommandCallback(std::string_view command, DebugCommand callback);
  void EvalInputString(std::string_view input);

  // The words of an input, split at every single space.
  static std::vector<std::string> SplitWords(std::string_view input);

 private:
  DebugConsole& console_;
  std::unordered_map<std::string, DebugCommand> _cmdTable;
};
