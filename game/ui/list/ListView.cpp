/*
 * Fills a scroll view with clones of one template item, in two ways that share items, pools and
 * curIndex. The plain way, SetData, parks the clones on show, takes one per record and ends with
 * Fresh. The recycled way starts at SetCount, which switches the layout group off and keeps just
 * enough cells for the view; LateUpdate then has RefreshWindow hand them new entries as the
 * content scrolls. Measure supplies the geometry for placing, scrolling and IndexInView. An item's
 * index is its entryIndex in the recycled way, its position in items in the plain one.
 */
#include "game/ui/list/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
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

// Runs its body once, from whichever of Awake, GetNewItem or SetCount comes first, so the list can
// be filled before Awake. References already set win over the search. The template must be found
// before the first clone exists, since the search for a ListItem could otherwise pick a clone.
void ListView::Setup() {
  if (setUp_) return;
  setUp_ = true;
  if (!sv) sv = gameObject()->GetComponentInChildren<eng::ScrollRect>(true);
  if (!grid) grid = gameObject()->GetComponentInChildren<eng::LayoutGroup>(true);
  if (!kelGrid) kelGrid = gameObject()->GetComponentInChildren<KelGrid>(true);
  if (!itemSources) itemSources = gameObject()->GetComponentInChildren<ListItem>(true);
  if (itemSources) itemSources->gameObject()->SetActive(false);
  if (grid)
    itemParent = grid->transform();
  else if (itemSources)
    itemParent = itemSources->transform()->parent();
}

// Takes the longest-parked clone, or makes a new one when the pool is empty. DoInit runs for new
// clones alone, so a reused one keeps its earlier set-up. The caller has to put the result into
// items and activate it; null means there is no template or the clone could not be made.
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
    // A reused clone still has its old place among the siblings; moving it to the end keeps the
    // child order the same as the order of items.
    if (itemParent) item->transform()->SetSiblingIndex(itemParent->childCount() - 1);
  }
  if (needFresh) Fresh();
}

void ListView::ReturnPool(ListItem* item) {
  if (item == nullptr || item->destroyed()) return;
  // An item parked twice would later be handed out twice and stand for two records at once, hence
  // the check before adding.
  if (!Holds(pools, item)) pools.emplace_back(item);
  items.erase(
      std::remove_if(items.begin(), items.end(), [item](const eng::Ref<ListItem>& r) { return r.get() == item; }),
      items.end());
  item->gameObject()->SetActive(false);
}

void ListView::RemoveItem(ListItem* item, bool needFresh) {
  ReturnPool(item);
  if (needFresh) Fresh();
}

// Parks in list order, which lets GetNewItem hand the clones back in that order. References whose
// item is gone are dropped with the clear.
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
  if (kelGrid) kelGrid->Refresh(grid.get(), Count());
  if (sv) sv->Rebuild();  // the bounds follow the new content size
}

// In the recycled form the chosen entry may have no cell at the moment; curIndex remembers it, and
// RefreshWindow marks the cell that later receives that entry.
void ListView::SetSelected(int index) {
  curIndex = index;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (ListItem* item = items[i].get())
      item->SetBeSelected((recycled_ ? item->entryIndex : static_cast<int>(i)) == curIndex);
}

int ListView::GetItemIndex(const ListItem* item) const {
  if (item == nullptr) return -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == item) return recycled_ ? item->entryIndex : static_cast<int>(i);
  return -1;
}

ListItem* ListView::GetListItem(int index) const {
  if (recycled_) {
    if (index < 0) return nullptr;
    for (const auto& ref : items)
      if (ListItem* item = ref.get(); item != nullptr && item->entryIndex == index) return item;
    return nullptr;
  }
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<std::size_t>(index)].get();
}

void ListView::SetCount(int count) {
  // Setup has to come first, because grid and itemParent may still be unset and both are used
  // below.
  Setup();
  if (!recycled_) ReturnPools();  // cells of an earlier SetData
  recycled_ = true;
  count_ = std::max(0, count);
  // The list places its own cells; the grid keeps only its settings.
  if (grid) grid->SetEnabled(false);
  // Entry numbers may match the old ones while the data behind them differs. Clearing entryIndex
  // defeats the "already shows this entry" test in RefreshWindow, and clearing firstLine_ defeats
  // its early return, so the cells in the window are displayed again.
  for (const auto& ref : items)
    if (ListItem* item = ref.get()) item->entryIndex = -1;
  firstLine_ = -1;
  Fresh();
  RefreshWindow();
}

ListView::Geometry ListView::Measure() const {
  Geometry g;
  g.columns = kelGrid ? kelGrid->FitColumns(grid.get()) : 1;
  glm::vec2 spacing{0, 0};
  auto* gl = dynamic_cast<eng::GridLayoutGroup*>(grid.get());
  if (gl != nullptr) {
    g.cell = gl->cellSize;
    spacing = gl->spacing;
  } else if (itemSources) {
    if (auto* rt = itemSources->gameObject()->rectTransform()) g.cell = rt->sizeDelta();
  }
  g.step = g.cell + spacing;
  // Where the grid would put its first cell: padding, then the surplus shared out by the alignment.
  const int across = std::clamp(g.columns, 1, std::max(1, count_));
  // Rounds up, so a partly filled last line counts: 10 entries in 4 columns give (10 + 3) / 4 = 3
  // lines. An empty list is measured as one line.
  const int lines = std::max(1, (count_ + g.columns - 1) / g.columns);
  const glm::vec2 required{across * g.cell.x + (across - 1) * spacing.x, lines * g.cell.y + (lines - 1) * spacing.y};
  glm::vec2 size{0, 0};
  if (itemParent)
    if (auto* rt = itemParent->gameObject()->rectTransform()) size = rt->rect().size();
  if (gl != nullptr) {
    // The alignment value is read as a 3 by 3 table, column by remainder and row by quotient: 5
    // gives 5 % 3 = 2 and 5 / 3 = 1, so align is (1, 0.5), right edge and middle height. The
    // division by 3 must stay in integers.
    const int a = static_cast<int>(gl->childAlignment);
    const glm::vec2 align{(a % 3) * 0.5f, (a / 3) * 0.5f};
    const eng::RectOffset& pad = gl->padding;
    g.start.x = pad.left + (size.x - required.x - pad.horizontal()) * align.x;
    g.start.y = pad.top + (size.y - required.y - pad.vertical()) * align.y;
  }
  return g;
}

float ListView::ViewHeight() const {
  eng::RectTransform* view = sv ? sv->viewRect() : nullptr;
  return view ? view->rect().height : 0.0f;
}

void ListView::PlaceCell(ListItem* item, int index, const Geometry& g) {
  eng::RectTransform* rt = item->gameObject()->rectTransform();
  if (rt == nullptr) return;
  const float x = g.start.x + static_cast<float>(index % g.columns) * g.step.x;
  const float y = g.start.y + static_cast<float>(index / g.columns) * g.step.y;
  // Anchored to the content's top-left corner, as the grid anchors its cells.
  rt->SetAnchors({0, 1}, {0, 1});
  // The rect shrinks by the factor the scale enlarges it: at cellScale 2 a 100-wide cell gets a
  // 50-wide rect, drawn 100 wide again. This is why the pivot offset below uses g.cell and not the
  // rect's own size.
  rt->SetSizeDelta(g.cell / cellScale);
  if (rt->localScale().x != cellScale || rt->localScale().y != cellScale) rt->SetLocalScale({cellScale, cellScale, 1});
  rt->SetAnchoredPosition({x + g.cell.x * rt->pivot().x, -y - g.cell.y * (1.f - rt->pivot().y)});
}

void ListView::RefreshWindow() {
  if (!recycled_ || !itemParent) return;
  Geometry g = Measure();
  if (!hasPlaced_ || !(g == placed_)) {
    // The layout changed under the cells: size the content again and place every cell anew.
    if (kelGrid) kelGrid->Refresh(grid.get(), count_);
    // Refreshing the grid can change the content's rect, from which start is derived, so the first
    // measurement may be out of date.
    g = Measure();
    placed_ = g;
    hasPlaced_ = true;
    firstLine_ = -1;
    // Without this, a cell whose entry stays the same would be skipped below and remain at its old
    // position.
    for (const auto& ref : items)
      if (ListItem* item = ref.get()) item->entryIndex = -1;
  }
  const float viewH = ViewHeight();
  const int lineCount = (count_ + g.columns - 1) / g.columns;
  // Two lines more than the view's height needs: one for a line cut at the edge, one for the spare
  // line above. A view of 450 with a step of 100 gives 5 + 2 = 7 lines. The lower bound of 1 on
  // the step prevents a division by zero.
  const int keep = std::max(1, static_cast<int>(std::ceil(viewH / std::max(1.0f, g.step.y))) + 2);
  if (keep != lines_) {
    lines_ = keep;
    // Another number of cells changes which cell an entry belongs to, so the window must be dealt
    // out again even if its first line stays the same.
    firstLine_ = -1;
  }
  const int cells = std::min(count_, lines_ * g.columns);
  while (static_cast<int>(items.size()) < cells) {
    ListItem* item = GetNewItem();
    if (item == nullptr) break;
    item->entryIndex = -1;
    items.emplace_back(item);
  }
  while (static_cast<int>(items.size()) > cells) {
    ListItem* item = items.back().get();
    items.pop_back();
    if (item == nullptr) continue;
    item->entryIndex = -1;
    ReturnPool(item);
  }
  if (items.empty()) return;

  // How far the content's top has scrolled above the view's top.
  float scrolled = 0;
  // Pivot-independent: a content 1000 high with pivot 0.5 at position -500 yields -500 + 500 = 0,
  // unscrolled.
  if (auto* content = itemParent->gameObject()->rectTransform())
    scrolled = content->anchoredPosition().y + (1.f - content->pivot().y) * content->rect().height;
  const int inView = static_cast<int>(std::floor((scrolled - g.start.y) / std::max(1.0f, g.step.y)));
  // Starts one line above the first visible one and stops where the kept lines reach the end: with
  // 20 lines and 7 kept, first is at most 13.
  const int first = std::clamp(inView - 1, 0, std::max(0, lineCount - lines_));
  // The usual exit on a frame without enough scrolling to change the line.
  if (first == firstLine_) return;
  firstLine_ = first;

  // Entry i always lives in cell i mod cells, so a scroll of one line re-shows one line of cells.
  const int begin = first * g.columns;
  const int end = std::min(count_, begin + cells);
  std::vector<bool> used(items.size(), false);
  for (int i = begin; i < end; ++i) {
    // With 15 cells in 3 columns, moving first from 1 to 2 changes the range from 3..17 to 6..20.
    // Entries 18, 19 and 20 land in cells 3, 4 and 5, just left by entries 3, 4 and 5; the others
    // stay put.
    const auto slot = static_cast<std::size_t>(i % cells);
    ListItem* item = items[slot].get();
    used[slot] = true;
    if (item == nullptr) continue;
    if (!item->gameObject()->activeSelf()) item->gameObject()->SetActive(true);
    if (item->entryIndex == i) continue;
    // Set before OnDisplay, so that GetItemIndex already gives the new entry inside the display
    // callback.
    item->entryIndex = i;
    PlaceCell(item, i, g);
    item->SetBeSelected(i == curIndex);
    item->OnDisplay(std::any(i));
  }
  // A short last line leaves cells over: 10 entries, 4 columns and 8 cells starting at entry 4 use
  // cells 4 to 7, 0 and 1, so cells 2 and 3 are hidden.
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (used[k]) continue;
    if (ListItem* item = items[k].get()) {
      item->entryIndex = -1;
      item->gameObject()->SetActive(false);
    }
  }
}

void ListView::ScrollToIndex(int index) {
  if (!recycled_ || !sv || index < 0 || index >= count_ || !itemParent) return;
  auto* content = itemParent->gameObject()->rectTransform();
  if (content == nullptr) return;
  const Geometry g = Measure();
  const float viewH = ViewHeight();
  const float top = g.start.y + static_cast<float>(index / g.columns) * g.step.y;
  const float scrolled = content->anchoredPosition().y + (1.f - content->pivot().y) * content->rect().height;
  const float range = content->rect().height - viewH;
  if (range > 0 && (top < scrolled || top + g.cell.y > scrolled + viewH)) {
    // Centres the line: top 500, cell 100 and view 400 want 500 + 50 - 200 = 350. With a range of
    // 600 the normalized position is 1 - 350 / 600, as 1 stands for the top. The range test above
    // also keeps this division from dividing by zero.
    const float want = std::clamp(top + 0.5f * g.cell.y - 0.5f * viewH, 0.0f, range);
    sv->StopMovement();
    sv->SetVerticalNormalizedPosition(1.0f - want / range);
  }
  RefreshWindow();
}

void ListView::ScrollIndexToTop(int index) {
  if (!recycled_ || !sv || index < 0 || index >= count_ || !itemParent) return;
  auto* content = itemParent->gameObject()->rectTransform();
  if (content == nullptr) return;
  const Geometry g = Measure();
  const float range = content->rect().height - ViewHeight();
  if (range > 0) {
    // The line's top a spacing's width below the view's top, so its cells show whole.
    const float top = g.start.y + static_cast<float>(index / g.columns) * g.step.y - (g.step.y - g.cell.y);
    sv->StopMovement();
    sv->SetVerticalNormalizedPosition(1.0f - std::clamp(top, 0.0f, range) / range);
  }
  // Deals out the cells for the new position now, without waiting for LateUpdate.
  RefreshWindow();
}

int ListView::IndexInView(float fraction) const {
  if (!recycled_ || count_ <= 0 || !itemParent) return -1;
  const auto* content = itemParent->gameObject()->rectTransform();
  if (content == nullptr) return 0;
  const Geometry g = hasPlaced_ ? placed_ : Measure();
  const float scrolled = content->anchoredPosition().y + (1.f - content->pivot().y) * content->rect().height;
  // A gap between two lines counts to the line below it.
  const float y = scrolled + fraction * ViewHeight() - g.start.y + (g.step.y - g.cell.y);
  const int lines = (count_ + g.columns - 1) / g.columns;
  const int line = std::clamp(static_cast<int>(std::floor(y / std::max(1.0f, g.step.y))), 0, std::max(0, lines - 1));
  return line * g.columns;
}

void ListView::LateUpdate() {
  if (recycled_) RefreshWindow();
}

// The selection changes before the callback, which can therefore read the new curIndex. An item
// not in the list is reported as -1.
void ListView::ClickItem(ListItem* item) {
  const int i = GetItemIndex(item);
  SetSelected(i);
  if (OnClickEvent) OnClickEvent(i);
}
