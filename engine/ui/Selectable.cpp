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

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) selected_ = true;
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = selected_ = false;
  haveShownState_ = false;
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
    g->CrossFadeColor(normalColor * Color{colorMultiplier, colorMultiplier, colorMultiplier, colorMultiplier}, 0, true,
                      true);
}

void Selectable::Update() { EvaluateAndTransition(false); }

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
  const SelectionState state = currentSelectionState();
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
  c = c * Color{colorMultiplier, colorMultiplier, colorMultiplier, colorMultiplier};
  g->CrossFadeColor(c, instant ? 0.f : fadeDuration, true, true);
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  if (es == nullptr || es->alreadySelecting()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), &e);
  }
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
