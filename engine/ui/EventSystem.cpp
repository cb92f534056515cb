/*
 * Takes queued pointer and wheel input and turns it into events on scene objects. A pointer input
 * is ray-cast, then passed to the press, move, drag or release step, which picks its targets
 * through ExecuteEvents. One event data object per pointer lives across inputs and carries
 * position, pressed object, drag object and hover chain from step to step, so inputs must be
 * handled in the order they arrived. Selection is kept once per event system, apart from the
 * pointers. A process-wide reference decides which event system does the work.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"

namespace eng {

GameObject* BaseEventData::selectedObject() const {
  return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

namespace {
struct CurrentHolder {
  Ref<EventSystem> current;
  CurrentHolder() {
    RegisterProcessReset([this] { current.Reset(); });
  }
};
CurrentHolder& Holder() {
  static CurrentHolder h;
  return h;
}
}  // namespace

void EventSystem::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("pixelDragThreshold", pixelDragThreshold);
  v("doubleClickTime", doubleClickTime);
}

// The first one enabled claims the slot; one enabled while it is taken leaves it alone, and its
// Update then does nothing.
void EventSystem::OnEnable() {
  if (!Holder().current) Holder().current = this;
}

void EventSystem::OnDisable() {
  if (Holder().current.get() == this) Holder().current.Reset();
}

void EventSystem::Update() {
  if (current() == this) Process();
}

EventSystem* EventSystem::current() { return Holder().current.get(); }

void EventSystem::ProcessCurrent() {
  if (EventSystem* es = current()) es->Process();
}

void EventSystem::Process() {
  // This frame's pointers go into a list whose room is kept from frame to frame (a handler that
  // processes events again meanwhile gets a list of its own).
  static std::vector<PointerInput> kept;
  std::vector<PointerInput> pointers;
  pointers.swap(kept);
  Input::TakePointers(pointers);
  for (const PointerInput& p : pointers) HandlePointer(p);
  pointers.clear();
  // A nested call may already have put a buffer back, so the larger of the two is kept.
  if (pointers.capacity() > kept.capacity()) kept.swap(pointers);
  // A wheel is rare: its queue is taken whole (an empty one costs nothing).
  for (const WheelInput& w : Input::TakeWheels()) HandleWheel(w);
  const int frame = Time::frameCount();
  // Process can run twice in a frame, from the hook and from Update. The frame number is stored
  // before sending, so a handler that calls Process again does not cause a second UpdateSelected.
  if (frame != lastSelectedUpdateFrame_) {
    lastSelectedUpdateFrame_ = frame;
    if (GameObject* sel = selected_.get()) {
      BaseEventData data(this);
      ExecuteEvents::Execute(sel, data, EventKind::UpdateSelected);
    }
  }
}

// Creates the event data on first use; IsPointerOverGameObject relies on it being there.
// References into a std::map survive later inserts, so a handler may bring in a new pointer id
// while this one is in use.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
  Pointer& p = pointers_[id];
  if (!p.data) {
    p.data = std::make_unique<PointerEventData>(this);
    p.data->pointerId = id;
  }
  return p;
}

PointerEventData* EventSystem::pointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.data.get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (auto& [id, p] : pointers_)
    if ((pointerId < 0 || id == pointerId) && p.data->pointerEnter) return true;
  return false;
}

void EventSystem::HandlePointer(const PointerInput& input) {
  Pointer& p = PointerFor(input.pointerId);
  PointerEventData& d = *p.data;
  d.Reset();
  switch (input.phase) {
    case PointerPhase::Down:
      if (p.pressed) ProcessRelease(d, true);  // a lost release: end the old press first
      d.delta = {0, 0};
      d.position = input.position;
      Raycast(d);
      p.pressed = true;
      ProcessPress(d);
      break;
    case PointerPhase::Move:
      // The delta needs the old position, so it is taken before the overwrite: from (100, 50) to
      // (104, 47) gives (4, -3).
      d.delta = input.position - d.position;
      d.position = input.position;
      Raycast(d);
      ProcessMove(d);
      if (p.pressed) ProcessDrag(d);
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      // A release away from the last position moves there first.
      d.delta = input.position - d.position;
      d.position = input.position;
      Raycast(d);
      if (d.IsPointerMoving()) {
        ProcessMove(d);
        if (p.pressed) ProcessDrag(d);
      }
      if (p.pressed) ProcessRelease(d, input.phase == PointerPhase::Cancel);
      p.pressed = false;
      // A finger leaves when it lifts; the mouse stays where it is.
      if (input.pointerId != 0 || input.phase == PointerPhase::Cancel) HandlePointerExitAndEnter(d, nullptr);
      break;
    }
  }
}

void EventSystem::HandleWheel(const WheelInput& input) {
  // The wheel scrolls whatever is under the mouse, whether or not a button is held.
  PointerEventData d(this);
  d.pointerId = 0;
  d.position = input.position;
  d.scrollDelta = input.delta;
  Raycast(d);
  if (GameObject* target = d.pointerCurrentRaycast.gameObject.get())
    ExecuteEvents::ExecuteHierarchy(target, d, EventKind::Scroll);
}

void EventSystem::Raycast(PointerEventData& d) {
  RaycastAll(d, scratch_);
  if (scratch_.empty())
    d.pointerCurrentRaycast.Clear();
  else
    d.pointerCurrentRaycast = scratch_.front();
}

// Clears the selection when a press lands outside it. The nearest Select handler from the hit
// upwards is compared, so pressing a child that has no such handler keeps its selected parent,
// while pressing empty space gives null and deselects.
void EventSystem::DeselectIfSelectionChanged(GameObject* current, BaseEventData& data) {
  GameObject* handler = ExecuteEvents::GetEventHandler(current, EventKind::Select);
  if (handler != selected_.get()) SetSelectedGameObject(nullptr, &data);
}

void EventSystem::ProcessPress(PointerEventData& d) {
  GameObject* current = d.pointerCurrentRaycast.gameObject.get();
  d.eligibleForClick = true;
  d.delta = {0, 0};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  DeselectIfSelectionChanged(current, d);
  if (d.pointerEnter.get() != current) HandlePointerExitAndEnter(d, current);

  GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(current, d, EventKind::PointerDown);
  if (newPressed == nullptr) newPressed = ExecuteEvents::GetEventHandler(current, EventKind::PointerClick);
  const float now = Time::unscaledTime();
  // The interval runs from the previous press, since clickTime is rewritten each time. With 0.3 s,
  // presses on one object at 1.0, 1.2 and 1.6 count 1, 2 and then 1 again, as 0.4 is too long.
  if (newPressed != nullptr && newPressed == d.lastPress.get()) {
    d.clickCount = now - d.clickTime < doubleClickTime ? d.clickCount + 1 : 1;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  d.SetPointerPress(newPressed);
  d.rawPointerPress = current;

  d.pointerDrag = ExecuteEvents::GetEventHandler(current, EventKind::Drag);
  if (GameObject* drag = d.pointerDrag.get()) ExecuteEvents::Execute(drag, d, EventKind::InitializePotentialDrag);
}

void EventSystem::ProcessMove(PointerEventData& d) {
  HandlePointerExitAndEnter(d, d.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& d) {
  if (!d.IsPointerMoving() || !d.pointerDrag) return;
  if (!d.dragging) {
    const glm::vec2 moved = d.pressPosition - d.position;
    const float t = static_cast<float>(pixelDragThreshold);
    // Squared lengths are compared. With a threshold of 10, a move of (6, 8) gives 100 and starts
    // the drag, while (6, 7) gives 85 and does not. An InitializePotentialDrag handler can clear
    // useDragThreshold to do without the distance.
    if (!d.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= t * t) {
      ExecuteEvents::Execute(d.pointerDrag.get(), d, EventKind::BeginDrag);
      d.dragging = true;
      // A press that turned into a drag is never a click, even on an object that takes both.
      d.eligibleForClick = false;
    }
  }
  if (!d.dragging) return;
  if (d.pointerPress() != nullptr && d.pointerPress() != d.pointerDrag.get()) {
    ExecuteEvents::Execute(d.pointerPress(), d, EventKind::PointerUp);
    d.eligibleForClick = false;
    // Cleared so that ProcessRelease does not send this object a second PointerUp.
    d.SetPointerPress(nullptr);
    d.rawPointerPress = nullptr;
  }
  if (GameObject* drag = d.pointerDrag.get()) ExecuteEvents::Execute(drag, d, EventKind::Drag);
}

// Sends PointerUp, then a click or a drop, then EndDrag. The drag fields are cleared last, so a
// Drop handler can still read pointerDrag and dragging.
void EventSystem::ProcessRelease(PointerEventData& d, bool cancelled) {
  GameObject* current = d.pointerCurrentRaycast.gameObject.get();
  if (GameObject* press = d.pointerPress()) ExecuteEvents::Execute(press, d, EventKind::PointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler(current, EventKind::PointerClick);
  // Read again because a PointerUp handler may have changed it.
  GameObject* press = d.pointerPress();
  if (!cancelled && press != nullptr && press == clickHandler && d.eligibleForClick) {
    ExecuteEvents::Execute(press, d, EventKind::PointerClick);
  } else if (!cancelled && d.pointerDrag && d.dragging) {
    ExecuteEvents::ExecuteHierarchy(current, d, EventKind::Drop);
  }
  d.eligibleForClick = false;
  d.SetPointerPress(nullptr);
  d.rawPointerPress = nullptr;
  if (d.pointerDrag && d.dragging) ExecuteEvents::Execute(d.pointerDrag.get(), d, EventKind::EndDrag);
  d.dragging = false;
  d.pointerDrag = nullptr;
  // What the pointer is over may have ignored it while the press lasted: enter it afresh.
  if (!cancelled && current != d.pointerEnter.get()) {
    // With null, the objects still hovered get their exit and pointerEnter is emptied, so the
    // second call sends enter to the whole parent chain of current.
    HandlePointerExitAndEnter(d, nullptr);
    HandlePointerExitAndEnter(d, current);
  }
}

namespace {
// Finds the nearest object on both parent chains, counting a and b themselves; null when they
// share none or either is null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->parent())
    for (GameObject* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}
}  // namespace

// Exits what the pointer has left and enters what it has reached, leaving shared ancestors alone:
// from button A to button B under one panel, A exits, B enters and the panel hears nothing. A null
// newEnter means the pointer is over nothing.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& d, GameObject* newEnter) {
  if (newEnter == nullptr || !d.pointerEnter) {
    // Innermost first: up the chain from the entered object, then anything else still hovered.
    auto hovered = d.hovered;
    d.hovered.clear();
    for (GameObject* t = d.pointerEnter.get(); t; t = t->parent()) {
      auto it = std::find_if(hovered.begin(), hovered.end(), [t](const Ref<GameObject>& r) { return r.get() == t; });
      if (it == hovered.end()) continue;
      hovered.erase(it);
      ExecuteEvents::Execute(t, d, EventKind::PointerExit);
    }
    // What is left was hovered but is no longer on the parent chain, for example after being moved
    // to another parent.
    for (auto& h : hovered)
      if (GameObject* g = h.get()) ExecuteEvents::Execute(g, d, EventKind::PointerExit);
    if (newEnter == nullptr) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (d.pointerEnter.get() == newEnter) return;
  GameObject* common = FindCommonRoot(d.pointerEnter.get(), newEnter);
  if (GameObject* old = d.pointerEnter.get()) {
    for (GameObject* t = old; t && t != common; t = t->parent()) {
      ExecuteEvents::Execute(t, d, EventKind::PointerExit);
      std::erase_if(d.hovered, [t](const Ref<GameObject>& r) { return r.get() == t || !r; });
    }
  }
  d.pointerEnter = newEnter;
  for (GameObject* t = newEnter; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute(t, d, EventKind::PointerEnter);
    d.hovered.emplace_back(t);
  }
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* data) {
  // A call from inside a Select or Deselect handler is ignored, so selection changes cannot nest.
  if (selecting_) return;
  if (go == selected_.get()) return;
  selecting_ = true;
  BaseEventData local(this);
  BaseEventData& e = data ? *data : local;
  if (GameObject* old = selected_.get()) ExecuteEvents::Execute(old, e, EventKind::Deselect);
  // Changed between the two events: Deselect handlers still see the old selection, Select handlers
  // the new one.
  selected_ = go;
  if (go) ExecuteEvents::Execute(go, e, EventKind::Select);
  selecting_ = false;
}

// ---- ray casting ----

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  results.clear();
  const std::vector<Canvas*>& canvases = Canvas::RootCanvasesKept();
  // Front canvas first; inside a canvas, what is drawn last is in front.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    // Only the part this canvas appended is reversed. With canvas B in front of A, B adding b1, b2
    // and A adding a1, a2 gives b2, b1, a2, a1, indexed 0 to 3.
    const std::size_t start = results.size();
    (*it)->RaycastGraphics(data.position, results);
    std::reverse(results.begin() + static_cast<std::ptrdiff_t>(start), results.end());
  }
  for (std::size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

ENG_REGISTER_COMPONENT(EventSystem)

}  // namespace eng
