/*
 * AddTrigger appends a callback to the first entry of its kind, creating that entry when there is
 * none, and Run invokes the entries whose kind matches the delivered event.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/ComponentRegistry.h"

namespace eng {

int EventTrigger::AddTrigger(EventKind kind, std::function<void(BaseEventData&)> fn) {
  for (auto& e : triggers)
    if (e.eventID == kind) return e.callback.AddListener(std::move(fn));
  triggers.push_back({kind, {}});
  return triggers.back().callback.AddListener(std::move(fn));
}

void EventTrigger::Run(EventKind kind, BaseEventData& e) {
  for (std::size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].eventID == kind) triggers[i].callback.Invoke(e);
}

ENG_REGISTER_COMPONENT(EventTrigger)

}  // namespace eng
