/*
 * Builds a sprite from a texture region, sharing the texture and refusing a null one.
 */
#include "engine/assets/Sprite.h"

#include "engine/assets/Texture.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, const glm::vec2& pivot,
                                       float pixelsPerUnit, const glm::vec4& border) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  // Zero, negative or NaN becomes 100, since bounds() divides by this value.
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
  s->border_ = border;
  return s;
}

}  // namespace eng
