/*
 * Turns an item step and an entry count into a content size and writes it to the object's own
 * rect. Refresh does the work: it remembers the count, asks FitColumns for the columns of a grid
 * and then sizes by the kind of layout. Update compares the current fit with the one last used and
 * runs Refresh again with the remembered count, so it has no effect before the first Refresh.
 */
#include "game/ui/list/KelGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

ENG_REGISTER_COMPONENT(KelGrid)

void KelGrid::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("columnLimit", columnLimit);
  v("maxColumns", maxColumns);
  v("sideMargin", sideMargin);
}

int KelGrid::FitColumns(const eng::LayoutGroup* lg) const {
  // A limit of 0 or less counts as 1, so the result is at least 1 and callers can divide by it.
  const int limit = std::max(1, columnLimit);
  auto* grid = dynamic_cast<const eng::GridLayoutGroup*>(lg);
  if (grid == nullptr || maxColumns <= limit || grid->startAxis != eng::GridLayoutGroup::Axis::Horizontal) return limit;
  eng::GameObject* parent = gameObject()->parent();
  eng::RectTransform* prt = parent ? parent->rectTransform() : nullptr;
  const float step = grid->cellSize.x + grid->spacing.x;
  if (prt == nullptr || step <= 0) return limit;
  // n columns need only n - 1 gaps, so one spacing is added before dividing by the step. With
  // width 510, margin 10, cell 90 and spacing 10, room is 500 and step 100: 5 columns, which take
  // 5 * 90 + 4 * 10 = 490, just what the margins leave.
  const float room = prt->rect().width - 2.f * sideMargin + grid->spacing.x;
  const int fit = static_cast<int>(std::floor(room / step));
  return std::clamp(fit, limit, maxColumns);
}

void KelGrid::Update() {
  if (!refreshed_ || maxColumns <= columnLimit) return;
  auto* lg = gameObject()->GetComponent<eng::LayoutGroup>();
  // columns_ holds the result of the last Refresh, so an unchanged fit costs no resizing.
  if (lg != nullptr && FitColumns(lg) != columns_) Refresh(lg, count_);
}

namespace {
// The extent of one item along an axis: the first item the layout places (what a list steps by),
// else the layout's own minimum, which is one item's extent when it holds one.
float ItemExtent(const eng::LayoutGroup* lg, int axis) {
  for (eng::RectTransform* child : lg->rectChildren())
    if (child != nullptr && child->gameObject()->activeSelf()) return child->size()[axis];
  return axis == 0 ? lg->minWidth() : lg->minHeight();
}
}  // namespace

void KelGrid::Refresh(eng::LayoutGroup* lg, int count) {
  if (lg == nullptr) return;
  auto* rt = gameObject()->rectTransform();
  if (rt == nullptr) return;
  refreshed_ = true;
  count_ = count;
  columns_ = std::max(1, columnLimit);
  cellWidth = ItemExtent(lg, 0);
  cellHeight = ItemExtent(lg, 1);
  glm::vec2 size = rt->size();
  if (auto* grid = dynamic_cast<eng::GridLayoutGroup*>(lg)) {
    // For a grid these become steps, cell plus gap, replacing the bare item extents taken above.
    cellWidth = grid->cellSize.x + grid->spacing.x;
    cellHeight = grid->cellSize.y + grid->spacing.y;
    const int limit = FitColumns(grid);
    // The layout must break its lines at the same column count the size is computed for.
    if (grid->constraint == eng::GridLayoutGroup::Constraint::FixedColumnCount) grid->constraintCount = limit;
    columns_ = limit;
    // Rounds up and gives at least one line: with a limit of 4, 8 entries give 7 / 4 + 1 = 2
    // lines, 9 give 3 and 0 give 1.
    const int lines = std::max(0, count - 1) / limit + 1;
    if (grid->startAxis == eng::GridLayoutGroup::Axis::Horizontal) {
      // The padding above the first line and below the last one scrolls with the content.
      size = {cellWidth * static_cast<float>(limit),
              cellHeight * static_cast<float>(lines) + static_cast<float>(grid->padding.vertical())};
    } else {
      // With a vertical start axis the limit counts the cells down one line, so lines add to the
      // width instead.
      size = {cellWidth * static_cast<float>(lines), cellHeight * static_cast<float>(limit)};
    }
  } else if (auto* h = dynamic_cast<eng::HorizontalLayoutGroup*>(lg)) {
    cellWidth += h->spacing;
    // The last item has no gap after it: 3 items of 100 with spacing 10 give 3 * 110 - 10 = 320.
    // The height stays as it was.
    size.x = cellWidth * static_cast<float>(count) - h->spacing;
  } else if (auto* v = dynamic_cast<eng::VerticalLayoutGroup*>(lg)) {
    cellHeight += v->spacing;
    size.y = cellHeight * static_cast<float>(count) - v->spacing;
  }
  rt->SetSize(size);
}
