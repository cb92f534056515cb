#pragma once
// Binder of the main menu: the four round buttons of the menu row, the start button and the
// cycling promotion button.
#include "game/ui/animation/InterpolateComponent.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/window/Window.h"

class Zemlo_MainWindowAutoProduce : public Window {
 public:
  eng::Ref<KelButton> rank;
  eng::Ref<KelButton> mark;
  eng::Ref<KelButton> set;
  eng::Ref<KelButton> help;
  eng::Ref<KelButton> btn_start;
  eng::Ref<InterpolateComponent> interpolate;

 protected:
  void DoInit() override {
    Bind(rank, "menu/rank");
    Bind(mark, "menu/mark");
    Bind(set, "menu/set");
    Bind(help, "menu/help");
    Bind(btn_start, "btn_start");
    Bind(interpolate, "interpolate");
  }
};
