/*
 * Blends local scale per axis between two end values; without a transform a read gives scale 1 and
 * a write does nothing.
 */
#include "engine/tween/TweenScale.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace eng {

ENG_REGISTER_COMPONENT(TweenScale)

void TweenScale::Fields(FieldVisitor& v) {
  Tweener::Fields(v);
  v("from", from);
  v("to", to);
}

glm::vec3 TweenScale::value() const {
  Transform* t = transform();
  return t ? t->localScale() : glm::vec3(1);
}

void TweenScale::SetValue(const glm::vec3& s) {
  if (Transform* t = transform()) t->SetLocalScale(s);
}

void TweenScale::OnUpdate(float v, bool) { SetValue(from * (1.f - v) + to * v); }

TweenScale* TweenScale::Begin(GameObject* go, float duration, const glm::vec3& scale) {
  TweenScale* t = Tweener::Begin<TweenScale>(go, duration);
  if (t == nullptr) return nullptr;
  t->from = t->value();
  t->to = scale;
  // Comes last because a duration of 0 or less samples at once, which needs both end values in
  // place.
  t->FinishBegin();
  return t;
}

}  // namespace eng
