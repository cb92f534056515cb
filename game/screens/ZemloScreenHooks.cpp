/*
 * Lets the script player open windows by name and passes a start-up level code on to the editor
 * window. Names are compared exactly, and each window is opened by its own show method.
 */
#include "game/screens/ZemloScreenHooks.h"

#include "engine/core/Log.h"
#include "game/screens/StarUI.h"
#include "game/screens/Zemlo_AboutUsWindow.h"
#include "game/screens/Zemlo_EditorWindow.h"
#include "game/screens/Zemlo_MoreWindow.h"

void ZemloOpenLevelAtStart(const std::string& code) { Zemlo_EditorWindow::SetStartCode(code); }

bool ZemloShowWindow(const std::string& name) {
  if (name == "Zemlo_AboutUsWindow") {
    if (Zemlo_AboutUsWindow* w = Zemlo_AboutUsWindow::inst()) {
      w->ShowByTransform();
      return true;
    }
  } else if (name == "Zemlo_EditorWindow") {
    if (Zemlo_EditorWindow* w = Zemlo_EditorWindow::inst()) {
      w->ShowNew();
      return true;
    }
  } else if (name == "StarUI") {
    if (StarUI* w = StarUI::inst()) {
      w->Show();
      return true;
    }
  } else if (name == "Zemlo_MoreWindow") {
    if (Zemlo_MoreWindow* w = Zemlo_MoreWindow::inst()) {
      w->ShowByTransform();
      return true;
    }
  }
  // Also reached when the name is known but inst() gave no window, because true is returned only
  // after a window was shown.
  eng::Log::Error("show-window: no window " + name);
  return false;
}
