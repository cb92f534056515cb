/*
 * Turns pointer and selection events into a tint on a target graphic. The handlers set or clear a
 * flag and then call EvaluateAndTransition, which derives one state from the flags and
 * IsInteractable and starts a colour fade when that state differs from the one last shown. Update
 * runs the same evaluation each time, so changes that arrive without an event, such as a
 * CanvasGroup being switched off, are picked up too. Enabling applies the tint at once, and
 * disabling clears the flags and puts the normal colour back.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Selectable::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("interactable", interactable);
  v("transition", transition);
  v("targetGraphic", targetGraphic);
  v("normalColor", normalColor);
  v("highlightedColor", highlightedColor);
  v("pressedColor", pressedColor);
  v("selectedColor", selectedColor);
  v("disabledColor", disabledColor);
  v("colorMultiplier", colorMultiplier);
  v("fadeDuration", fadeDuration);
}

// A graphic that is already assigned is kept. With none on the object either, the state is still
// tracked but nothing is tinted.
void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // The object may have been selected while this component was disabled, when selected_ had been
  // cleared, so the flag is read back from the event system.
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) selected_ = true;
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = selected_ = false;
  haveShownState_ = false;
  // Tints directly instead of going through EvaluateAndTransition, which would pick the disabled
  // colour for a control that is not interactable and mark a state as shown again.
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
    g->CrossFadeColor(normalColor * Color{colorMultiplier, colorMultiplier, colorMultiplier, colorMultiplier}, 0, true,
                      true);
}

void Selectable::Update() { EvaluateAndTransition(false); }

// Rebuilds the list only when one of the two version counters has moved, which keeps the
// per-update check in IsInteractable cheap. The walk starts at level 0, this object, and goes up,
// so the list is ordered by level; IsInteractable relies on that order to stop early.
void Selectable::RefreshGroups() const {
  const std::uint64_t hierarchy = GameObject::hierarchyVersion();
  const std::uint64_t groups = CanvasGroup::version();
  if (hierarchy == groupsHierarchyVersion_ && groups == groupsVersion_) return;
  groupsHierarchyVersion_ = hierarchy;
  groupsVersion_ = groups;
  groups_.clear();
  int level = 0;
  for (const GameObject* g = gameObject(); g; g = g->parent(), ++level)
    for (const auto& c : g->components())
      if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && !cg->destroyed()) groups_.push_back({cg, level});
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // As CanvasGroup::AllowsInteraction, over the kept groups: a group that ignores its parents
  // still lets the other groups on its own object have their say.
  RefreshGroups();
  // -1 means no limit yet. If a group at level 1 ignores its parents, other groups at level 1 are
  // still asked, and the first one at level 2 ends the loop.
  int stopLevel = -1;
  for (const GroupLink& link : groups_) {
    if (stopLevel >= 0 && link.level > stopLevel) break;
    CanvasGroup* cg = link.group.get();
    // A disabled group neither blocks interaction nor stops the walk through ignoreParentGroups.
    if (cg == nullptr || !cg->enabled()) continue;
    if (!cg->interactable) return false;
    if (cg->ignoreParentGroups) stopLevel = link.level;
  }
  return true;
}

// The order of the tests is the priority: a selected control under the pointer shows Selected, not
// Highlighted. The flags keep their values while the result is Disabled, so the right state
// appears once interaction is allowed again.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
  const SelectionState state = currentSelectionState();
  // Without this test, the call from Update would restart the fade each time. It also means a
  // colour field edited while the state stays the same is not applied until the next state change
  // or instant call.
  if (haveShownState_ && state == shownState_ && !instant) return;
  haveShownState_ = true;
  shownState_ = state;
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (g == nullptr) return;
  Color c = normalColor;
  switch (state) {
    case SelectionState::Normal:
      c = normalColor;
      break;
    case SelectionState::Highlighted:
      c = highlightedColor;
      break;
    case SelectionState::Pressed:
      c = pressedColor;
      break;
    case SelectionState::Selected:
      c = selectedColor;
      break;
    case SelectionState::Disabled:
      c = disabledColor;
      break;
  }
  // The multiplier fills all four channels, so it acts on alpha as well as on brightness.
  c = c * Color{colorMultiplier, colorMultiplier, colorMultiplier, colorMultiplier};
  g->CrossFadeColor(c, instant ? 0.f : fadeDuration, true, true);
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  // Makes no request while the event system is already in the middle of changing the selection.
  if (es == nullptr || es->alreadySelecting()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), &e);
  }
  // Recorded even when the control is not interactable: currentSelectionState still answers
  // Disabled then, but a control enabled during the press goes to Pressed.
  pointerDown_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  EvaluateAndTransition(false);
}

ENG_REGISTER_COMPONENT(Selectable)

}  // namespace eng
