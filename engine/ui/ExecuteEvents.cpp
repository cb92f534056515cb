/*
 * Finds the components on an object that handle an event kind and calls them. A component handles
 * a kind by implementing its interface, which dynamic_cast tests at run time. Handles and Call are
 * parallel switches over EventKind: the first decides who receives an event, the second delivers
 * it. The parent walk in GetEventHandler uses the same tests for activity and handlers as Execute,
 * so both agree on who can receive an event.
 */
#include "engine/ui/ExecuteEvents.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"

namespace eng {

namespace {

// The dynamic_cast crosses from Component to an unrelated interface and gives null when the
// object's class lacks it. A kind added here needs its case in Call as well, or a handler is found
// and then not called.
bool Handles(Component* c, EventKind kind) {
  switch (kind) {
    case EventKind::PointerEnter:
      return dynamic_cast<IPointerEnterHandler*>(c) != nullptr;
    case EventKind::PointerExit:
      return dynamic_cast<IPointerExitHandler*>(c) != nullptr;
    case EventKind::PointerDown:
      return dynamic_cast<IPointerDownHandler*>(c) != nullptr;
    case EventKind::PointerUp:
      return dynamic_cast<IPointerUpHandler*>(c) != nullptr;
    case EventKind::PointerClick:
      return dynamic_cast<IPointerClickHandler*>(c) != nullptr;
    case EventKind::InitializePotentialDrag:
      return dynamic_cast<IInitializePotentialDragHandler*>(c) != nullptr;
    case EventKind::BeginDrag:
      return dynamic_cast<IBeginDragHandler*>(c) != nullptr;
    case EventKind::Drag:
      return dynamic_cast<IDragHandler*>(c) != nullptr;
    case EventKind::EndDrag:
      return dynamic_cast<IEndDragHandler*>(c) != nullptr;
    case EventKind::Drop:
      return dynamic_cast<IDropHandler*>(c) != nullptr;
    case EventKind::Scroll:
      return dynamic_cast<IScrollHandler*>(c) != nullptr;
    case EventKind::UpdateSelected:
      return dynamic_cast<IUpdateSelectedHandler*>(c) != nullptr;
    case EventKind::Select:
      return dynamic_cast<ISelectHandler*>(c) != nullptr;
    case EventKind::Deselect:
      return dynamic_cast<IDeselectHandler*>(c) != nullptr;
    case EventKind::Submit:
      return dynamic_cast<ISubmitHandler*>(c) != nullptr;
    case EventKind::Cancel:
      return dynamic_cast<ICancelHandler*>(c) != nullptr;
  }
  return false;
}

// Kinds not listed count as pointer kinds, so a new kind that carries only BaseEventData has to be
// added here, or Execute refuses it.
bool IsPointerKind(EventKind kind) {
  switch (kind) {
    case EventKind::UpdateSelected:
    case EventKind::Select:
    case EventKind::Deselect:
    case EventKind::Submit:
    case EventKind::Cancel:
      return false;
    default:
      return true;
  }
}

// Requires that Handles returned true for this component and kind, as the cast results are used
// without a null check.
void Call(Component* c, BaseEventData& data, EventKind kind) {
  // Selection events carry only BaseEventData; a pointer handler given one is skipped rather than
  // handed an object of the wrong type.
  auto* p = dynamic_cast<PointerEventData*>(&data);
  if (p == nullptr && IsPointerKind(kind)) return;
  switch (kind) {
    case EventKind::PointerEnter:
      dynamic_cast<IPointerEnterHandler*>(c)->OnPointerEnter(*p);
      break;
    case EventKind::PointerExit:
      dynamic_cast<IPointerExitHandler*>(c)->OnPointerExit(*p);
      break;
    case EventKind::PointerDown:
      dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown(*p);
      break;
    case EventKind::PointerUp:
      dynamic_cast<IPointerUpHandler*>(c)->OnPointerUp(*p);
      break;
    case EventKind::PointerClick:
      dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(*p);
      break;
    case EventKind::InitializePotentialDrag:
      dynamic_cast<IInitializePotentialDragHandler*>(c)->OnInitializePotentialDrag(*p);
      break;
    case EventKind::BeginDrag:
      dynamic_cast<IBeginDragHandler*>(c)->OnBeginDrag(*p);
      break;
    case EventKind::Drag:
      dynamic_cast<IDragHandler*>(c)->OnDrag(*p);
      break;
    case EventKind::EndDrag:
      dynamic_cast<IEndDragHandler*>(c)->OnEndDrag(*p);
      break;
    case EventKind::Drop:
      dynamic_cast<IDropHandler*>(c)->OnDrop(*p);
      break;
    case EventKind::Scroll:
      dynamic_cast<IScrollHandler*>(c)->OnScroll(*p);
      break;
    case EventKind::UpdateSelected:
      dynamic_cast<IUpdateSelectedHandler*>(c)->OnUpdateSelected(data);
      break;
    case EventKind::Select:
      dynamic_cast<ISelectHandler*>(c)->OnSelect(data);
      break;
    case EventKind::Deselect:
      dynamic_cast<IDeselectHandler*>(c)->OnDeselect(data);
      break;
    case EventKind::Submit:
      dynamic_cast<ISubmitHandler*>(c)->OnSubmit(data);
      break;
    case EventKind::Cancel:
      dynamic_cast<ICancelHandler*>(c)->OnCancel(data);
      break;
  }
}

bool Live(const Component* c) { return !c->destroyed() && c->isActiveAndEnabled(); }

}  // namespace

bool ExecuteEvents::CanHandleEvent(const GameObject* go, EventKind kind) {
  if (go == nullptr || go->destroyed() || !go->activeInHierarchy()) return false;
  for (auto& c : go->components())
    if (Live(c.get()) && Handles(c.get(), kind)) return true;
  return false;
}

// Returns whether the target had a handler when the list was built, even if that handler was
// destroyed or disabled before its turn.
bool ExecuteEvents::Execute(GameObject* target, BaseEventData& data, EventKind kind) {
  if (target == nullptr || target->destroyed() || !target->activeInHierarchy()) return false;
  if (IsPointerKind(kind) && dynamic_cast<PointerEventData*>(&data) == nullptr) return false;
  // Collected first: a handler may add or destroy components. An object has a few handlers at
  // most, kept on the stack: a drag sends an event every frame.
  constexpr std::size_t kInPlace = 8;
  Ref<Component> inPlace[kInPlace];
  std::vector<Ref<Component>> more;
  std::size_t count = 0;
  for (auto& c : target->components()) {
    if (!Live(c.get()) || !Handles(c.get(), kind)) continue;
    // The first eight go on the stack and the rest into more: with ten handlers, numbers 8 and 9
    // counted from zero become more[0] and more[1].
    if (count < kInPlace) inPlace[count] = c.get();
    else more.emplace_back(c.get());
    ++count;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Ref<Component>& h = i < kInPlace ? inPlace[i] : more[i - kInPlace];
    // Checked again because an earlier handler in this loop may have destroyed or disabled this
    // one.
    if (Component* c = h.get(); c && Live(c)) Call(c, data, kind);
  }
  return count > 0;
}

// Starts with root itself and passes over objects that are inactive or have no live handler; a
// null root gives null.
GameObject* ExecuteEvents::GetEventHandler(GameObject* root, EventKind kind) {
  for (GameObject* g = root; g; g = g->parent())
    if (CanHandleEvent(g, kind)) return g;
  return nullptr;
}

// One object at most is the target: ancestors above it are not called, even if they handle the
// kind too.
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, BaseEventData& data, EventKind kind) {
  GameObject* target = GetEventHandler(root, kind);
  if (target == nullptr) return nullptr;
  Execute(target, data, kind);
  return target;
}

const char* ExecuteEvents::Name(EventKind kind) {
  // Indexed by the enum's value, so the names must stay in the order EventKind declares its kinds.
  static const char* const names[] = {
      "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick", "InitializePotentialDrag",
      "BeginDrag",    "Drag",        "EndDrag",     "Drop",      "Scroll",       "UpdateSelected",
      "Select",       "Deselect",    "Submit",      "Cancel"};
  return names[static_cast<int>(kind)];
}

}  // namespace eng
