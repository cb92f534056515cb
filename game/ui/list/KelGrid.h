#pragma once
// Sizes the scrolled content after every change of a list, so the scroll range fits its entries:
// a horizontal or vertical list grows by one item step per entry, a grid by one line per
// columnLimit entries (at least one line).
#include "engine/core/Component.h"

namespace eng {
class LayoutGroup;
}

class KelGrid : public eng::Component {
 public:
  int columnLimit = 1;
  float cellWidth = 0;
  float cellHeight = 0;

  void Refresh(eng::LayoutGroup* lg, int count);

  void Fields(eng::FieldVisitor& v) override;
};
