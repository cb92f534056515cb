#pragma once
// Binder of the level select: its close button, its title, the scrolling grid of levels and the
// strip of pack tabs below it (a horizontal scroll view and the template of one tab).
#include "engine/ui/ScrollRect.h"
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
  eng::Ref<eng::ScrollRect> packs_sv;
  eng::Ref<eng::GameObject> packs_item;

 protected:
  void DoInit() override {
    Bind(btn_close, "btn_close");
    Bind(txtStr, "txtStr");
    Bind(sv, "sv");
    Bind(gird, "sv/gird");
    Bind(packs_sv, "packs/sv");
    Bind(packs_item, "packs/sv/list/item");
  }
};
