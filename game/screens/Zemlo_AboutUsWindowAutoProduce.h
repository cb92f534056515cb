#pragma once
// Binder of the about screen: its close button and the two buttons that copy the contact.
#include "game/ui/input/KelButton.h"
#include "game/ui/window/Window.h"

class Zemlo_AboutUsWindowAutoProduce : public Window {
 public:
  eng::Ref<KelButton> btn_close;
  eng::Ref<KelButton> btn_pic;
  eng::Ref<KelButton> btn_copy;

 protected:
  void DoInit() override {
    Bind(btn_close, "btn_close");
    Bind(btn_pic, "btn_pic");
    Bind(btn_copy, "btn_copy");
  }
};
