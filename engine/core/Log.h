#pragma once
// Process-wide log stream. Any thread may write; subscribers are called on the writing thread,
// under the log's lock, so a subscriber must not write to the log itself.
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

  static std::string CaptureStackTrace(int skipFrames = 0);
  static const char* TypeName(LogType type);

  // Drops every subscriber and restores the default sink (part of a process reset).
  static void Reset();
};

}  // namespace eng
