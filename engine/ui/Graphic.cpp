/*
 * Holds the behaviour graphics share: a tint that fades over time and multiplies the colour when
 * drawing, and a default hit test on the rect. Enabling, disabling or destroying one tells the
 * canvases that their raycast targets changed.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIWalk.h"
#include "engine/ui/UIRenderer.h"

namespace eng {

void Graphic::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("color", color);
  v("raycastTarget", raycastTarget);
}

// The canvases keep lists of what rays can hit; they look again after any of these.
Graphic::Graphic() { SetUiRole(kUiGraphic); }
Graphic::~Graphic() { Canvas::NoteRaycastTargetsChanged(); }
void Graphic::OnEnable() { Canvas::NoteRaycastTargetsChanged(); }
void Graphic::OnDisable() { Canvas::NoteRaycastTargetsChanged(); }

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

Canvas* Graphic::canvas() const { return gameObject() ? Canvas::RootOf(gameObject()) : nullptr; }

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
  Color to = target;
  if (!useAlpha) to.a = tint_.a;
  if (duration <= 0) {
    tint_ = to;
    fading_ = false;
    return;
  }
  // The fade starts from the tint as it is now, so interrupting a running one causes no jump.
  fadeFrom_ = tint_;
  fadeTo_ = to;
  fadeElapsed_ = 0;
  fadeDuration_ = duration;
  fadeUnscaled_ = ignoreTimeScale;
  fading_ = true;
}

void Graphic::Update() {
  if (!fading_) return;
  fadeElapsed_ += fadeUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  // CrossFadeColor starts a fade only for a positive duration, so the divisor is not zero. With
  // 0.2 s, 0.05 s elapsed gives t = 0.25; a long frame that overshoots is clamped to 1.
  const float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.f, 1.f);
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1.f) fading_ = false;
}

Color Graphic::DrawColor(const UIDrawContext& ctx) const {
  Color c = color * tint_;
  c.a *= ctx.alpha;
  return c;
}

bool Graphic::Raycast(const glm::vec2& localPoint) const {
  RectTransform* rt = rectTransform();
  return rt != nullptr && rt->rect().Contains(localPoint);
}

}  // namespace eng
