#pragma once
// Callbacks. A field the code assigns holds one callback (std::function); a field the code adds to is a
// Multicast that calls its subscribers in subscription order. UtilsEvent::Excute calls either kind and
// does nothing when nothing is there.
#include <functional>
#include <vector>

#include "game/shell/Delegate.h"

template <class... Args>
class Multicast {
 public:
  using Handler = Delegate<Args...>;

  // Adding the same subscriber twice subscribes it twice, as with any multicast delegate.
  void Add(Handler h) {
    if (h) handlers_.push_back(std::move(h));
  }
  // Removes the most recent subscription with the same identity.
  void Remove(const Handler& h) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
      if (it->SameAs(h)) {
        handlers_.erase(std::next(it).base());
        return;
      }
  }
  Multicast& operator+=(Handler h) {
    Add(std::move(h));
    return *this;
  }
  Multicast& operator-=(const Handler& h) {
    Remove(h);
    return *this;
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  std::size_t count() const { return handlers_.size(); }

  // Calls the subscribers present when the call starts; one removed meanwhile is skipped.
  void Invoke(Args... a) const {
    if (handlers_.empty()) return;
    const std::vector<Handler> snapshot = handlers_;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
      if (i > 0 && !StillSubscribed(snapshot[i])) continue;
      snapshot[i](a...);
    }
  }

 private:
  bool StillSubscribed(const Handler& h) const {
    for (const auto& x : handlers_)
      if (x.SameAs(h)) return true;
    return false;
  }
  std::vector<Handler> handlers_;
};

class UtilsEvent {
 public:
  template <class... Args, class... Params>
  static void Excute(const Multicast<Args...>& action, Params&&... params) {
    action.Invoke(std::forward<Params>(params)...);
  }
  template <class... Args, class... Params>
  static void Excute(const std::function<void(Args...)>& action, Params&&... params) {
    if (action) action(std::forward<Params>(params)...);
  }
  template <class... Args, class... Params>
  static void Excute(const Delegate<Args...>& action, Params&&... params) {
    if (action) action(std::forward<Params>(params)...);
  }
};
