#pragma once
// A reusable list inside a scroll view: one clone of the template item per record, clones parked in
// a private pool when the data shrinks and reused first-parked first, so that an item comes back at
// the same position when the same number of records is shown again. Clicks are reported by index.
#include <any>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/ui/list/ListItem.h"

namespace eng {
class LayoutGroup;
class ScrollRect;
}  // namespace eng
class KelGrid;

class ListView : public eng::Component {
 public:
  std::function<void(int index)> OnClickEvent;
  std::function<void(ListItem* item)> OnInitItemEvent;
  std::function<void(ListItem* item, const std::any& data)> OnDisplayItemEvent;
  eng::Ref<eng::ScrollRect> sv;
  eng::Ref<eng::LayoutGroup> grid;
  eng::Ref<KelGrid> kelGrid;
  eng::Ref<ListItem> itemSources;
  eng::Ref<eng::Transform> itemParent;
  std::vector<eng::Ref<ListItem>> items;
  std::vector<eng::Ref<ListItem>> pools;
  int curIndex = -1;

  // One item per record, in order; the selection is kept.
  template <class T>
  void SetData(const std::vector<T>& list) {
    ReturnPools();
    for (const T& record : list) {
      ListItem* item = GetNewItem();
      if (item == nullptr) continue;
      AddItem(item, false);
      item->OnDisplay(std::any(record));
    }
    Fresh();
  }
  void SetSelected(int index);
  int GetItemIndex(const ListItem* item) const;
  ListItem* GetListItem(int index) const;
  void Fresh();
  void ClickItem(ListItem* item);

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  void Setup();
  void AddItem(ListItem* item, bool needFresh);
  void RemoveItem(ListItem* item, bool needFresh);
  void ReturnPools();
  void ReturnPool(ListItem* item);
  ListItem* GetNewItem();
  bool setUp_ = false;
};
