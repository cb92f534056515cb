/*
 * Stores the end action for a derived transition to run; a missing or destroyed window leaves the
 * stored one untouched.
 */
#include "game/ui/transition/WindowTransformBase.h"

#include "game/ui/window/Window.h"

void WindowTransformBase::Play(Window* win, std::function<void()> _OnEnd) {
  if (win == nullptr || win->destroyed()) return;
  OnEnd = std::move(_OnEnd);
  DoPlay(win);
}

void WindowTransformBase::ExcuteOnEnd() {
  if (OnEnd) OnEnd();
}
