#pragma once
// Turns the pointer events that reach its object into the game's callbacks, at most one (possibly
// combined) callback per kind, called with the object and, for some kinds, a vector in screen
// pixels. A kind without a callback falls back to the event trigger's own behaviour (drags are just
// ignored). With isPassEvent a pointer event also goes on to the next element under the pointer.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"

class UIEventTriggerListener : public eng::EventTrigger {
 public:
  using VoidDelegate = std::function<void(eng::GameObject* go)>;
  using Vector2Delegate = std::function<void(eng::GameObject* go, glm::vec2 delta)>;

  bool isPassEvent = false;
  VoidDelegate onClick;
  Vector2Delegate onDown;  // called with the pointer position
  VoidDelegate onEnter;
  VoidDelegate onExit;
  VoidDelegate onUp;
  VoidDelegate onSelect;
  VoidDelegate onUpdateSelect;
  VoidDelegate onDragStart;
  Vector2Delegate onDrag;     // movement since the previous event
  Vector2Delegate onDragEnd;  // movement of the last event

  // The listener on go, added when there is none. go must exist.
  static UIEventTriggerListener* Get(eng::GameObject* go);
  // A callback that runs first, then second (either may be empty).
  static VoidDelegate Combine(VoidDelegate first, VoidDelegate second);

  void Fields(eng::FieldVisitor& v) override;

  void OnPointerClick(eng::PointerEventData& e) override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerEnter(eng::PointerEventData& e) override;
  void OnPointerExit(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnSelect(eng::BaseEventData& e) override;
  void OnUpdateSelected(eng::BaseEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;

  // Delivers the event, as the same kind, to the first element under its pointer that is not the
  // object the event system reports as hit (normally this one or a child of it).
  static void PassEvent(eng::PointerEventData& e, eng::EventKind kind);
};
