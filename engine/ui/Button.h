#pragma once
// A Selectable that raises onClick when clicked (pressed and released over it without a drag) while
// interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  // Clicks the button from code, with the same conditions as a real click.
  void Press();
};

}  // namespace eng
