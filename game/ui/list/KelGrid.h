#pragma once
// Sizes the scrolled content after every change of a list, so the scroll range fits its entries:
// a horizontal or vertical list grows by one item step per entry, a grid by one line per
// columnLimit entries (at least one line). With maxColumns above columnLimit a horizontal grid
// takes as many columns as its parent's width holds (keeping sideMargin free at each side), from
// columnLimit up to maxColumns, and follows the parent when its width changes.
#include "engine/core/Component.h"

namespace eng {
class LayoutGroup;
}

class KelGrid : public eng::Component {
 public:
  int columnLimit = 1;
  int maxColumns = 0;
  float sideMargin = 0;
  float cellWidth = 0;
  float cellHeight = 0;

  void Refresh(eng::LayoutGroup* lg, int count);
  // Columns of the last Refresh.
  int columns() const { return columns_; }
  // The columns this grid takes now for that layout: columnLimit, or as many as the parent's width
  // holds (up to maxColumns).
  int FitColumns(const eng::LayoutGroup* lg) const;

  void Fields(eng::FieldVisitor& v) override;
  void Update() override;

 private:
  int columns_ = 0;
  int count_ = 0;
  bool refreshed_ = false;
};
