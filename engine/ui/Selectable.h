#pragma once
// Base of interactive controls. Tracks whether the pointer is over it, pressed on it, and whether it
// is selected, and tints its target graphic with the colour of its state (disabled when not
// interactable, itself or through a CanvasGroup above it; then pressed, selected, highlighted,
// normal), fading over fadeDuration.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class CanvasGroup;
class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // the graphic on the same object when not set
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.1f;

  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  void Select();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 protected:
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool hasSelection() const { return selected_; }
  void EvaluateAndTransition(bool instant);

 private:
  // The groups on this object and above it, nearest first, with how many levels up each sits.
  // Kept until a group is created or goes or the hierarchy changes; their flags are read live.
  struct GroupLink {
    Ref<CanvasGroup> group;
    int level = 0;
  };
  void RefreshGroups() const;
  mutable std::vector<GroupLink> groups_;
  mutable std::uint64_t groupsHierarchyVersion_ = 0;
  mutable std::uint64_t groupsVersion_ = 0;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
  bool haveShownState_ = false;
  SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace eng
