#pragma once
// Process-wide string-keyed publish/subscribe bus. A handler takes one untyped payload (std::any; empty
// for none). Handlers are told apart by identity (receiver and method, see Delegate), so registering
// the same one twice keeps one registration. Every operation holds a re-entrant lock, also while the
// handlers of a dispatch run, so a handler may add, remove or dispatch itself.
// A null key (a null const char*) or an empty handler is ignored; "" is an ordinary key.
#include <any>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "game/shell/Delegate.h"
#include "game/shell/SingerObject.h"

class EventDispatcher : public SingerObject<EventDispatcher> {
 public:
  using Handler = Delegate<const std::any&>;

  void AddEvent(const std::string& key, const Handler& eve);
  void AddEvent(const char* key, const Handler& eve);
  void RemoveEvent(const std::string& key, const Handler& eve);
  void RemoveEvent(const char* key, const Handler& eve);
  // Calls the handlers registered when the dispatch starts, in registration order; one added meanwhile
  // waits for the next dispatch, one removed meanwhile is not called. A handler's exception leaves the
  // dispatch (the lock is released) and the later handlers are not called.
  void DispatchEvent(const std::string& key, const std::any& param = {});
  void DispatchEvent(const char* key, const std::any& param = {});
  void ClearEvent(const std::string& key);
  void ClearEvent(const char* key);
  void CleanEvent();

  // Inspection (tests, diagnostics): whether the key has a list, and how many handlers it holds.
  bool HasList(const std::string& key) const;
  int HandlerCount(const std::string& key) const;

 private:
  std::map<std::string, std::vector<Handler>> events;
  mutable std::recursive_mutex locker;
};
