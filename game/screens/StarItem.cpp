/*
 * Exposes one star's references to the field visitor and switches its lit image on or off, doing
 * nothing when no image is set.
 */
#include "game/screens/StarItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/ui/input/KelButton.h"

ENG_REGISTER_COMPONENT(StarItem)

void StarItem::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("high", high);
  v("btn", btn);
  v("index", index);
}

void StarItem::ShowLight(bool flag) {
  if (eng::Image* img = high.get()) img->gameObject()->SetActive(flag);
}
