/*
 * Blends all four colour channels with the eased factor and writes the result through the target
 * slot, which is resolved before each read or write.
 */
#include "engine/tween/TweenColor.h"

#include "engine/core/ComponentRegistry.h"

namespace eng {

ENG_REGISTER_COMPONENT(TweenColor)

void TweenColor::Fields(FieldVisitor& v) {
  Tweener::Fields(v);
  v("from", from);
  v("to", to);
}

Color TweenColor::value() {
  target_.Resolve(gameObject(), false);
  return target_.GetColor();
}

void TweenColor::SetValue(const Color& c) {
  if (target_.Resolve(gameObject(), false)) target_.SetColor(c);
}

void TweenColor::OnUpdate(float v, bool) {
  const float u = 1.f - v;
  // The weights add up to 1: red from 0.2 to 1 at v = 0.25 gives 0.2 * 0.75 + 1 * 0.25 = 0.4.
  SetValue({from.r * u + to.r * v, from.g * u + to.g * v, from.b * u + to.b * v, from.a * u + to.a * v});
}

TweenColor* TweenColor::Begin(GameObject* go, float duration, const Color& color) {
  TweenColor* t = Tweener::Begin<TweenColor>(go, duration);
  if (t == nullptr) return nullptr;
  t->from = t->value();
  t->to = color;
  t->FinishBegin();
  return t;
}

}  // namespace eng
