#pragma once
// Delivery of one event to scene objects. Execute calls every active, enabled component on the
// target that handles the kind; ExecuteHierarchy walks from the target up through its parents and
// delivers to the first object that handles the kind (so a button's child label passes its press
// to the button, and a scroll view takes the drag of a button inside it).
#include "engine/ui/EventHandlers.h"

namespace eng {

class BaseEventData;
class GameObject;

class ExecuteEvents {
 public:
  // Pointer kinds need a PointerEventData; a BaseEventData alone is ignored for them.
  static bool Execute(GameObject* target, BaseEventData& data, EventKind kind);
  // The object that handled it, or null.
  static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& data, EventKind kind);
  // The first object from root upwards that handles the kind.
  static GameObject* GetEventHandler(GameObject* root, EventKind kind);
  static bool CanHandleEvent(const GameObject* go, EventKind kind);
  static const char* Name(EventKind kind);
};

}  // namespace eng
