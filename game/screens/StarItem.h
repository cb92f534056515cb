#pragma once
// One star of the rating prompt: its lit image, its button, and its place in the row.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
}
class KelButton;

class StarItem : public eng::Component {
 public:
  eng::Ref<eng::Image> high;
  eng::Ref<KelButton> btn;
  int index = 0;

  void ShowLight(bool flag);
  void Fields(eng::FieldVisitor& v) override;
};
