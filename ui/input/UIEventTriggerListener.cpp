/*
 * Gives an object its one listener on demand and chains click-style callbacks, while only the
 * pass-through flag is exposed as a field.
 */
#include "ui/input/UIEventTriggerListener.h"

#include "engine/core/ComponentRegistry.h"

ENG_REGISTER_COMPONENT(UIEventTriggerListener)

void UIEventTriggerListener::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("isPassEvent", isPassEvent);
}

UIEventTriggerListener* UIEventTriggerListener::Get(eng::GameObject* go) {
  if (auto* l = go->GetComponent<UIEventTriggerListener>()) return l;
  return go->AddComponent<UIEventTriggerListener>();
}

UIEventTriggerListener::VoidDelegate UIEventTriggerListener::Combine(VoidDelegate first, VoidDelegate second) {
  if (!first) return second;
  if (!second) return first;
  // The new callback owns both parts, so combining repeatedly nests them and keeps the order.
  return [first = std::move(first), second = std::move(second)](eng::GameObject* go) {
    first(go);
    second(go);
  };
}
