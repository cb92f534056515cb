/*
 * Places its object at an offset from a target late in each frame and can then turn it to face
 * that target.
 */
#include "game/effects/LockObj.h"

#include "game/effects/EffectMath.h"
#include "engine/core/ComponentRegistry.h"

ENG_REGISTER_COMPONENT(LockObj)

void LockObj::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("target", target);
  v("distance", distance);
  v("isLocalPosition", isLocalPosition);
  v("isLookAt", isLookAt);
}

void LockObj::LateUpdate() {
  eng::Transform* t = target.get();
  // With no target, or a destroyed one, the object stays where it is.
  if (t == nullptr || t->destroyed()) return;
  if (isLocalPosition)
    transform()->SetLocalPosition(t->localPosition() + distance);
  else
    transform()->SetPosition(t->position() + distance);
  // Runs after the move, since the direction depends on the object's new position.
  if (isLookAt) effects::LookAt(transform(), t->position());
}
