/*
 * Turns a sprite, or a flat colour when there is none, into geometry for the UI renderer and
 * reports the sprite's size to the layout. Draw leaves early when nothing would show, then either
 * builds a nine-slice mesh and returns, or fits the rect to the sprite's aspect, cuts it for a
 * fill and emits a single quad. Sprite pixels become design units through pixelsPerUnit: the
 * sliced borders use it as it is, while the native and preferred sizes divide the multiplier out
 * again.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIRenderer.h"

namespace eng {

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("sprite", sprite);
  v("imageType", type);  // "type" names the component in a prefab entry
  v("preserveAspect", preserveAspect);
  v("fillCenter", fillCenter);
  v("fillMethod", fillMethod);
  v("fillOrigin", fillOrigin);
  v("fillAmount", fillAmount);
  v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

float Image::pixelsPerUnit() const {
  float ref = 100.f;
  if (Canvas* c = canvas())
    if (CanvasScaler* s = c->scaler()) ref = s->referencePixelsPerUnit;
  const float spritePpu = sprite ? sprite->pixelsPerUnit() : 100.f;
  // A sprite at 200 pixels per unit against a reference of 100 gives 2, so 64 sprite pixels span
  // 32 design units. The multiplier is floored at 0.01 and a result that is not positive becomes
  // 1, because callers divide by it.
  const float ppu = (spritePpu / ref) * std::max(pixelsPerUnitMultiplier, 0.01f);
  return ppu > 0 ? ppu : 1.f;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || rt == nullptr) return;
  // The multiplier is divided out with the same floor as in pixelsPerUnit, so it changes the
  // thickness of sliced borders but not the native size.
  const float ppu = pixelsPerUnit() / std::max(pixelsPerUnitMultiplier, 0.01f);
  // With both anchors at one point the size delta is the size itself.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({sprite->rect().width / ppu, sprite->rect().height / ppu});
}

float Image::preferredWidth() const {
  if (!sprite) return 0;
  return sprite->rect().width / (pixelsPerUnit() / std::max(pixelsPerUnitMultiplier, 0.01f));
}

float Image::preferredHeight() const {
  if (!sprite) return 0;
  return sprite->rect().height / (pixelsPerUnit() / std::max(pixelsPerUnitMultiplier, 0.01f));
}

namespace {

struct SpriteUv {
  glm::vec2 min, max;  // at the sprite rect's bottom-left and top-right
};

// Flips y, since the sprite rect counts from the bottom and texture coordinates from the top: y 0
// and height 64 in a texture 256 high give min.y 1 and max.y 0.75.
SpriteUv UvOf(const Sprite& s) {
  const Texture* t = s.texture().get();
  const float w = t && t->width() > 0 ? static_cast<float>(t->width()) : 1.f;
  const float h = t && t->height() > 0 ? static_cast<float>(t->height()) : 1.f;
  const Rect& r = s.rect();
  return {{r.x / w, 1.f - r.y / h}, {(r.x + r.width) / w, 1.f - (r.y + r.height) / h}};
}

void AddQuad(std::vector<Vertex>& v, std::vector<int>& idx, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
             const Color& c) {
  // Indices are offset by the vertices already present, so several quads can share one mesh: the
  // second quad uses 4, 5, 6, 4, 6, 7.
  const int base = static_cast<int>(v.size());
  v.push_back({{p0.x, p0.y}, {uv0.x, uv0.y}, c});
  v.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, c});
  v.push_back({{p1.x, p1.y}, {uv1.x, uv1.y}, c});
  v.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, c});
  for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
}

}  // namespace

void Image::Draw(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  Rect r = rt->rect();
  const Color c = DrawColor(ctx);
  // A zero height must not get past here, as the aspect ratio below divides by it.
  if (c.a <= 0.f || r.width == 0 || r.height == 0) return;
  const Texture* tex = sprite ? sprite->texture().get() : nullptr;
  const SpriteUv uv = sprite ? UvOf(*sprite) : SpriteUv{{0, 1}, {1, 0}};

  if (type == Type::Sliced && sprite && sprite->hasBorder()) {
    // Borders in design units, shrunk together when the rect is too small to hold them.
    const float ppu = pixelsPerUnit();
    glm::vec4 b = sprite->border() / ppu;  // left, bottom, right, top
    for (int axis = 0; axis < 2; ++axis) {
      const float size = axis == 0 ? r.width : r.height;
      const float sum = b[axis] + b[axis + 2];
      if (sum > size && sum > 0) {
        // One factor for both borders keeps their proportion: 30 and 10 on a rect 20 wide become
        // 15 and 5, which leaves no middle.
        const float k = size / sum;
        b[axis] *= k;
        b[axis + 2] *= k;
      }
    }
    const Rect& sr = sprite->rect();
    const glm::vec4 bp = sprite->border();
    const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    // The texture is cut at the unshrunk border in sprite pixels, so a border squeezed by a small
    // rect still shows its whole part of the sprite.
    const float us[4] = {uv.min.x, uv.min.x + (uv.max.x - uv.min.x) * (bp.x / sr.width),
                         uv.max.x - (uv.max.x - uv.min.x) * (bp.z / sr.width), uv.max.x};
    const float vs[4] = {uv.min.y, uv.min.y + (uv.max.y - uv.min.y) * (bp.y / sr.height),
                         uv.max.y - (uv.max.y - uv.min.y) * (bp.w / sr.height), uv.max.y};
    std::vector<Vertex> verts;
    std::vector<int> idx;
    // Room for nine quads of four vertices and six indices each.
    verts.reserve(36);
    idx.reserve(54);
    for (int yi = 0; yi < 3; ++yi)
      for (int xi = 0; xi < 3; ++xi) {
        if (xi == 1 && yi == 1 && !fillCenter) continue;
        // Drops parts without area, such as a side whose border is 0 or the middle once the
        // borders take up the whole rect.
        if (xs[xi + 1] <= xs[xi] || ys[yi + 1] <= ys[yi]) continue;
        AddQuad(verts, idx, {xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]}, c);
      }
    ctx.DrawMesh(tex, verts, idx);
    return;
  }

  if (preserveAspect && sprite && sprite->rect().width > 0 && sprite->rect().height > 0) {
    const float spriteRatio = sprite->rect().width / sprite->rect().height;
    const float rectRatio = r.width / r.height;
    const glm::vec2 pivot = rt->pivot();
    // The pivot shares out the room left over: a 2:1 sprite in a 100 by 100 rect gets height 50
    // and, with pivot.y 0.5, starts 25 higher.
    if (spriteRatio > rectRatio) {
      const float h = r.width / spriteRatio;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    } else {
      const float w = r.height * spriteRatio;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    }
  }

  glm::vec2 p0 = r.min(), p1 = r.max(), uv0 = uv.min, uv1 = uv.max;
  if (type == Type::Filled) {
    const float amount = std::clamp(fillAmount, 0.f, 1.f);
    if (amount <= 0.f) return;
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // The rect and the texture coordinates are cut by the same fraction, so the sprite is cropped
    // and not squeezed. For x from 0 to 200 and an amount of 0.25, origin 0 keeps 0 to 50 and the
    // other origin keeps 150 to 200.
    if (fillOrigin == 0) {
      p1[axis] = p0[axis] + (p1[axis] - p0[axis]) * amount;
      uv1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * amount;
    } else {
      p0[axis] = p1[axis] - (p1[axis] - p0[axis]) * amount;
      uv0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * amount;
    }
  }
  ctx.DrawQuad(tex, p0, p1, uv0, uv1, c);
}

ENG_REGISTER_COMPONENT(Image)

}  // namespace eng
