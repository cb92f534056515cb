#pragma once
// A self-contained burst of sparks made of tweens. When created it clones its spark template `eff`
// effCount times, draws every spark's start, travel, colours and scale once, and hides itself;
// PlayEff(pos) replays the same burst at a world position. OnPlayEnd is raised when the template
// spark's movement ends.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweener.h"

class SimpleBownEffect : public eng::Component {
 public:
  std::function<void()> OnPlayEnd;
  int effCount = 30;
  int radius = 30;
  eng::Ref<eng::GameObject> eff;
  glm::vec2 range{0.5f, 1.5f};
  glm::vec2 moveDistance{100, 200};
  float bownTime = 0.5f;
  glm::vec3 minScale{0.3f, 0.3f, 0.3f};
  std::vector<eng::Ref<eng::Tweener>> effs;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void PlayEff(const glm::vec3& pos);

 private:
  // Adds the colour tween every spark has: a random colour at alpha 6 fading to another at alpha 0.
  void AddColorTween(eng::GameObject* spark);
  void Hide();
};
