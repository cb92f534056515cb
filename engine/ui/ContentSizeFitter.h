#pragma once
// Sizes its own rect to its layout sizes (a text to its text, a list content to its group).
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace eng {

class RectTransform;

class ContentSizeFitter : public Component, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  void Fields(FieldVisitor& v) override;

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 private:
  void Fit(int axis);
};

}  // namespace eng
