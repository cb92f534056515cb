#pragma once
// Binder of the waiting window: it binds no children.
#include "game/ui/window/Window.h"

class WaitingWindowAutoProduce : public Window {
 protected:
  void DoInit() override {}
};
