#pragma once
// Process-wide log stream. Any thread may write; subscribers are called on the writing thread,
// under the log's lock, so a subscriber must not write to the log itself.
// A message is one line whatever it holds: control characters in it (a line break or an escape
// sequence inside a file name, a NUL) are written as escapes ("\n", "\x1b", "\x00"), so no text
// from outside can start a line of its own or drive a terminal.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogType { Info, Warning, Error, Exception };

struct LogEntry {
  LogType type = LogType::Info;
  std::string message;
  std::string stackTrace;  // one frame a line, innermost first
};

// Outside text for a log line: besides the control characters, backslashes become escapes ("\\"),
// so the text reads back unambiguously; at most maxChars characters of it are kept (then "...").
std::string EscapeForLog(std::string_view text, std::size_t maxChars = 300);

class Log {
 public:
  using Subscriber = std::function<void(const LogEntry&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(std::string_view message);
  static void Write(LogType type, std::string_view message);

  // Returns an id for Unsubscribe.
  static int Subscribe(Subscriber subscriber);
  static void Unsubscribe(int id);

  // The default sink prints "[error] message" lines to standard error; tests may silence it.
  static void SetDefaultSinkEnabled(bool enabled);
  static bool DefaultSinkEnabled();
  // Info lines are printed only when verbose; warnings and errors always are.
  static void SetVerbose(bool verbose);

  // A message as it is written: control characters and DEL as escapes, the rest as it is.
  static std::string OneLine(std::string_view message);

  static std::string CaptureStackTrace(int skipFrames = 0);
  static const char* TypeName(LogType type);

  // Drops every subscriber and restores the default sink (part of a process reset).
  static void Reset();
};

}  // namespace eng
