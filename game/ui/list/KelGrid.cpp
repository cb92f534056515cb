#include "game/ui/list/KelGrid.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

ENG_REGISTER_COMPONENT(KelGrid)

void KelGrid::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("columnLimit", columnLimit);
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
  cellWidth = ItemExtent(lg, 0);
  cellHeight = ItemExtent(lg, 1);
  glm::vec2 size = rt->size();
  if (auto* grid = dynamic_cast<eng::GridLayoutGroup*>(lg)) {
    cellWidth = grid->cellSize.x + grid->spacing.x;
    cellHeight = grid->cellSize.y + grid->spacing.y;
    const int limit = std::max(1, columnLimit);
    const int lines = std::max(0, count - 1) / limit + 1;
    if (grid->startAxis == eng::GridLayoutGroup::Axis::Horizontal) {
      size = {cellWidth * static_cast<float>(limit), cellHeight * static_cast<float>(lines)};
    } else {
      size = {cellWidth * static_cast<float>(lines), cellHeight * static_cast<float>(limit)};
    }
  } else if (auto* h = dynamic_cast<eng::HorizontalLayoutGroup*>(lg)) {
    cellWidth += h->spacing;
    size.x = cellWidth * static_cast<float>(count) - h->spacing;
  } else if (auto* v = dynamic_cast<eng::VerticalLayoutGroup*>(lg)) {
    cellHeight += v->spacing;
    size.y = cellHeight * static_cast<float>(count) - v->spacing;
  }
  rt->SetSize(size);
}
