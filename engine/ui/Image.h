#pragma once
// A sprite, or a plain colour when there is none, filling the rect. Simple stretches the sprite over
// the rect (or fits it, keeping its aspect, with preserveAspect); Sliced keeps the sprite's borders at
// their size and stretches the middle (nine-slice); Filled shows fillAmount of it, cut horizontally
// or vertically from fillOrigin.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace eng {

class Sprite;

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };

  void Fields(FieldVisitor& v) override;

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;  // Sliced: draw the middle part
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0: from the left / bottom, 1: from the right / top
  float fillAmount = 1.f;
  float pixelsPerUnitMultiplier = 1.f;

  void Draw(UIDrawContext& ctx) override;
  // Sizes the rect to the sprite's pixels at the canvas's reference pixels per unit.
  void SetNativeSize() override;
  // Design units per sprite pixel.
  float pixelsPerUnit() const;

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
};

}  // namespace eng
