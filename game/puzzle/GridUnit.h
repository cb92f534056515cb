#pragma once
// One cell of the board's backdrop.
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

class GridUnit : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> img;  // the cell's own image element

  void Fields(eng::FieldVisitor& v) override;
  void Init();
  void SetSize(float size, float space);
};
