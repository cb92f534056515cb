#pragma once
// Receives every kind of UI event that reaches its object. Each virtual method runs the callbacks
// added for its kind (AddTrigger); a subclass overrides the methods it wants and calls the base for
// the default behaviour. Note that, taking drags as well, it keeps a drag from reaching a scroll view
// above it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
 public:
  struct Entry {
    EventKind eventID;
    UIEvent<BaseEventData&> callback;
  };
  std::vector<Entry> triggers;

  // Adds a callback for a kind; returns its id within that kind's entry.
  int AddTrigger(EventKind kind, std::function<void(BaseEventData&)> fn);

  void OnPointerEnter(PointerEventData& e) override { Run(EventKind::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Run(EventKind::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Run(EventKind::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Run(EventKind::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Run(EventKind::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Run(EventKind::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Run(EventKind::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Run(EventKind::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Run(EventKind::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Run(EventKind::Drop, e); }
  void OnScroll(PointerEventData& e) override { Run(EventKind::Scroll, e); }
  void OnUpdateSelected(BaseEventData& e) override { Run(EventKind::UpdateSelected, e); }
  void OnSelect(BaseEventData& e) override { Run(EventKind::Select, e); }
  void OnDeselect(BaseEventData& e) override { Run(EventKind::Deselect, e); }
  void OnSubmit(BaseEventData& e) override { Run(EventKind::Submit, e); }
  void OnCancel(BaseEventData& e) override { Run(EventKind::Cancel, e); }

 protected:
  void Run(EventKind kind, BaseEventData& e);
};

}  // namespace eng
