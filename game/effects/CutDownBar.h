#pragma once
// A countdown that shows the time left on a text element: whole seconds rounded up, or mm:ss, or
// hh:mm:ss.
#include "game/shell/CutDown.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

class CutDownBar : public CutDown {
 public:
  enum class CutDownType { Second = 0, MMSS = 1, HHMMSS = 2 };

  eng::Ref<eng::Text> txt;
  CutDownType cutDownType = CutDownType::Second;

  void Fields(eng::FieldVisitor& v) override;

 protected:
  void DoTimeChange() override;
};
