#pragma once
// Overrides the sizes a layout group sees for its object (values below 0 leave them to the other
// elements on the object), or takes the object out of its parent's layout altogether.
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace eng {

class LayoutElement : public Component, public ILayoutElement {
 public:
  void Fields(FieldVisitor& v) override;

  bool ignoreLayout = false;
  float minWidthValue = -1, minHeightValue = -1;
  float preferredWidthValue = -1, preferredHeightValue = -1;
  float flexibleWidthValue = -1, flexibleHeightValue = -1;
  int priority = 1;

  float minWidth() const override { return minWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
};

}  // namespace eng
