#pragma once
// Owns the input-blocking overlay ("top" under the UI root) and one transition per type. A slide
// brings a window's content in from the side while the overlay keeps the player's hands off.
#include <array>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "game/shell/SingerObject.h"

class Window;
class WindowTransformBase;

class WindowTransformManager : public SingerObject<WindowTransformManager> {
 public:
  enum class TransformType { LeftToRight = 0, RightToLeft = 1 };

  WindowTransformManager();
  ~WindowTransformManager();

  eng::Ref<eng::GameObject> topGo;
  std::array<std::unique_ptr<WindowTransformBase>, 2> tfs;

  // Finds the overlay under root, hides it and makes the transitions.
  void Init(eng::GameObject* root);
  // Brings win to the front with the transition of tfType, then calls _OnEnd. Without such a
  // transition the window is shown and _OnEnd runs at once.
  void PlayTransform(Window* win, std::function<void()> _OnEnd = {}, TransformType tfType = TransformType::LeftToRight);

  // The overlay stays up while any slide plays, however many overlap.
  void BeginBlock();
  void EndBlock();
  int blockingCount() const { return blocking_; }

 private:
  int blocking_ = 0;
};
