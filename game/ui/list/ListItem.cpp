/*
 * Ties a clone to its list: DoInit subscribes the click, which goes to ListView::ClickItem, and
 * installs a forwarder that takes displayed records to the list's OnDisplayItemEvent.
 */
#include "game/ui/list/ListItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/ui/list/ListView.h"

ENG_REGISTER_COMPONENT(ListItem)

void ListItem::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("beSelected", beSelected);
  v("clickObj", clickObj);
}

void ListItem::DoInit(ListView* owner) {
  view = owner;
  if (beSelected) beSelected->SetActive(false);
  if (!clickObj) {
    clickObj = GetComponent<eng::Button>();
    if (!clickObj) clickObj = gameObject()->AddComponent<eng::Button>();
  }
  // Each DoInit adds a listener, so a second call would report a click twice.
  clickObj->onClick.AddListener([this] {
    if (view) view->ClickItem(this);
  });
  // Looks up the list's handler at each display, so one set later still works; OnInitEvent below
  // is copied once.
  OnDisplayEvent = [this](ListItem* item, const std::any& d) {
    if (view && view->OnDisplayItemEvent) view->OnDisplayItemEvent(item, d);
  };
  OnInitEvent = owner ? owner->OnInitItemEvent : nullptr;
  if (OnInitEvent) OnInitEvent(this);
}

void ListItem::OnDisplay(const std::any& d) {
  data = d;
  if (OnDisplayEvent) OnDisplayEvent(this, d);
}

void ListItem::AddCustomObj(const std::string& key, eng::Object* obj) { customObjs[key] = obj; }

void ListItem::RemoveCustomObj(const std::string& key) { customObjs.erase(key); }

void ListItem::SetBeSelected(bool flag) {
  if (beSelected) beSelected->SetActive(flag);
}
