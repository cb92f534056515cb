#include "engine/core/Log.h"

#include <cxxabi.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define ENG_HAVE_BACKTRACE 1
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct LogState {
  std::recursive_mutex mutex;
  std::vector<std::pair<int, Log::Subscriber>> subscribers;
  int nextId = 1;
  std::atomic<bool> defaultSink{true};
  std::atomic<bool> verbose{false};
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
  if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return s;
  std::string mangled = s.substr(open + 1, plus - open - 1);
  int status = 0;
  char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status != 0 || name == nullptr) return s;
  std::string out = name;
  std::free(name);
  return out;
}

}  // namespace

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
  for (int i = 1 + skipFrames; i < n; ++i) {
    out += Demangle(symbols[i]);
    out += '\n';
  }
  std::free(symbols);
  return out;
#endif
}

void Log::Write(LogType type, std::string_view message) {
  LogState& st = State();
  // A subscriber that logs would recurse forever; its lines go to the default sink only.
  if (LogState::depth > 0) {
    std::fprintf(stderr, "[%s] %.*s\n", TypeName(type), static_cast<int>(message.size()), message.data());
    return;
  }
  std::lock_guard lock(st.mutex);
  LogEntry entry{type, std::string(message), {}};
  bool wantTrace = type != LogType::Info && !st.subscribers.empty();
  if (wantTrace) entry.stackTrace = CaptureStackTrace(1);
  if (st.defaultSink && (type != LogType::Info || st.verbose)) {
    std::fprintf(stderr, "[%s] %s\n", TypeName(type), entry.message.c_str());
  }
  ++LogState::depth;
  auto subs = st.subscribers;  // a subscriber may unsubscribe itself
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

void Log::Reset() {
  LogState& st = State();
  std::lock_guard lock(st.mutex);
  st.subscribers.clear();
  st.defaultSink = true;
}

}  // namespace eng
