#pragma once
// The slide: the incoming window waits one frame behind the window it covers, then its content
// panel moves from `from` to `to` over `duration` seconds while the overlay blocks input.
// Each play keeps its own end action, so a second slide started while one plays (the back key is
// not blocked by the overlay) loses none: a play ends when the tween it started finishes, or when a
// later play restarts that same tween and then finishes.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Routine.h"
#include "game/ui/transition/WindowTransformBase.h"

class WindowTf_Move : public WindowTransformBase {
 public:
  WindowTf_Move() = default;
  WindowTf_Move(const glm::vec3& from, const glm::vec3& to, float duration) : from(from), to(to), duration(duration) {}

  glm::vec3 from{0, 0, 0};
  glm::vec3 to{0, 0, 0};
  float duration = 0.3f;
  eng::RoutineHandle ienum;

  // Slides started and not yet ended.
  int playingCount() const;

  struct PlayState;

 protected:
  void DoPlay(Window* win) override;

 private:
  std::shared_ptr<std::vector<std::shared_ptr<PlayState>>> plays_ =
      std::make_shared<std::vector<std::shared_ptr<PlayState>>>();
};
