#pragma once
// Binder of the more-games screen: its close button and the scrolling list of the maker's apps.
#include "game/ui/input/KelButton.h"
#include "game/ui/list/KelGrid.h"
#include "game/ui/list/ListView.h"
#include "game/ui/window/Window.h"

class Zemlo_MoreWindowAutoProduce : public Window {
 public:
  eng::Ref<KelButton> btn_close;
  eng::Ref<ListView> sv;
  eng::Ref<KelGrid> gird;

 protected:
  void DoInit() override {
    Bind(btn_close, "btn_close");
    Bind(sv, "sv");
    Bind(gird, "sv/gird");
  }
};
