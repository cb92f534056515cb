#pragma once
// A list of callbacks that a UI element raises (a button's onClick, a scroll view's onValueChanged).
// Callbacks cannot be compared, so AddListener hands back an id that RemoveListener takes.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UIEvent {
 public:
  using Callback = std::function<void(Args...)>;

  int AddListener(Callback fn) {
    if (!fn) return 0;
    const int id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  bool RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Calls every listener in the order they were added. A listener may add or remove listeners; the
  // change takes effect from the next Invoke.
  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    auto copy = listeners_;
    for (auto& [id, fn] : copy) fn(args...);
  }

 private:
  std::vector<std::pair<int, Callback>> listeners_;
  int nextId_ = 1;
};

}  // namespace eng
