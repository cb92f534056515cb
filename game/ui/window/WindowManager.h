#pragma once
// The window stack, bottom first: the last window is on top, is drawn in front (its sibling
// position under the window root equals its index) and alone receives the back key.
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/shell/SingerObject.h"
#include "game/ui/window/Window.h"

class WindowManager : public SingerObject<WindowManager> {
 public:
  std::vector<eng::Ref<Window>> windows;
  eng::Ref<eng::GameObject> parent;  // the window root ("windows" under the UI root)

  Window* topWindow() const;
  int WindowCount() const;
  // None when index is out of range.
  Window* GetWindow(int index) const;
  // Puts win on top, then runs its DoTop and OnTop.
  void AddWindow(Window* win);
  // Puts win on top without notifying it.
  void SetTopUnExcuteShowTop(Window* win);
  // Takes win out (when it is in), then notifies whichever window is on top.
  void RemoveWindow(Window* win);

  // Some window of exactly class T (not a subclass) in the stack is showing.
  template <class T>
  bool IsWindowShowing() const {
    for (const auto& w : windows)
      if (const Window* win = w.get(); win && win->isShowing && typeid(*win) == typeid(T)) return true;
    return false;
  }
  // The top window's exact class is T.
  template <class T>
  bool IsWindowTop() const {
    Window* top = topWindow();
    return top != nullptr && typeid(*top) == typeid(T);
  }

 private:
  void PutOnTop(Window* win);
  void Fresh();
  // Windows destroyed behind our back leave the stack.
  void Prune();
  void Drop(const Window* win);
};
