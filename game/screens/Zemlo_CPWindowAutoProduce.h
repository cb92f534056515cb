#pragma once
// Binder of the level select: its close button, its title and the scrolling grid of levels.
#include "game/services/KelLanguageComponent.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/list/KelGrid.h"
#include "game/ui/list/ListView.h"
#include "game/ui/window/Window.h"

class Zemlo_CPWindowAutoProduce : public Window {
 public:
  eng::Ref<KelButton> btn_close;
  eng::Ref<KelLanguageComponent> txtStr;
  eng::Ref<ListView> sv;
  eng::Ref<KelGrid> gird;

 protected:
  void DoInit() override {
    Bind(btn_close, "btn_close");
    Bind(txtStr, "txtStr");
    Bind(sv, "sv");
    Bind(gird, "sv/gird");
  }
};
