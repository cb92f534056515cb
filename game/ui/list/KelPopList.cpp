/*
 * Finds the drop-down once, on the first SetDatas, and passes each list on to it.
 */
#include "game/ui/list/KelPopList.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

ENG_REGISTER_COMPONENT(KelPopList)

void KelPopList::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("dropDown", dropDown);
}

void KelPopList::SetDatas(const std::vector<std::string>& list, int startIndex) {
  if (!isInit) {
    isInit = true;
    if (!dropDown) dropDown = gameObject()->GetComponent<eng::Dropdown>();
  }
  eng::Dropdown* d = dropDown.get();
  if (d == nullptr) return;
  d->SetOptions(list);
  // Reading list.front() below needs at least one string.
  if (list.empty()) return;
  // The value is an index into the options, so those are set first.
  d->SetValue(startIndex);
  if (eng::Text* item = d->itemText.get()) item->text = list.front();
}
