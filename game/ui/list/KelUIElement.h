#pragma once
// Marks a child for the window-binding generator: the component type to bind and the field name.
// It has no behaviour at run time.
#include <string>

#include "engine/core/Component.h"

class KelUIElement : public eng::Component {
 public:
  std::string ComponentClassName = "GameObject";
  std::string ComponentName;
  void Fields(eng::FieldVisitor& v) override;
};
