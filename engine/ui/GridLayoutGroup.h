#pragma once
// Children in cells of cellSize, spacing apart, filled along startAxis from startCorner. The
// constraint fixes the number of columns or rows; Flexible fits as many columns as the width holds.
// Sizes reported: minimum width = padding + the constrained (or one) column(s); minimum height =
// padding + the rows the children need at that width.
#include <glm/vec2.hpp>

#include "engine/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  void Fields(FieldVisitor& v) override;

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  glm::vec2 cellSize{100, 100};
  glm::vec2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void SetCellsAlongAxis(int axis);
};

}  // namespace eng
