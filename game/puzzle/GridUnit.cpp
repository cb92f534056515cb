/*
 * Sizes one backdrop cell through img, which Init sets; SetSize does nothing without it. Size 83
 * with space 1 gives 82.
 */
#include "game/puzzle/GridUnit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

ENG_REGISTER_COMPONENT(GridUnit)

void GridUnit::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("img", img);
}

void GridUnit::Init() { img = gameObject() ? gameObject()->rectTransform() : nullptr; }

void GridUnit::SetSize(float size, float space) {
  if (img) img->SetSize({size - space, size - space});
}
