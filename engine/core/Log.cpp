/*
 * Turns each message into one escaped line and hands it to standard error and to the subscribers.
 * The four level functions go through Write, which builds the entry, may add a stack trace, prints
 * it if the switches allow and then calls the subscribers in the order they joined. All of them
 * share one process-wide state, whose lock is held during those calls, so writers on other threads
 * wait their turn.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define ENG_HAVE_BACKTRACE 1
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct LogState {
  // Recursive because subscribers run with the lock held: one that calls Unsubscribe locks it
  // again on the same thread and would deadlock on a plain mutex.
  std::recursive_mutex mutex;
  std::vector<std::pair<int, Log::Subscriber>> subscribers;
  int nextId = 1;
  std::atomic<bool> defaultSink{true};
  std::atomic<bool> verbose{false};
  // Counted per thread, so a message from another thread during a dispatch waits for the lock
  // instead of being taken for a nested one.
  thread_local static int depth;
};
thread_local int LogState::depth = 0;

LogState& State() {
  static LogState state;
  return state;
}

// "module(mangled+0x12) [0x..]" -> demangled function name when there is one.
[[maybe_unused]] std::string Demangle(const char* symbol) {
  std::string s(symbol);
  auto open = s.find('(');
  auto plus = s.find('+', open == std::string::npos ? 0 : open);
  // For "app(_Z3foov+0x12)" the part between '(' and '+' is "_Z3foov", giving "foo()". With
  // "app(+0x12)" there is no name between them, so the symbol is returned unchanged.
  if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return s;
  std::string mangled = s.substr(open + 1, plus - open - 1);
  int status = 0;
  char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status != 0 || name == nullptr) return s;
  std::string out = name;
  std::free(name);
  return out;
}

// Appends text with control characters and DEL escaped (and backslashes, when asked).
void AppendEscaped(std::string& out, std::string_view text, bool backslashes) {
  // Unsigned matters: where char is signed, UTF-8 bytes from 0x80 up would be negative, pass the c
  // < 0x20 test and be escaped.
  for (unsigned char c : text) {
    switch (c) {
      case '\r':
        out += "\\r";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\\':
        out += backslashes ? "\\\\" : "\\";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      // High digit first: 0x1b gives '1', then 'b'.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

bool NeedsEscape(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7f;
  });
}

}  // namespace

std::string EscapeForLog(std::string_view text, std::size_t maxChars) {
  bool cut = false;
  // The limit counts bytes before escaping, so the result can be longer. With a limit of 4, "abc",
  // a two-byte character and "d" make 6 bytes; byte 4 is a continuation byte, so the cut moves
  // back to 3 and leaves "abc...".
  if (text.size() > maxChars) {
    // Cut on a character's first byte, so no half of a UTF-8 sequence is left behind.
    std::size_t end = maxChars;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    text = text.substr(0, end);
    cut = true;
  }
  std::string out;
  out.reserve(text.size() + 8);
  AppendEscaped(out, text, true);
  if (cut) out += "...";
  return out;
}

std::string Log::OneLine(std::string_view message) {
  if (!NeedsEscape(message)) return std::string(message);
  std::string out;
  out.reserve(message.size() + 16);
  AppendEscaped(out, message, false);
  return out;
}

void Log::Info(std::string_view m) { Write(LogType::Info, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Exception(std::string_view m) { Write(LogType::Exception, m); }

const char* Log::TypeName(LogType type) {
  switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Exception: return "exception";
  }
  return "info";
}

std::string Log::CaptureStackTrace(int skipFrames) {
#ifndef ENG_HAVE_BACKTRACE
  // A browser page has no symbolised stack to give; its console shows one.
  return {};
#else
  void* frames[48];
  int n = backtrace(frames, 48);
  char** symbols = backtrace_symbols(frames, n);
  std::string out;
  if (symbols == nullptr) return out;
  // Entry 0 is this function itself; Write passes 1 to leave itself out too.
  for (int i = 1 + skipFrames; i < n; ++i) {
    out += Demangle(symbols[i]);
    out += '\n';
  }
  // The strings live in the same block as the array, so this one free releases them all.
  std::free(symbols);
  return out;
#endif
}

void Log::Write(LogType type, std::string_view message) {
  LogState& st = State();
  // Escaped here, where every line is written, so that no caller has to remember to.
  LogEntry entry{type, OneLine(message), {}};
  // A subscriber that logs would recurse forever; its lines go to the default sink only.
  if (LogState::depth > 0) {
    std::fprintf(stderr, "[%s] %s\n", TypeName(type), entry.message.c_str());
    return;
  }
  std::lock_guard lock(st.mutex);
  // Only subscribers receive the trace, so its cost is skipped when there are none.
  bool wantTrace = type != LogType::Info && !st.subscribers.empty();
  if (wantTrace) entry.stackTrace = CaptureStackTrace(1);
  if (st.defaultSink && (type != LogType::Info || st.verbose)) {
    std::fprintf(stderr, "[%s] %s\n", TypeName(type), entry.message.c_str());
  }
  ++LogState::depth;
  auto subs = st.subscribers;  // a subscriber may unsubscribe itself
  // Walking the copy means a subscriber removed during this loop still gets the current entry.
  for (auto& [id, fn] : subs) fn(entry);
  --LogState::depth;
}

int Log::Subscribe(Subscriber subscriber) {
  LogState& st = State();
  std::lock_guard lock(st.mutex);
  int id = st.nextId++;
  st.subscribers.emplace_back(id, std::move(subscriber));
  return id;
}

void Log::Unsubscribe(int id) {
  LogState& st = State();
  std::lock_guard lock(st.mutex);
  std::erase_if(st.subscribers, [id](auto& p) { return p.first == id; });
}

void Log::SetDefaultSinkEnabled(bool enabled) { State().defaultSink = enabled; }
bool Log::DefaultSinkEnabled() { return State().defaultSink; }
void Log::SetVerbose(bool verbose) { State().verbose = verbose; }

// The id counter is kept, so an id handed out before a reset can't remove a later subscriber.
void Log::Reset() {
  LogState& st = State();
  std::lock_guard lock(st.mutex);
  st.subscribers.clear();
  st.defaultSink = true;
}

}  // namespace eng
