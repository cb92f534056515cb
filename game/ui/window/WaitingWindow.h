#pragma once
// A window that only waits ("waitingwindow"); nothing in this game shows it.
#include <string>

#include "game/ui/window/WaitingWindowAutoProduce.h"

class WaitingWindow : public WaitingWindowAutoProduce {
 public:
  static WaitingWindow* inst() { return Produce(instance_, UIPath()); }

 protected:
  void ReLoad() override { PreloadTemplate(UIPath()); }
  void DoInit() override { WaitingWindowAutoProduce::DoInit(); }
  void DoShow() override {}

 private:
  static std::string UIPath() { return "waitingwindow"; }
  static inline eng::Ref<WaitingWindow> instance_;
};
