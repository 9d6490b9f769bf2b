// DebugConsole: the developer's console drawn over the game (Dear ImGui, platform/media/gui.h).
//
//   Index
//     Kinds          ConsoleMode, MessageType, LogType, Message, LogInfo
//     Logging        the static Log/LogError/LogWarning, the instance's Log with a time prefix
//     Opening        OpenWind (next frame), IsOpen; Home opens it (the Backquote key too)
//     Log handling   HandleLog: every line of the game's log, wired when the console wakes
//     Log file       WriteLogFile: "/CheckError.log" in the data folder, bounded
//     Commands       the "CmdInput" line: Return evaluates, Up/Down walk the history
//     Buttons        Enter, Bug, 清理钥匙串, 释放账号, 加速, Graphic, Copy, WatchVars, Close
//
// The console keeps the last 500 messages (501 just after an append), each cut to
// kMaxMessageBytes and all of them together to kMaxTotalBytes (the oldest go first), so a storm
// of long lines costs a bounded amount of memory whether or not the console is ever opened. A
// message is cut between UTF-8 characters, and bytes that are not UTF-8 show as U+FFFD. The
// game's log reaches it from any thread (the search worker may log), so the message list has a
// lock; everything else is the main thread's.
//
// Drawing costs only when something changed: open, the console asks for GUI passes after a new
// message, after input (NoteInput: the window's events, which the GUI may take for itself), a
// resize, a watched figure that changed, and for a few passes after each so that the GUI
// settles; otherwise the window sleeps as it does without the console.
//
//   DebugConsole::Log("AI depth 5");                 // silent while no console exists
//   DebugConsole::Ins()->Log("matched", DebugConsole::MessageType::Command);
//   DebugConsole::OpenWind();                        // the table's log button
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "diagnostics/debug_cmd_mgr.h"
#include "diagnostics/watch_vars.h"
#include "platform/base/input_event.h"
#include "platform/base/types.h"
#include "platform/scene/singleton.h"

struct ImGuiInputTextCallbackData;

class DebugConsole : public plat::Singleton_<DebugConsole> {
 public:
  // Kinds
  enum class ConsoleMode { Debug = 0, WatchVars = 1, Graphic = 2 };
  enum class MessageType {
    Log = 0,
    Error = 1,
    Warning = 2,
    Asserts = 3,
    Exception = 4,
    Command = 5
  };
  // The kinds of line the game's log hands to HandleLog.
  enum class LogType { Error, Assert, Warning, Log, Exception };

  struct Message {
    std::string MessageText;
    MessageType messageType = MessageType::Log;
    plat::Color TextColor;
  };

  // An exception's message and where it came from.
  struct LogInfo {
    std::string m_logInfo;
    std::string m_stackTrack;
    std::string ToString() const;  // "LogContent[...]\nStackTrack[...]"
  };

  // Logging. The static calls append in the default colour when a console exists and do
  // nothing otherwise.
  static void Log(std::string_view text);
  static void LogError(std::string_view text);
  static void LogWarning(std::string_view text);
  template <class T>
  requires(!std::is_convertible_v<const T&, std::string_view>) static void Log(const T& value) {
    std::ostringstream s;
    s << value;
    Log(std::string_view(s.str()));
  }
  void LogAsserts(std::string_view messageText);
  // Prefixes the local time, "yy-MM-dd HH:mm:ss: ".
  void Log(std::string_view messageText, MessageType messageType);
  void Log(std::string_view messageText, plat::Color textColor);

  // Opening
  static void OpenWind();  // opens at the next frame
  static bool IsOpen();
  static void SetIsOpen(bool open);

  // Watched variables
  void AddWatchVarToTable(const std::string& name, std::shared_ptr<WatchVar> watchVar);

  // Appends the line to "/CheckError.log" in the data folder, kept to kLogFileBytes (the older
  // part in "/CheckError.log.1").
  static void WriteLogFile(std::string_view text);
  static constexpr std::uintmax_t kLogFileBytes = 1 << 20;

  // The game's log lines.
  void HandleLog(std::string_view logString, std::string_view stackTrace, LogType type);

  // Lifecycle
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Drawing: one pass of the immediate-mode window (a drawer of the DebugGui).
  void OnGUI();

  // The command line, as the keys drive it: Return in "CmdInput" and a released Up or Down.
  void OnCmdInputReturn();
  void OnKeyReleased(plat::Key key);
  // The buttons of the Debug view.
  void OnEnterButton();
  void OnBugButton();
  void OnClearKeychainButton();
  void OnReleaseAccountButton();
  void OnCopyButton();

  // A copy of the messages (the list is shared with other threads).
  std::vector<Message> Messages() const;
  // The colour a message is drawn in.
  plat::Color ColorOf(const Message& message) const;
  DebugCmdMgr& cmdMgr() { return *_cmdMgr; }
  const std::unordered_map<std::string, std::shared_ptr<WatchVar>>& watchVars() const {
    return _watchVarTable;
  }
  const LogInfo& lastException() const { return lastException_; }
  // Whether the debug GUI must draw a frame: the open console's picture changed (see the top
  // of this file), or it has just closed (its picture must go, and the GUI let go of the
  // pointer and keys).
  static bool WantsDrawing();
  // The window had input: the open console draws the passes the GUI needs to answer it.
  static void NoteInput();
  // The bounds of the messages, and the passes a change is given to settle.
  static constexpr size_t kMaxMessageBytes = 4096;
  static constexpr size_t kMaxTotalBytes = 1u << 20;
  static constexpr int kSettlePasses = 3;
  // A text as the console keeps it: valid UTF-8, at most `maxBytes`, cut between characters
  // with "…" and the length of the whole when cut.
  static std::string Bounded(std::string_view text, size_t maxBytes = kMaxMessageBytes);

  // Fields
  bool _isOpen = false;
  bool isCanOpen = false;
  plat::Rect _windowRect;  // the whole screen, set when it wakes
  ConsoleMode _consoleMode = ConsoleMode::Debug;

  plat::Color _defaultTextColor{0, 1, 0, 1};
  plat::Color ErrorColor{1, 0, 0, 1};
  plat::Color WarningColor{1, 0.92156863f, 0.015686275f, 1};
  plat::Color AssertsColor{0, 1, 1, 1};
  plat::Color ExceptionColor{1, 0, 1, 1};
  plat::Color CommandColor{0, 1, 0, 1};

  int _maxMessageNum = 500;

  std::string _inputStr;
  std::vector<std::string> _cmdList;  // the history, oldest first
  int _maxCmdNum = 10;
  int _lastCmdIndex = 0;

  plat::Vec2 _debugScrollPos;
  plat::Vec2 _watchVarsScrollPos;

  bool isStop = false;
  bool ShowDebugError = false;
  bool IsOpenAll = false;
  // The console's look: the window's background.
  struct Skin {
    plat::Color windowBackground{0, 0, 0, 0.85f};
  } mySkin;
  static inline bool IsCheckTable = false;
  static inline bool IsEditMode = false;
  plat::Vec3 pos_1, pos_2;  // zero again every frame

 private:
  void LogMessage(Message message);
  void drawDebugView();
  void drawWatchVarsView();
  void drawButtonRow();

  static int inputCallback(ImGuiInputTextCallbackData* data);

  static inline bool openRequested_ = false;

  mutable std::mutex messagesMutex_;
  std::deque<Message> _messageList;
  size_t messageBytes_ = 0;            // of every text in the list
  std::atomic<uint64_t> revision_{0};  // one more for every message appended
  uint64_t drawnRevision_ = 0;         // the messages the last pass drew
  int passesWanted_ = 0;               // GUI passes still to draw while open
  bool wasOpen_ = false;
  plat::Vec2 drawnSize_;    // the window's size at the last pass
  std::string drawnWatch_;  // the watched figures' texts at the last pass
  std::string WatchText() const;
  std::unique_ptr<DebugCmdMgr> _cmdMgr;
  std::unordered_map<std::string, std::shared_ptr<WatchVar>> _watchVarTable;
  LogInfo lastException_;
  int logListener_ = -1;
  int drawer_ = 0;
  bool inputReplaced_ = false;  // the history changed the input under an active field
  // GUI passes still to draw after the console closed: the first takes the window away, the
  // second lets the GUI see the pointer and keys are no longer over it.
  int passesAfterClose_ = 0;
};
