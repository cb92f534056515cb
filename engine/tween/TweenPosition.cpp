/*
 * Blends a position linearly and reads and writes it in one space, local or world, so both end
 * values must be given in the space that worldSpace selects.
 */
#include "engine/tween/TweenPosition.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace eng {

ENG_REGISTER_COMPONENT(TweenPosition)

void TweenPosition::Fields(FieldVisitor& v) {
  Tweener::Fields(v);
  v("from", from);
  v("to", to);
  v("worldSpace", worldSpace);
}

glm::vec3 TweenPosition::value() const {
  Transform* t = transform();
  if (t == nullptr) return {};
  return worldSpace ? t->position() : t->localPosition();
}

void TweenPosition::SetValue(const glm::vec3& p) {
  Transform* t = transform();
  if (t == nullptr) return;
  if (worldSpace) t->SetPosition(p);
  else t->SetLocalPosition(p);
}

void TweenPosition::OnUpdate(float v, bool) { SetValue(from * (1.f - v) + to * v); }

TweenPosition* TweenPosition::Begin(GameObject* go, float duration, const glm::vec3& pos, bool world) {
  TweenPosition* t = Tweener::Begin<TweenPosition>(go, duration);
  if (t == nullptr) return nullptr;
  // Has to be set before value() runs below, because value() reads worldSpace to choose the space
  // the start is captured in.
  t->worldSpace = world;
  t->from = t->value();
  t->to = pos;
  t->FinishBegin();
  return t;
}

}  // namespace eng
