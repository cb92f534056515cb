/*
 * Registers the marker and visits its two strings, the only data it adds.
 */
#include "game/ui/list/KelUIElement.h"

#include "engine/core/ComponentRegistry.h"

ENG_REGISTER_COMPONENT(KelUIElement)

void KelUIElement::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("ComponentClassName", ComponentClassName);
  v("ComponentName", ComponentName);
}
