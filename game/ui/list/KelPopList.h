#pragma once
// Fills the drop-down on the same object from a list of strings: one text option per string, the
// start entry selected, and the item template showing the first string.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Dropdown;
}

class KelPopList : public eng::Component {
 public:
  eng::Ref<eng::Dropdown> dropDown;  // looked up on this object at first use when not set
  bool isInit = false;

  // An empty list clears the options and leaves the selection and the item template alone.
  void SetDatas(const std::vector<std::string>& list, int startIndex);

  void Fields(eng::FieldVisitor& v) override;
};
