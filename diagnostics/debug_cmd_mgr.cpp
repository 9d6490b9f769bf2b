/*
 * Turns a typed line into a call: the line is split into words, the first picks a callback from
 * the table and the rest become its arguments. Names are stored in lower case and looked up the
 * same way, which is what makes "DEPTH" find "depth". The constructor adds the one built-in
 * command.
 */
#include "diagnostics/debug_cmd_mgr.h"

#include <utility>

#include "diagnostics/debug_console.h"

namespace {

// ASCII letters only: Chinese words pass through as they are.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

DebugCmdMgr::DebugCmdMgr(DebugConsole& console) : console_(console) {
  RegisterCommandCallback("help", [this](const std::vector<std::string>&) {
    console_.Log("showCollid: 显示碰撞", console_._defaultTextColor);
  });
}

void DebugCmdMgr::RegisterCommandCallback(std::string_view command, DebugCommand callback) {
  // Registering a name again, in whatever ASCII case, replaces the earlier callback.
  _cmdTable[Lower(command)] = std::move(callback);
}

std::vector<std::string> DebugCmdMgr::SplitWords(std::string_view input) {
  std::vector<std::string> words;
  size_t from = 0;
  for (;;) {
    const size_t space = input.find(' ', from);
    // With no further space the count is npos minus `from`, which substr cuts to what is left. An
    // empty input thus gives one empty word, so EvalInputString can rely on words.front().
    words.emplace_back(input.substr(from, space - from));
    if (space == std::string_view::npos) return words;
    from = space + 1;
  }
}

void DebugCmdMgr::EvalInputString(std::string_view input) {
  std::vector<std::string> words = SplitWords(input);
  const std::string command = Lower(words.front());
  std::vector<std::string> args;
  for (size_t i = 1; i < words.size(); ++i) args.push_back(Lower(words[i]));
  auto it = _cmdTable.find(command);
  if (it == _cmdTable.end()) {
    console_.Log("***Unknown Command***", DebugConsole::MessageType::Asserts);
    return;
  }
  console_.Log(input, DebugConsole::MessageType::Command);
  DebugCommand callback = it->second;  // a command may register others
  callback(args);
}
