#include "game/screens/MoreGameItem.h"

#include "engine/core/ComponentRegistry.h"
#include "game/outside/InterpolateNewComponent.h"

ENG_REGISTER_COMPONENT(MoreGameItem)

void MoreGameItem::Fields(eng::FieldVisitor& v) {
  ListItem::Fields(v);
  v("interCom", interCom);
}

void MoreGameItem::DoInit(ListView* view) {
  ListItem::DoInit(view);
  if (!interCom) interCom = GetComponent<InterpolateNewComponent>();
}

void MoreGameItem::OnDisplay(const std::any& _data) {
  ListItem::OnDisplay(_data);
  if (!interCom) return;
  // A recycled list hands its cells an entry index, which the screen turns into the entry.
  if (const auto* entry = std::any_cast<Kel::Extends::InterpolateNew>(&_data))
    interCom->SetData(*entry);
  else if (!std::any_cast<int>(&_data))
    interCom->SetData(nullptr);
}
