#pragma once
// Turns raw pointer input into UI events. One EventSystem per scene (current() is the first enabled
// one). Each queued pointer input is ray-cast against the canvases' graphics (front to back, in
// drawing order, respecting RectMask2D, CanvasGroup.blocksRaycasts, inactive objects and
// raycastTarget) and produces, per pointer id:
//   down  -> PointerDown to the nearest handler from the hit upwards (or the nearest click handler
//            becomes the pressed object), InitializePotentialDrag to the nearest drag handler;
//   move  -> enter/exit along the hovered chain; once the pointer is pixelDragThreshold pixels from
//            where it went down, BeginDrag then Drag to the drag handler; when that is not the
//            pressed object, the pressed object gets PointerUp at once and no click will follow;
//   up    -> PointerUp to the pressed object, PointerClick when released over it without a drag,
//            Drop / EndDrag after a drag.
// When it runs: the app's input hook calls EventSystem::ProcessCurrent() right after the backend has
// queued the frame's input; the component's Update calls Process() as well, so without that hook
// (tests, tools) events still arrive during Update. Input is consumed once, whoever calls first.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventData.h"

namespace eng {

struct PointerInput;
struct WheelInput;

class EventSystem : public Component {
 public:
  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Pixels a pressed pointer moves before a drag starts.
  int pixelDragThreshold = 10;
  // Two presses on one object within this many seconds count up clickCount.
  float doubleClickTime = 0.3f;

  static EventSystem* current();
  // Process() on the current event system, if there is one.
  static void ProcessCurrent();

  // Handles every pointer input queued since the last call; sends UpdateSelected once a frame.
  void Process();
  // Handles one pointer input (what Process does for each queued one).
  void HandlePointer(const PointerInput& input);
  void HandleWheel(const WheelInput& input);

  // Every graphic under the event's position, front to back.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go, BaseEventData* data = nullptr);
  bool alreadySelecting() const { return selecting_; }

  // True when the pointer (any pointer for -1) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The event data of a pointer id; null before its first input.
  PointerEventData* pointerData(int pointerId) const;

 private:
  struct Pointer {
    std::unique_ptr<PointerEventData> data;
    bool pressed = false;
  };
  Pointer& PointerFor(int id);
  void Raycast(PointerEventData& d);
  void ProcessPress(PointerEventData& d);
  void ProcessMove(PointerEventData& d);
  void ProcessDrag(PointerEventData& d);
  void ProcessRelease(PointerEventData& d, bool cancelled);
  void HandlePointerExitAndEnter(PointerEventData& d, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* current, BaseEventData& data);

  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  int lastSelectedUpdateFrame_ = -1;
  mutable std::vector<RaycastResult> scratch_;
};

}  // namespace eng
