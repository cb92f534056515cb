#pragma once
// An aiming line of dots along the object's up direction: maxBall dots from StartY over MaxL units,
// drifting outwards by `speed` units per frame and wrapping back to the start, reflected off side
// walls at +-halfWidth, shrinking towards minScale at the far end. Turning the object aims the line.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class ShootLine : public eng::Component {
 public:
  int MaxL = 1200;
  glm::vec3 mv{0, 0, 0};
  int StartY = 50;
  int maxBall = 30;
  float speed = 1;
  float minScale = 0.3f;
  int BallRadius = 20;
  bool unitCanRotation = true;
  eng::Ref<eng::GameObject> sources;
  eng::Ref<eng::Transform> ballParent;
  std::vector<glm::vec3> poses;
  std::vector<eng::Ref<eng::Transform>> tfs;
  int width = 540;
  int halfWidth = 270;
  glm::vec3 temp{0, 0, 0};
  glm::vec3 rot{0, 0, 0};

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  // The x of a point after bouncing off the walls at +-halfWidth (two bounces at most); `bounces`
  // counts the reflections.
  float Reflect(float x, int& bounces) const;
};
