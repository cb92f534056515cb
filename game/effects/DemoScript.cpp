/*
 * Switches between three looks by giving one object the requested state and the other two the
 * opposite one. Each public toggle passes its own object first to a shared helper.
 */
#include "game/effects/DemoScript.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/input/UtilsGameObject.h"

ENG_REGISTER_COMPONENT(DemoScript)

void DemoScript::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("objOriginal", objOriginal);
  v("objGlow", objGlow);
  v("objOutline", objOutline);
}

// The last call decides the result: ToggleGlow(false) followed by ToggleOriginal(true) leaves only
// the original active.
void DemoScript::Toggle(eng::GameObject* own, eng::GameObject* other1, eng::GameObject* other2, bool on) {
  UtilsGameObject::SetActive(own, on);
  UtilsGameObject::SetActive(other1, !on);
  UtilsGameObject::SetActive(other2, !on);
}

void DemoScript::ToggleOriginal(bool on) { Toggle(objOriginal.get(), objGlow.get(), objOutline.get(), on); }
void DemoScript::ToggleGlow(bool on) { Toggle(objGlow.get(), objOriginal.get(), objOutline.get(), on); }
void DemoScript::ToggleOutline(bool on) { Toggle(objOutline.get(), objOriginal.get(), objGlow.get(), on); }
