#include "game/ui/list/ListView.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/input/UtilsGameObject.h"
#include "game/ui/list/KelGrid.h"

ENG_REGISTER_COMPONENT(ListView)

namespace {
bool Holds(const std::vector<eng::Ref<ListItem>>& v, const ListItem* item) {
  return std::any_of(v.begin(), v.end(), [item](const eng::Ref<ListItem>& r) { return r.get() == item; });
}
}  // namespace

void ListView::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("sv", sv);
  v("grid", grid);
  v("kelGrid", kelGrid);
  v("itemSources", itemSources);
}

void ListView::Awake() { Setup(); }

void ListView::Setup() {
  if (setUp_) return;
  setUp_ = true;
  if (!sv) sv = gameObject()->GetComponentInChildren<eng::ScrollRect>(true);
  if (!grid) grid = gameObject()->GetComponentInChildren<eng::LayoutGroup>(true);
  if (!kelGrid) kelGrid = gameObject()->GetComponentInChildren<KelGrid>(true);
  if (!itemSources) itemSources = gameObject()->GetComponentInChildren<ListItem>(true);
  if (itemSources) itemSources->gameObject()->SetActive(false);
  if (grid) itemParent = grid->transform();
  else if (itemSources) itemParent = itemSources->transform()->parent();
}

ListItem* ListView::GetNewItem() {
  Setup();
  if (!itemSources) return nullptr;
  if (!pools.empty()) {
    ListItem* item = pools.front().get();
    pools.erase(pools.begin());
    if (item != nullptr) return item;
    return GetNewItem();  // a parked clone was destroyed: try the next
  }
  eng::GameObject* copy = UtilsGameObject::Clone(itemSources->gameObject());
  if (copy == nullptr) return nullptr;
  if (itemParent) UtilsGameObject::SetParent(copy, itemParent->gameObject(), true);
  ListItem* item = copy->GetComponent<ListItem>();
  if (item != nullptr) item->DoInit(this);
  return item;
}

void ListView::AddItem(ListItem* item, bool needFresh) {
  if (item != nullptr && !item->destroyed()) {
    items.emplace_back(item);
    item->gameObject()->SetActive(true);
    if (itemParent) item->transform()->SetSiblingIndex(itemParent->childCount() - 1);
  }
  if (needFresh) Fresh();
}

void ListView::ReturnPool(ListItem* item) {
  if (item == nullptr || item->destroyed()) return;
  if (!Holds(pools, item)) pools.emplace_back(item);
  items.erase(std::remove_if(items.begin(), items.end(), [item](const eng::Ref<ListItem>& r) { return r.get() == item; }),
              items.end());
  item->gameObject()->SetActive(false);
}

void ListView::RemoveItem(ListItem* item, bool needFresh) {
  ReturnPool(item);
  if (needFresh) Fresh();
}

void ListView::ReturnPools() {
  for (const auto& ref : items) {
    ListItem* item = ref.get();
    if (item == nullptr) continue;
    if (!Holds(pools, item)) pools.emplace_back(item);
    item->gameObject()->SetActive(false);
  }
  items.clear();
}

void ListView::Fresh() {
  if (sv) sv->Rebuild();
  if (kelGrid) kelGrid->Refresh(grid.get(), static_cast<int>(items.size()));
  if (sv) sv->Rebuild();  // the bounds follow the new content size
}

void ListView::SetSelected(int index) {
  curIndex = index;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (ListItem* item = items[i].get()) item->SetBeSelected(static_cast<int>(i) == curIndex);
}

int ListView::GetItemIndex(const ListItem* item) const {
  if (item == nullptr) return -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == item) return static_cast<int>(i);
  return -1;
}

ListItem* ListView::GetListItem(int index) const {
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<std::size_t>(index)].get();
}

void ListView::ClickItem(ListItem* item) {
  const int i = GetItemIndex(item);
  SetSelected(i);
  if (OnClickEvent) OnClickEvent(i);
}
