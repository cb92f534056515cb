/*
 * Writes the time left of a running countdown to a text element, before each fixed step is
 * subtracted, in the format cutDownType picks.
 */
#include "game/effects/CutDownBar.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/shell/UtilsTime.h"

ENG_REGISTER_COMPONENT(CutDownBar)

void CutDownBar::Fields(eng::FieldVisitor& v) {
  CutDown::Fields(v);
  v("txt", txt);
  v("cutDownType", cutDownType);
}

void CutDownBar::DoTimeChange() {
  if (!txt) return;
  // Rounded up to the second being counted: 2.98 s left shows 3.
  const int n = static_cast<int>(curSecond) + 1;
  switch (cutDownType) {
    case CutDownType::MMSS: txt->text = UtilsTime::GetMMSSString(n); break;
    case CutDownType::HHMMSS: txt->text = UtilsTime::GetHHMMSSString(n); break;
    // Second lands here, as does any value outside the enum.
    default: txt->text = std::to_string(n); break;
  }
}
