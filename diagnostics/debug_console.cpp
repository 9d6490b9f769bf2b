/*
 * Gathers the game's log, direct calls and typed commands into one bounded message list, and tells
 * the window when the GUI has something new to draw. Awake hooks the console to the log and the
 * GUI, and OnDestroy unhooks both. Every line ends in LogMessage, which appends under the lock and
 * raises revision_; WantsDrawing compares that with what the last pass drew. Update handles the
 * opening keys and asks for passes when the size or the watched figures change.
 */
#include "diagnostics/debug_console.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "diagnostics/debuger.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/media/gui.h"
#include "platform/scene/application.h"
#include "platform/scene/event_system.h"
#include "platform/services/system.h"
#include "platform/time/clock.h"

namespace {

// "yy-MM-dd HH:mm:ss: " in local time.
std::string TimePrefix() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The reentrant form fills our own struct: log lines are stamped on the thread that wrote them,
  // and the buffer std::localtime shares would be overwritten between threads.
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%y-%m-%d %H:%M:%S: ", &local);
  return text;
}

// A line with its stack under it; our own log has no stacks, and then no empty line either.
std::string WithStack(std::string_view text, std::string_view stack) {
  std::string out(text);
  if (!stack.empty()) {
    out += '\n';
    out += stack;
  }
  return out;
}

}  // namespace

std::string DebugConsole::LogInfo::ToString() const {
  return "LogContent[" + m_logInfo + "]\n" + "StackTrack[" + m_stackTrack + "]";
}

// Logging

void DebugConsole::Log(std::string_view text) {
  if (DebugConsole* c = Ins())
    c->LogMessage({std::string(text), MessageType::Log, c->_defaultTextColor});
}

void DebugConsole::LogError(std::string_view text) {
  if (DebugConsole* c = Ins())
    c->LogMessage({std::string(text), MessageType::Error, c->_defaultTextColor});
}

void DebugConsole::LogWarning(std::string_view text) {
  if (DebugConsole* c = Ins())
    c->LogMessage({std::string(text), MessageType::Warning, c->_defaultTextColor});
}

void DebugConsole::LogAsserts(std::string_view messageText) {
  LogMessage({std::string(messageText), MessageType::Asserts, _defaultTextColor});
}

void DebugConsole::Log(std::string_view messageText, MessageType messageType) {
  // The prefix goes on before LogMessage cuts the text, so its 19 bytes count against
  // kMaxMessageBytes.
  LogMessage({TimePrefix() + std::string(messageText), messageType, _defaultTextColor});
}

void DebugConsole::Log(std::string_view messageText, plat::Color textColor) {
  LogMessage({std::string(messageText), MessageType::Log, textColor});
}

std::string DebugConsole::Bounded(std::string_view text, size_t maxBytes) {
  // Most lines are short ASCII, kept as they are.
  if (text.size() <= maxBytes &&
      std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; }))
    return std::string(text);
  // Valid UTF-8 first: a stray byte would otherwise show as part of the character after it.
  std::string clean;
  // A hint only: the limit plus a little slack, so that a huge line does not reserve its full
  // size.
  clean.reserve(std::min(text.size(), maxBytes + 8));
  size_t i = 0;
  size_t cutAt = std::string::npos;  // where the text stops fitting, with room for the marker
  const std::string marker = "…";
  for (; i < text.size();) {
    const size_t len = plat::Utf8CharLength(text, i);
    const bool valid = len > 0;
    // A stray byte becomes the three bytes of U+FFFD, so the result can outgrow the input: 2000
    // stray bytes would need 6000. That is why the limit is checked against `clean` as it grows
    // and not against the input's size.
    const std::string_view piece = valid ? text.substr(i, len) : std::string_view("\xEF\xBF\xBD");
    // Only the first such point is kept, and the loop goes on: the rest may still fit without a
    // marker. With a limit of 10, twelve ASCII letters set cutAt to 7, and the loop stops at 10
    // with two letters left over.
    if (clean.size() + piece.size() + marker.size() > maxBytes && cutAt == std::string::npos)
      cutAt = clean.size();
    if (clean.size() + piece.size() > maxBytes) break;
    clean += piece;
    i += valid ? len : 1;
  }
  // Everything fitted, so cutAt is ignored even if it was set.
  if (i >= text.size()) return clean;
  clean.resize(cutAt == std::string::npos ? clean.size() : cutAt);
  clean += marker;
  const std::string whole = " (" + std::to_string(text.size()) + " bytes)";
  // The length when there is room for it.
  if (maxBytes >= whole.size() + marker.size() + 16) {
    // Makes room for the length by cutting again. For 5000 ASCII bytes and a limit of 4096, the
    // text was cut to 4093; " (5000 bytes)" takes 13 and the marker 3, so 4080 bytes are kept and
    // the result is 4096 again. The loop below steps back from the middle of a character.
    size_t keep = std::min(clean.size() - marker.size(), maxBytes - whole.size() - marker.size());
    while (keep > 0 && (static_cast<unsigned char>(clean[keep]) & 0xc0) == 0x80) --keep;
    clean.resize(keep);
    clean += marker + whole;
  }
  return clean;
}

// The text is cut before the lock is taken, so other logging threads do not wait for it, and
// messageBytes_ counts the size after the cut. 256 messages of the full 4096 bytes fill
// kMaxTotalBytes, so long lines meet that bound well before the count of 501. The newest message
// stays in any case.
void DebugConsole::LogMessage(Message message) {
  message.MessageText = Bounded(message.MessageText);
  std::lock_guard lock(messagesMutex_);
  messageBytes_ += message.MessageText.size();
  _messageList.push_back(std::move(message));
  // The count of the console, then the bound on the bytes: the oldest go first.
  while (static_cast<int>(_messageList.size()) > _maxMessageNum + 1 ||
         (messageBytes_ > kMaxTotalBytes && _messageList.size() > 1)) {
    // Subtracted before the pop, while the front message still exists.
    messageBytes_ -= _messageList.front().MessageText.size();
    _messageList.pop_front();
  }
  // Relaxed is enough: the number only says that something changed, and the messages themselves
  // are read under the mutex.
  revision_.fetch_add(1, std::memory_order_relaxed);
}

std::vector<DebugConsole::Message> DebugConsole::Messages() const {
  std::lock_guard lock(messagesMutex_);
  return {_messageList.begin(), _messageList.end()};
}

plat::Color DebugConsole::ColorOf(const Message& message) const {
  switch (message.messageType) {
    // Only this kind uses the colour stored with the message; the others take the console's
    // current colour for their kind, so changing that field recolours old lines too.
    case MessageType::Log:
      return message.TextColor;
    case MessageType::Error:
      return ErrorColor;
    case MessageType::Warning:
      return WarningColor;
    case MessageType::Asserts:
      return AssertsColor;
    case MessageType::Exception:
      return ExceptionColor;
    case MessageType::Command:
      return CommandColor;
  }
  return _defaultTextColor;
}

// Opening

void DebugConsole::OpenWind() {
  // The flag is static, so a request made while no console exists waits for the first Update of
  // the next one.
  openRequested_ = true;
}

bool DebugConsole::IsOpen() {
  return Ins() && Ins()->_isOpen;
}

void DebugConsole::SetIsOpen(bool open) {
  if (DebugConsole* c = Ins()) c->_isOpen = open;
}

bool DebugConsole::WantsDrawing() {
  const DebugConsole* c = Ins();
  if (!c) return false;
  // A closed console draws only the passes OnGUI left over for taking the window away.
  if (!c->_isOpen) return c->passesAfterClose_ > 0;
  return c->passesWanted_ > 0 || !c->wasOpen_ ||
         c->revision_.load(std::memory_order_relaxed) != c->drawnRevision_;
}

void DebugConsole::NoteInput() {
  // The larger of the two, so that input never shortens a wait already under way; OnGUI counts it
  // down by one a pass.
  if (DebugConsole* c = Ins(); c && c->_isOpen)
    c->passesWanted_ = std::max(c->passesWanted_, kSettlePasses);
}

std::string DebugConsole::WatchText() const {
  std::string text;
  // The map's order does not matter here: the text is only compared with the one from the last
  // pass, never shown.
  for (const auto& [name, var] : _watchVarTable) text += name + "=" + var->ValueText() + ";";
  return text;
}

// Watched variables

void DebugConsole::AddWatchVarToTable(const std::string& name, std::shared_ptr<WatchVar> watchVar) {
  _watchVarTable[name] = std::move(watchVar);
}

// Log file

void DebugConsole::WriteLogFile(std::string_view text) {
  std::string line(text);
  line += '\n';
  if (!plat::AppendBounded(plat::DataFolder() + "/CheckError.log", line, kLogFileBytes))
    plat::LogWarning("DIAG: cannot write CheckError.log in the data folder");
}

// Log handling

void DebugConsole::HandleLog(std::string_view logString, std::string_view stackTrace,
                             LogType type) {
  // The Log overload that takes a kind adds the time in front, so each line below is stamped when
  // it is handled.
  const std::string composed = WithStack(logString, stackTrace);
  switch (type) {
    case LogType::Error:
      Log(composed, MessageType::Error);
      if (ShowDebugError) Debuger::Log(composed);
      break;
    case LogType::Assert:
      Log(composed, MessageType::Asserts);
      break;
    case LogType::Warning:
      Log(composed, MessageType::Warning);
      break;
    case LogType::Log:
      // Plain lines go in without their stack.
      Log(logString, MessageType::Log);
      break;
    case LogType::Exception:
      // isStop drops exceptions alone, and lastException_ then keeps the previous one. The
      // listener set in Awake passes only Error, Warning or Log, so lastException_, which has no
      // lock, is not written through it from other threads.
      if (isStop) break;
      Log(composed, MessageType::Exception);
      lastException_ = {std::string(logString), std::string(stackTrace)};
      break;
  }
}

// Lifecycle

void DebugConsole::Awake() {
  _windowRect = {0, 0, static_cast<float>(plat::Screen::width()),
                 static_cast<float>(plat::Screen::height())};
  // Made before the drawer is added, because OnGUI hands typed commands to it without a null
  // check.
  _cmdMgr = std::make_unique<DebugCmdMgr>(*this);
  WatchVarsMgr::Instance().RegisterWith(*this);
  // Every line of the game's log, from whatever thread wrote it.
  logListener_ = plat::AddLogListener([this](const plat::LogLine& line) {
    const LogType type = line.level == plat::LogLevel::Error     ? LogType::Error
                         : line.level == plat::LogLevel::Warning ? LogType::Warning
                                                                 : LogType::Log;
    HandleLog(line.text, "", type);
  });
  drawer_ = plat::DebugGui::AddDrawer(lifeRef(), [this] { OnGUI(); });
}

void DebugConsole::Update() {
  pos_1 = pos_2 = plat::Vec3{};
  // Refreshed first, so that the WatchText comparison further down sees this frame's figures.
  WatchVarsMgr::Instance().Refresh(plat::Time::unscaledDeltaTime());
  // The screen may have been resized since the console woke.
  _windowRect.w = static_cast<float>(plat::Screen::width());
  _windowRect.h = static_cast<float>(plat::Screen::height());
  if (plat::Input::GetKeyDown(plat::Key::Home) || plat::Input::GetKeyDown(plat::Key::Backquote) ||
      openRequested_) {
    _isOpen = true;
    openRequested_ = false;
  }
  // What changes the open console's picture besides its messages and input.
  if (_isOpen && ((_windowRect.w != drawnSize_.x || _windowRect.h != drawnSize_.y) ||
                  (_consoleMode == ConsoleMode::WatchVars && WatchText() != drawnWatch_)))
    passesWanted_ = std::max(passesWanted_, kSettlePasses);
}

void DebugConsole::OnDestroy() {
  // Both callbacks hold `this`, so they must be gone before the console is.
  plat::RemoveLogListener(logListener_);
  plat::DebugGui::RemoveDrawer(drawer_);
}

// The command line

void DebugConsole::OnCmdInputReturn() {
  if (_inputStr.empty()) return;
  _cmdMgr->EvalInputString(_inputStr);
  // Drops the oldest entry once _maxCmdNum is reached: with 10 kept, the eleventh command pushes
  // out the first. Unknown commands are kept too, so a typing slip can be called back and
  // corrected.
  if (static_cast<int>(_cmdList.size()) >= _maxCmdNum) _cmdList.erase(_cmdList.begin());
  _cmdList.push_back(_inputStr);
  // One past the newest entry, so the first Up shows the command just run. After three commands
  // the index is 3, and Up gives 2, 1, 0 and then stays at 0.
  _lastCmdIndex = static_cast<int>(_cmdList.size());
  _inputStr.clear();
  // Tells inputCallback to overwrite the field's own copy; while the field is active it would
  // otherwise keep the old text.
  inputReplaced_ = true;
}

void DebugConsole::OnKeyReleased(plat::Key key) {
  if (_cmdList.empty() || (key != plat::Key::Up && key != plat::Key::Down)) return;
  const int last = static_cast<int>(_cmdList.size()) - 1;
  if (key == plat::Key::Up)
    _lastCmdIndex = std::max(0, _lastCmdIndex - 1);
  else
    _lastCmdIndex = std::min(last, _lastCmdIndex + 1);
  // Up bounds the index only from below, so this also holds an index left beyond the end of the
  // list.
  _lastCmdIndex = std::min(_lastCmdIndex, last);
  _inputStr = _cmdList[static_cast<size_t>(_lastCmdIndex)];
  inputReplaced_ = true;
}

// The buttons

void DebugConsole::OnEnterButton() {
  // Unlike Return, the button adds nothing to the history.
  _cmdMgr->EvalInputString(_inputStr);
  _inputStr.clear();
  inputReplaced_ = true;
}

void DebugConsole::OnBugButton() {
  // What an error looks like in the console: a real out-of-range error, raised and caught
  // (writing into an empty list without a check would be undefined, not an error).
  std::vector<int> empty;
  try {
    empty.at(0) = 1;
  } catch (const std::out_of_range& e) {
    HandleLog(e.what(), "DebugConsole::OnBugButton", LogType::Exception);
  }
}

void DebugConsole::OnClearKeychainButton() {
  plat::Log("清除钥匙串");
  plat::RequestQuit(plat::QuitReason::Program);
}

void DebugConsole::OnReleaseAccountButton() {
  plat::Log("执行释放账号");
  plat::RequestQuit(plat::QuitReason::Program);
}
