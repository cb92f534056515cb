#pragma once
// What an event handler is told. BaseEventData for selection events; PointerEventData, one per
// pointer id and kept for the pointer's whole life, for pointer events. Positions and deltas are
// screen pixels (origin bottom-left, y up); delta is the movement since the previous event.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {

class EventSystem;
class Graphic;
class Canvas;

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
  virtual ~BaseEventData() = default;
  EventSystem* eventSystem;
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  GameObject* selectedObject() const;

 private:
  bool used_ = false;
};

// One hit of a pointer ray: the graphic's object, front to back by index.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  glm::vec2 screenPosition{0, 0};
  int sortingOrder = 0;
  int depth = 0;  // position in drawing order within its canvas
  int index = 0;  // position in the results, 0 = front
  bool isValid() const { return gameObject.get() != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left, Right, Middle };

  explicit PointerEventData(EventSystem* system = nullptr) : BaseEventData(system) {}

  int pointerId = 0;
  glm::vec2 position{0, 0};
  glm::vec2 delta{0, 0};
  glm::vec2 pressPosition{0, 0};
  InputButton button = InputButton::Left;
  int clickCount = 0;
  float clickTime = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  glm::vec2 scrollDelta{0, 0};

  Ref<GameObject> pointerEnter;     // the object the pointer is over (the hit, not a parent)
  Ref<GameObject> rawPointerPress;  // the hit when the pointer went down
  Ref<GameObject> pointerDrag;      // the object receiving the drag
  Ref<GameObject> lastPress;        // the previous pointerPress, for click counting
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;  // every object that got enter and not yet exit

  GameObject* pointerPress() const { return pointerPress_.get(); }
  void SetPointerPress(GameObject* go) {
    if (pointerPress_.get() == go) return;
    lastPress = pointerPress_.get();
    pointerPress_ = go;
  }
  GameObject* enterEventCamera() const { return nullptr; }
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }

 private:
  Ref<GameObject> pointerPress_;
};

}  // namespace eng
