/*
 * Arranges children in equal cells, in passes that build on each other. The two calculate methods
 * turn the child count and the constraint into column and row counts and report the sizes these
 * need. SetLayoutHorizontal then only sizes the children, and SetLayoutVertical places them on
 * both axes, because the cell counts can depend on the final width and height. A child's own size
 * wishes are not consulted.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RectTransform.h"

namespace eng {

void GridLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v("startCorner", startCorner);
  v("startAxis", startAxis);
  v("cellSize", cellSize);
  v("spacing", spacing);
  v("constraint", constraint);
  v("constraintCount", constraintCount);
}

namespace {
// Rounds up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows. A divisor of zero or less returns
// a unchanged.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(rectChildren_.size());
  // A constraintCount below 1 is treated as 1, so it can serve as a divisor.
  const int k = std::max(1, constraintCount);
  int minColumns = 0, preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = k;
  } else if (constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, k);
  } else {
    minColumns = 1;
    // Aims at a roughly square grid: 7 children prefer 3 columns, as the root of 7 is about 2.65.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  // Each column brings one spacing, but there is one gap fewer than columns, so one spacing is
  // taken off. Three columns of 100 with spacing 10 and no padding give 330 - 10 = 320.
  SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                        padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren_.size());
  const int k = std::max(1, constraintCount);
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = CeilDiv(count, k);
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = k;
  } else {
    // The row count follows from the current width, so the width must be settled before this runs.
    const float width = rectTransform()->rect().width;
    // The added spacing makes up for the last column having no gap after it, and 0.001 keeps
    // rounding from losing a column that just fits. For width 320, cells of 100 and spacing 10,
    // 330.001 / 110 gives 3.
    const int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
    minRows = CeilDiv(count, cellCountX);
  }
  const float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const int count = static_cast<int>(rectChildren_.size());
  if (axis == 0) {
    // Sizes first; positions once both axes are known.
    for (RectTransform* child : rectChildren_) {
      child->SetAnchors({0, 1}, {0, 1});
      child->SetSizeDelta(cellSize);
    }
    return;
  }
  // With no children the upper bounds of the clamps below would fall under their lower bound of 1.
  if (count == 0) return;
  const Rect r = rectTransform()->rect();
  int cellCountX = 1, cellCountY = 1;
  const int k = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = k;
    if (count > cellCountX) cellCountY = CeilDiv(count, cellCountX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = k;
    if (count > cellCountY) cellCountX = CeilDiv(count, cellCountY);
  } else {
    cellCountX = cellSize.x + spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
    cellCountY = cellSize.y + spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                               (cellSize.y + spacing.y))));
  }
  // Relies on the order of Corner: odd values are the right-hand corners, values from 2 up the
  // lower ones. LowerRight is 3, giving 1 and 1.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, CeilDiv(count, cellsPerMainAxis));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, CeilDiv(count, cellsPerMainAxis));
  }
  // Size of the occupied cells without padding, so that the block is aligned by what it really
  // fills: 2 children under 3 fixed columns, filled horizontally, count as 2 columns wide.
  const glm::vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                           actualY * cellSize.y + (actualY - 1) * spacing.y};
  const glm::vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  // With 5 children in 3 columns filled horizontally, index 3 lands in column 0 of row 1; a
  // right-hand start corner mirrors it to column 3 - 1 - 0 = 2.
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(rectChildren_[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
    SetChildAlongAxis(rectChildren_[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

ENG_REGISTER_COMPONENT(GridLayoutGroup)

}  // namespace eng
