// The console's window: one immediate-mode pass a frame, drawn by the DebugGui over the game.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "diagnostics/debug_console.h"
#include "platform/base/log.h"

namespace {

ImVec4 ToIm(plat::Color c) {
  return {c.r, c.g, c.b, c.a};
}

// A line that ends in a colour tag of Debuger ("...: <color=red>text</color>", the console's
// time in front) is drawn in that colour without the tag.
bool ParseColorTag(std::string_view text, ImVec4& color, std::string& shown) {
  constexpr std::string_view kOpen = "<color=", kClose = "</color>";
  const size_t open = text.find(kOpen);
  if (open == std::string_view::npos || !text.ends_with(kClose)) return false;
  const size_t nameEnd = text.find('>', open);
  if (nameEnd == std::string_view::npos || nameEnd + kClose.size() > text.size()) return false;
  const std::string_view name = text.substr(open + kOpen.size(), nameEnd - open - kOpen.size());
  if (name == "red")
    color = {1, 0, 0, 1};
  else if (name == "green")
    color = {0, 1, 0, 1};
  else if (name == "yellow")
    color = {1, 0.92156863f, 0.015686275f, 1};
  else
    return false;
  shown.assign(text.substr(0, open));
  shown += text.substr(nameEnd + 1, text.size() - nameEnd - 1 - kClose.size());
  return true;
}

// A button on the current row when it still fits, else on the next.
bool RowButton(const char* label, bool first) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float width = ImGui::CalcTextSize(label).x + style.FramePadding.x * 2;
  if (!first) {
    const float right = ImGui::GetItemRectMax().x + style.ItemSpacing.x + width;
    if (right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) ImGui::SameLine();
  }
  return ImGui::Button(label);
}

}  // namespace

int DebugConsole::inputCallback(ImGuiInputTextCallbackData* data) {
  // The history replaced the input while the field was being edited: the field keeps its own
  // copy then, so the new text is put in here.
  auto* self = static_cast<DebugConsole*>(data->UserData);
  if (self->inputReplaced_) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, self->_inputStr.c_str());
    self->inputReplaced_ = false;
  }
  return 0;
}

void DebugConsole::OnGUI() {
  if (!_isOpen) {
    if (passesAfterClose_ > 0) --passesAfterClose_;
    wasOpen_ = false;
    return;
  }
  passesAfterClose_ = 2;
  // A pass is drawn only when something changed; a blinking caret would ask for one twice a
  // second for nothing.
  ImGui::GetIO().ConfigInputTextCursorBlink = false;
  const uint64_t revision = revision_.load(std::memory_order_relaxed);
  if (!wasOpen_ || revision != drawnRevision_) {
    // The new lines scroll into view on the pass after the one that lays them out.
    passesWanted_ = std::max(passesWanted_, kSettlePasses);
  }
  if (passesWanted_ > 0) --passesWanted_;
  wasOpen_ = true;
  drawnRevision_ = revision;
  drawnSize_ = {_windowRect.w, _windowRect.h};
  if (_consoleMode == ConsoleMode::WatchVars) drawnWatch_ = WatchText();
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ToIm(mySkin.windowBackground));
  ImGui::SetNextWindowPos({_windowRect.x, _windowRect.y});
  ImGui::SetNextWindowSize({_windowRect.w, _windowRect.h});
  ImGui::SetNextWindowFocus();
  ImGui::Begin("Don't want to have a bug", nullptr,
               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings);
  switch (_consoleMode) {
    case ConsoleMode::Debug:
      drawDebugView();
      break;
    case ConsoleMode::WatchVars:
      drawWatchVarsView();
      break;
    case ConsoleMode::Graphic:
      if (ImGui::Button("Debug", {200, 150})) _consoleMode = ConsoleMode::Debug;
      break;
  }
  if (ImGui::Button("Close", {200, 100})) _isOpen = false;
  ImGui::End();
  ImGui::PopStyleColor();
}

void DebugConsole::drawDebugView() {
  const ImGuiStyle& style = ImGui::GetStyle();
  // Below the messages: the command line (100 high), two rows of buttons and Close (100 high).
  const float below = 100 + 100 + 2 * ImGui::GetFrameHeightWithSpacing() + 3 * style.ItemSpacing.y;
  const float height = std::max(ImGui::GetContentRegionAvail().y - below, 50.0f);
  ImGui::BeginChild("Messages", {0, height}, true, ImGuiWindowFlags_HorizontalScrollbar);
  {
    std::lock_guard lock(messagesMutex_);
    std::string untagged;
    ImGui::PushTextWrapPos(0);
    for (const Message& m : _messageList) {
      ImVec4 color = ToIm(ColorOf(m));
      std::string_view text = m.MessageText;
      if (ParseColorTag(text, color, untagged)) text = untagged;
      ImGui::PushStyleColor(ImGuiCol_Text, color);
      ImGui::TextUnformatted(text.data(), text.data() + text.size());
      ImGui::PopStyleColor();
    }
    ImGui::PopTextWrapPos();
  }
  // New lines scroll into view while the view is at its end.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1) ImGui::SetScrollHereY(1.0f);
  _debugScrollPos = {ImGui::GetScrollX(), ImGui::GetScrollY()};
  ImGui::EndChild();

  // The command line keeps the keyboard unless something else is being pressed or dragged.
  if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(
      std::max(ImGui::GetContentRegionAvail().x - 100 - style.ItemSpacing.x, 50.0f));
  if (ImGui::InputText("##CmdInput", &_inputStr,
                       ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackAlways,
                       &DebugConsole::inputCallback, this)) {
    OnCmdInputReturn();
  }
  if (ImGui::IsKeyReleased(ImGui::GetKeyIndex(ImGuiKey_UpArrow))) OnKeyReleased(plat::Key::Up);
  if (ImGui::IsKeyReleased(ImGui::GetKeyIndex(ImGuiKey_DownArrow))) OnKeyReleased(plat::Key::Down);
  ImGui::SameLine();
  if (ImGui::Button("Enter", {100, 100})) OnEnterButton();
  drawButtonRow();
}

void DebugConsole::drawButtonRow() {
  if (RowButton("Bug", true)) OnBugButton();
  if (RowButton("清理钥匙串", false)) OnClearKeychainButton();
  if (RowButton("释放账号", false)) OnReleaseAccountButton();
  RowButton("加速", false);
  RowButton("Graphic", false);
  if (RowButton("Copy", false)) OnCopyButton();
  if (RowButton("WatchVars", false)) _consoleMode = ConsoleMode::WatchVars;
}

void DebugConsole::drawWatchVarsView() {
  ImGui::TextUnformatted("Watched Vars:");
  const float below = 150 + 100 + 2 * ImGui::GetStyle().ItemSpacing.y;
  const float height = std::max(ImGui::GetContentRegionAvail().y - below, 50.0f);
  ImGui::BeginChild("WatchedVars", {0, height}, true);
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& [name, var] : _watchVarTable) rows.emplace_back(name, var->ValueText());
  std::sort(rows.begin(), rows.end());
  for (const auto& [name, value] : rows) {
    ImGui::TextUnformatted((name + ": ").c_str());
    ImGui::SameLine(
        std::max(ImGui::GetWindowContentRegionMax().x - ImGui::CalcTextSize(value.c_str()).x,
                 ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x + 8));
    ImGui::TextUnformatted(value.c_str());
  }
  _watchVarsScrollPos = {ImGui::GetScrollX(), ImGui::GetScrollY()};
  ImGui::EndChild();
  if (ImGui::Button("Debug", {200, 150})) _consoleMode = ConsoleMode::Debug;
}

void DebugConsole::OnCopyButton() {
  plat::Log("Coyp成功");
  std::string text;
  for (const Message& m : Messages()) {
    text += m.MessageText;
    text += '\n';
  }
  // The desktop's clipboard, through the GUI (SDL's clipboard with a window; the GUI's own
  // headless). Without a GUI there is nowhere to copy to.
  const bool copied = ImGui::GetCurrentContext() != nullptr;
  if (copied) ImGui::SetClipboardText(text.c_str());
  plat::Log(std::string("log_") + (copied ? "True" : "False"));
}
