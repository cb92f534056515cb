#pragma once
// An axis-aligned box in its object's local space (offset and size), which ray queries see in world
// space through the object's full transform: position, rotation and scale of every ancestor.
// Only colliders that are enabled on active objects take part in queries.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace eng {

class BoxCollider2D : public Component {
 public:
  BoxCollider2D() = default;
  ~BoxCollider2D() override;
  void Fields(FieldVisitor& v) override;

  const glm::vec2& offset() const { return offset_; }
  void SetOffset(const glm::vec2& offset) { offset_ = offset; }
  const glm::vec2& size() const { return size_; }
  void SetSize(const glm::vec2& size) { size_ = size; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec2 offset_{0, 0};
  glm::vec2 size_{1, 1};
  bool registered_ = false;
};

}  // namespace eng
