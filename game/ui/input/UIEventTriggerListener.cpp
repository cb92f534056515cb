/*
 * Routes a pointer event in two steps: first the callback set for its kind, or the EventTrigger
 * base when there is none, then, with isPassEvent, PassEvent, which raycasts again and executes
 * the event on one further object. The drag handlers have no base call, and the two selection
 * handlers do not pass their event on. Get supplies the listener of an object, and Combine stacks
 * several callbacks into one slot.
 */
#include "game/ui/input/UIEventTriggerListener.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

ENG_REGISTER_COMPONENT(UIEventTriggerListener)

void UIEventTriggerListener::Fields(eng::FieldVisitor& v) {
  EventTrigger::Fields(v);
  v("isPassEvent", isPassEvent);
}

UIEventTriggerListener* UIEventTriggerListener::Get(eng::GameObject* go) {
  if (auto* l = go->GetComponent<UIEventTriggerListener>()) return l;
  return go->AddComponent<UIEventTriggerListener>();
}

UIEventTriggerListener::VoidDelegate UIEventTriggerListener::Combine(VoidDelegate first, VoidDelegate second) {
  if (!first) return second;
  if (!second) return first;
  // The lambda owns both callbacks, so results can be combined again: Combine(Combine(a, b), c)
  // runs a, b, then c.
  return [first = std::move(first), second = std::move(second)](eng::GameObject* go) {
    first(go);
    second(go);
  };
}

void UIEventTriggerListener::OnPointerClick(eng::PointerEventData& e) {
  if (onClick) onClick(gameObject());
  else EventTrigger::OnPointerClick(e);
  if (isPassEvent) PassEvent(e, eng::EventKind::PointerClick);
}

void UIEventTriggerListener::OnPointerDown(eng::PointerEventData& e) {
  if (onDown) onDown(gameObject(), e.position);
  else EventTrigger::OnPointerDown(e);
  if (isPassEvent) PassEvent(e, eng::EventKind::PointerDown);
}

void UIEventTriggerListener::OnPointerEnter(eng::PointerEventData& e) {
  if (onEnter) onEnter(gameObject());
  else EventTrigger::OnPointerEnter(e);
  if (isPassEvent) PassEvent(e, eng::EventKind::PointerEnter);
}

void UIEventTriggerListener::OnPointerExit(eng::PointerEventData& e) {
  if (onExit) onExit(gameObject());
  else EventTrigger::OnPointerExit(e);
  if (isPassEvent) PassEvent(e, eng::EventKind::PointerExit);
}

void UIEventTriggerListener::OnPointerUp(eng::PointerEventData& e) {
  if (onUp) onUp(gameObject());
  else EventTrigger::OnPointerUp(e);
  if (isPassEvent) PassEvent(e, eng::EventKind::PointerUp);
}

void UIEventTriggerListener::OnSelect(eng::BaseEventData& e) {
  if (onSelect) onSelect(gameObject());
  else EventTrigger::OnSelect(e);
}

void UIEventTriggerListener::OnUpdateSelected(eng::BaseEventData& e) {
  if (onUpdateSelect) onUpdateSelect(gameObject());
  else EventTrigger::OnUpdateSelected(e);
}

void UIEventTriggerListener::OnBeginDrag(eng::PointerEventData& e) {
  if (onDragStart) onDragStart(gameObject());
  if (isPassEvent) PassEvent(e, eng::EventKind::BeginDrag);
}

void UIEventTriggerListener::OnDrag(eng::PointerEventData& e) {
  if (onDrag) onDrag(gameObject(), e.delta);
  if (isPassEvent) PassEvent(e, eng::EventKind::Drag);
}

void UIEventTriggerListener::OnEndDrag(eng::PointerEventData& e) {
  if (onDragEnd) onDragEnd(gameObject(), e.delta);
  if (isPassEvent) PassEvent(e, eng::EventKind::EndDrag);
}

void UIEventTriggerListener::PassEvent(eng::PointerEventData& e, eng::EventKind kind) {
  // The event's own system has precedence; with neither that nor a current one, nothing is passed
  // on.
  eng::EventSystem* system = e.eventSystem ? e.eventSystem : eng::EventSystem::current();
  if (system == nullptr) return;
  std::vector<eng::RaycastResult> results;
  system->RaycastAll(e, results);
  eng::GameObject* current = e.pointerCurrentRaycast.gameObject.get();
  for (const auto& r : results) {
    eng::GameObject* go = r.gameObject.get();
    // Without the second test the event could be executed on the object just hit, whose handler
    // would pass it on again.
    if (go == nullptr || go == current) continue;
    eng::ExecuteEvents::Execute(go, e, kind);
    // Only one object receives the event: for the results current, B, C it is B, and C gets
    // nothing even if B has no handler for this kind, because the outcome of Execute is not looked
    // at.
    return;
  }
}
