#pragma once
// A region of a texture with a pivot and nine-slice borders. Loaded from name.png, with settings from
// name.sprite.json beside it: {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [l, b, r, t]}.
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"
#include "engine/core/RectTransform.h"

namespace eng {

class Texture;

class Sprite : public Asset {
 public:
  AssetKind kind() const override { return AssetKind::Sprite; }

  // A sprite over a whole texture or a part of it (rect in texture pixels, origin bottom-left).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                        const glm::vec2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                        const glm::vec4& border = {0, 0, 0, 0});

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const glm::vec2& pivot() const { return pivot_; }  // 0..1 of the rect, origin bottom-left
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const glm::vec4& border() const { return border_; }  // left, bottom, right, top in pixels
  bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
  // Size in world units (pixels / pixelsPerUnit).
  glm::vec2 bounds() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  glm::vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.f;
  glm::vec4 border_{0, 0, 0, 0};
};

}  // namespace eng
