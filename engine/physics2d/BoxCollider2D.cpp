#include "engine/physics2d/BoxCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics2d/Physics2D.h"

namespace eng {

ENG_REGISTER_COMPONENT(BoxCollider2D)

BoxCollider2D::~BoxCollider2D() {
  // A scene torn down whole deletes its objects without disabling them first.
  if (registered_) Physics2D::Remove(this);
}

void BoxCollider2D::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("offset", offset_);
  v("size", size_);
}

void BoxCollider2D::OnEnable() {
  if (registered_) return;
  registered_ = true;
  Physics2D::Add(this);
}

void BoxCollider2D::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  Physics2D::Remove(this);
}

}  // namespace eng
