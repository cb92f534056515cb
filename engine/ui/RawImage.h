#pragma once
// A texture (a downloaded icon, say) filling the rect. uvRect picks the part shown: x, y, width,
// height in 0..1 with the origin at the texture's bottom-left.
#include <memory>

#include <glm/vec4.hpp>

#include "engine/ui/Graphic.h"

namespace eng {

class Texture;

class RawImage : public Graphic {
 public:
  void Fields(FieldVisitor& v) override;

  std::shared_ptr<Texture> texture;
  glm::vec4 uvRect{0, 0, 1, 1};

  void Draw(UIDrawContext& ctx) override;
  void SetNativeSize() override;
};

}  // namespace eng
