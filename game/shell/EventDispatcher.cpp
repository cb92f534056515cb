/*
 * Keeps an ordered handler list for each string key and calls the handlers synchronously on the
 * dispatching thread. One recursive mutex guards the map for the whole of a dispatch, so other
 * threads wait until its last handler returns. The const char* overloads only filter null and
 * forward to the std::string ones.
 */
#include "game/shell/EventDispatcher.h"

namespace {
// Serves both the duplicate check in AddEvent and the check in DispatchEvent that a handler is
// still registered.
bool Holds(const std::vector<EventDispatcher::Handler>& list, const EventDispatcher::Handler& h) {
  for (const auto& x : list)
    if (x.SameAs(h)) return true;
  return false;
}
}  // namespace

void EventDispatcher::AddEvent(const std::string& key, const Handler& eve) {
  if (!eve) return;
  std::lock_guard<std::recursive_mutex> lock(locker);
  auto& list = events[key];
  if (!Holds(list, eve)) list.push_back(eve);
}

void EventDispatcher::AddEvent(const char* key, const Handler& eve) {
  if (key != nullptr) AddEvent(std::string(key), eve);
}

// AddEvent refuses duplicates, so there is at most one match and the loop can stop there, before
// using the iterator that erase invalidated. An emptied list stays under its key: HasList remains
// true while HandlerCount gives 0.
void EventDispatcher::RemoveEvent(const std::string& key, const Handler& eve) {
  if (!eve) return;
  std::lock_guard<std::recursive_mutex> lock(locker);
  auto it = events.find(key);
  if (it == events.end()) return;
  auto& list = it->second;
  for (auto h = list.begin(); h != list.end(); ++h)
    if (h->SameAs(eve)) {
      list.erase(h);
      return;
    }
}

void EventDispatcher::RemoveEvent(const char* key, const Handler& eve) {
  if (key != nullptr) RemoveEvent(std::string(key), eve);
}

void EventDispatcher::DispatchEvent(const std::string& key, const std::any& param) {
  std::lock_guard<std::recursive_mutex> lock(locker);
  auto it = events.find(key);
  if (it == events.end()) return;
  // The handlers may change the live list (and even clear the key) while we walk: walk a copy and
  // re-check each against the live list, which is looked up again since ClearEvent may drop it.
  const std::vector<Handler> snapshot = it->second;
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    // The first handler needs no check, since nothing has run since the copy was taken under the
    // lock. With A, B and C registered and A removing B, B is skipped and C is still called.
    if (i > 0) {
      auto live = events.find(key);
      if (live == events.end() || !Holds(live->second, snapshot[i])) continue;
    }
    snapshot[i](param);
  }
}

void EventDispatcher::DispatchEvent(const char* key, const std::any& param) {
  if (key != nullptr) DispatchEvent(std::string(key), param);
}

void EventDispatcher::ClearEvent(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(locker);
  events.erase(key);
}

void EventDispatcher::ClearEvent(const char* key) {
  if (key != nullptr) ClearEvent(std::string(key));
}

// When a handler calls this, the rest of the running dispatch is skipped, because the key no
// longer has a list.
void EventDispatcher::CleanEvent() {
  std::lock_guard<std::recursive_mutex> lock(locker);
  events.clear();
}

bool EventDispatcher::HasList(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> lock(locker);
  return events.count(key) != 0;
}

int EventDispatcher::HandlerCount(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> lock(locker);
  auto it = events.find(key);
  return it == events.end() ? 0 : static_cast<int>(it->second.size());
}
