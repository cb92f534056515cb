/*
 * Draws a texture, or the part of it chosen by uvRect, as one quad over the rect, and can size the
 * rect to that part's pixels. Without a texture the quad is still drawn, but sizing does nothing.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/Texture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/UIRenderer.h"

namespace eng {

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("texture", texture);
  v("uvRect", uvRect);
}

void RawImage::Draw(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  const Rect r = rt->rect();
  const Color c = DrawColor(ctx);
  if (c.a <= 0.f) return;
  // uvRect has its origin at the bottom; the renderer's texture coordinates at the top.
  const glm::vec2 uv0{uvRect.x, 1.f - uvRect.y};
  // The upper half, uvRect {0, 0.5, 1, 0.5}, gives uv0 (0, 0.5) and uv1 (1, 0).
  const glm::vec2 uv1{uvRect.x + uvRect.z, 1.f - (uvRect.y + uvRect.w)};
  ctx.DrawQuad(texture.get(), r.min(), r.max(), uv0, uv1, c);
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture || rt == nullptr) return;
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({texture->width() * uvRect.z, texture->height() * uvRect.w});
}

ENG_REGISTER_COMPONENT(RawImage)

}  // namespace eng
