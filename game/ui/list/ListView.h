#pragma once
// A reusable list inside a scroll view: one clone of the template item per record, clones parked in
// a private pool when the data shrinks and reused first-parked first, so that an item comes back at
// the same position when the same number of records is shown again. Clicks are reported by index.
#include <any>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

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
  // Recycled cells are drawn at this scale: the grid's cell size is what a cell covers on screen,
  // and the cell's own rect is that divided by the scale, so its contents grow with it.
  float cellScale = 1.0f;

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
  // Recycled form for long lists: `count` entries, but only the cells of the lines in view (and one
  // line either side) exist; as the list scrolls, cells leaving the view are handed the entries
  // coming in. Each entry is displayed through OnDisplayItemEvent with its index as the data, and
  // GetItemIndex / GetListItem speak of entry indices. The cells are placed like the grid's cells
  // (cell size, spacing, padding and alignment of the grid layout) in KelGrid::FitColumns columns,
  // so a layout that changes the column count (or a window of another width) changes this number.
  void SetCount(int count);
  bool IsRecycled() const { return recycled_; }
  int Count() const { return recycled_ ? count_ : static_cast<int>(items.size()); }
  // Scrolls so that entry `index` is in view: it stays put when the entry is already in view,
  // else the entry's line comes to the middle as far as the scroll range allows.
  void ScrollToIndex(int index);
  // Scrolls so that entry `index`'s line is the top line in view, as far as the scroll range allows.
  void ScrollIndexToTop(int index);
  // The first entry of the line at `fraction` of the view's height (0 its top, 0.5 its middle):
  // the line below when the point falls in the gap between two, the end line past the ends; -1
  // without entries.
  int IndexInView(float fraction) const;
  // Hands the cells the entries in view now (the list does it by itself once a frame). A change of
  // the grid's cell size, spacing or column count (a new layout, a resized window) re-places them.
  void RefreshWindow();
  void LateUpdate() override;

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
  // Recycled form: the grid's geometry and the first line in view.
  struct Geometry {
    glm::vec2 cell{100, 100};
    glm::vec2 step{100, 100};  // cell plus spacing
    glm::vec2 start{0, 0};     // top-left of the first cell in the content, y downwards
    int columns = 1;
    bool operator==(const Geometry&) const = default;
  };
  Geometry Measure() const;
  float ViewHeight() const;
  void PlaceCell(ListItem* item, int index, const Geometry& g);
  bool setUp_ = false;
  bool recycled_ = false;
  int count_ = 0;
  int firstLine_ = -1;  // the first line the cells were laid out for; -1 forces a new layout
  int lines_ = 0;       // lines of cells kept
  Geometry placed_;     // the geometry the cells were placed with
  bool hasPlaced_ = false;
};
