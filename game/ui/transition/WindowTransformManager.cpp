/*
 * Picks a transition by type and keeps the input overlay up while blocks are open. Until Init has
 * filled the slots, PlayTransform just shows the window and runs the end action.
 */
#include "game/ui/transition/WindowTransformManager.h"

#include "engine/core/Transform.h"
#include "game/ui/transition/WindowTf_Move.h"
#include "game/ui/window/Window.h"

WindowTransformManager::WindowTransformManager() = default;
WindowTransformManager::~WindowTransformManager() = default;

void WindowTransformManager::Init(eng::GameObject* root) {
  if (root != nullptr && !root->destroyed())
    if (eng::GameObject* top = root->FindChild("top")) topGo = top;
  if (topGo) topGo->SetActive(false);
  tfs[0] = std::make_unique<WindowTf_Move>(glm::vec3(-540, 0, 0), glm::vec3(0, 0, 0), 0.3f);
  tfs[1] = std::make_unique<WindowTf_Move>(glm::vec3(540, 0, 0), glm::vec3(0, 0, 0), 0.3f);
}

void WindowTransformManager::PlayTransform(Window* win, std::function<void()> _OnEnd, TransformType tfType) {
  // The unsigned index lets one bound check catch negative values as well: 1 picks the second
  // slide, 2 or -1 the plain showing.
  const auto index = static_cast<std::size_t>(tfType);
  WindowTransformBase* tf = index < tfs.size() ? tfs[index].get() : nullptr;
  if (tf != nullptr) {
    tf->Play(win, std::move(_OnEnd));
    return;
  }
  if (win != nullptr && !win->destroyed()) win->Show();
  if (_OnEnd) _OnEnd();
}

void WindowTransformManager::BeginBlock() {
  ++blocking_;
  if (topGo) topGo->SetActive(true);
}

void WindowTransformManager::EndBlock() {
  if (blocking_ > 0) --blocking_;
  // With two slides overlapping the count goes 2, 1, 0, and the overlay drops only at 0.
  if (blocking_ == 0 && topGo) topGo->SetActive(false);
}
