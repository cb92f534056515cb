/*
 * Keeps the window stack and the drawing order in step. Adding a window clears out destroyed
 * entries, moves the window to the end of the vector and renumbers the siblings; only then is it
 * notified. Entries can turn empty between two changes, so the lookups skip them.
 */
#include "game/ui/window/WindowManager.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/ui/input/UtilsGameObject.h"

void WindowManager::Prune() {
  windows.erase(std::remove_if(windows.begin(), windows.end(), [](const eng::Ref<Window>& w) { return !w; }),
                windows.end());
}

void WindowManager::Drop(const Window* win) {
  windows.erase(std::remove_if(windows.begin(), windows.end(), [win](const eng::Ref<Window>& w) { return w.get() == win; }),
                windows.end());
}

Window* WindowManager::topWindow() const {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}

int WindowManager::WindowCount() const {
  int n = 0;
  for (const auto& w : windows)
    if (w) ++n;
  return n;
}

// The index counts live windows only: with a destroyed entry between A and B, index 1 gives B.
Window* WindowManager::GetWindow(int index) const {
  if (index < 0) return nullptr;
  for (const auto& w : windows) {
    if (!w) continue;
    if (index-- == 0) return w.get();
  }
  return nullptr;
}

// Drop comes before the append, so a window is in the stack at most once. Prune must precede
// Fresh, or empty entries would leave gaps in the sibling numbers.
void WindowManager::PutOnTop(Window* win) {
  Prune();
  Drop(win);
  windows.emplace_back(win);
  if (parent) UtilsGameObject::SetParent(win->gameObject(), parent.get(), true);
  Fresh();
}

void WindowManager::AddWindow(Window* win) {
  if (win == nullptr || win->destroyed()) return;
  PutOnTop(win);
  win->NotifyOnTop();
}

void WindowManager::SetTopUnExcuteShowTop(Window* win) {
  if (win == nullptr || win->destroyed()) return;
  PutOnTop(win);
}

void WindowManager::RemoveWindow(Window* win) {
  if (win == nullptr) return;
  Prune();
  Drop(win);
  if (Window* top = topWindow()) top->NotifyOnTop();
}

void WindowManager::Fresh() {
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (windows[i]) windows[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}
