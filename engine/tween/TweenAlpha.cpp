/*
 * Blends alpha linearly between two end values and writes it to whatever target the slot holds,
 * resolving that slot before each read or write.
 */
#include "engine/tween/TweenAlpha.h"

#include "engine/core/ComponentRegistry.h"

namespace eng {

ENG_REGISTER_COMPONENT(TweenAlpha)

void TweenAlpha::Fields(FieldVisitor& v) {
  Tweener::Fields(v);
  v("from", from);
  v("to", to);
}

float TweenAlpha::value() {
  // The result can be ignored: with no target, GetAlpha answers 1.
  target_.Resolve(gameObject(), true);
  return target_.GetAlpha();
}

void TweenAlpha::SetValue(float a) {
  if (target_.Resolve(gameObject(), true)) target_.SetAlpha(a);
}

void TweenAlpha::OnUpdate(float v, bool) { SetValue(from * (1.f - v) + to * v); }

TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float alpha) {
  TweenAlpha* t = Tweener::Begin<TweenAlpha>(go, duration);
  if (t == nullptr) return nullptr;
  t->from = t->value();
  t->to = alpha;
  t->FinishBegin();
  return t;
}

}  // namespace eng
