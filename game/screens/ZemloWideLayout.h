#pragma once
// A second placement of a screen element for wide windows. The canvas keeps the design width (720
// units), so on a landscape window the design space is short (about 450 units at 16:10) and the
// phone layout would not fit: when the parent's rect is at least `minAspect` times as wide as it is
// tall, the element takes the wide values below; otherwise it keeps the rect and scale the template
// gave it. Checked every frame, so turning the window switches back and forth.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

class ZemloWideLayout : public eng::Component {
 public:
  float minAspect = 1.0f;
  glm::vec2 wideAnchorMin{0.5f, 0.5f};
  glm::vec2 wideAnchorMax{0.5f, 0.5f};
  glm::vec2 widePosition{0, 0};
  glm::vec2 wideSize{100, 100};
  float wideScale = 1;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Applies the placement for the current parent size now; true when the wide one is in use.
  bool Apply();
  bool isWide() const { return wide_ == 1; }

 private:
  void Remember();
  bool remembered_ = false;
  int wide_ = -1;  // -1 not decided yet
  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 position_{0, 0};
  glm::vec2 size_{100, 100};
  float scale_ = 1;
};
