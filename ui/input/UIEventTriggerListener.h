#pragma once
// Turns the pointer events that reach its object into the game's callbacks, at most one (possibly
// combined) callback per kind, called with the object and, for some kinds, a vector in screen
// pixels. With isPassEvent the event also goes on to the next element under the pointer.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class UIEventTriggerListener : public eng::Component {
 public:
  using VoidDelegate = std::function<void(eng::GameObject* go)>;
  using Vector2Delegate = std::function<void(eng::GameObject* go, glm::vec2 delta)>;

  bool isPassEvent = false;
  VoidDelegate onClick;
  Vector2Delegate onDown;
  VoidDelegate onEnter;
  VoidDelegate onExit;
  VoidDelegate onUp;
  VoidDelegate onSelect;
  VoidDelegate onUpdateSelect;
  VoidDelegate onDragStart;
  Vector2Delegate onDrag;
  Vector2Delegate onDragEnd;

  // The listener on go, added when there is none. go must exist.
  static UIEventTriggerListener* Get(eng::GameObject* go);
  // A callback that runs first, then second (either may be empty).
  static VoidDelegate Combine(VoidDelegate first, VoidDelegate second);

  void Fields(eng::FieldVisitor& v) override;
};
