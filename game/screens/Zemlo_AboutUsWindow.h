#pragma once
// The about screen: the game, its version, how coins are earned and spent, and a contact that two
// buttons "copy" (a toast confirms; nothing goes to the clipboard). The close button and the back
// key slide the menu back in.
#include <string>

#include "game/screens/Zemlo_AboutUsWindowAutoProduce.h"

class Zemlo_AboutUsWindow : public Zemlo_AboutUsWindowAutoProduce {
 public:
  static Zemlo_AboutUsWindow* inst() { return Produce(instance_, UIPath()); }
  static bool exists() { return static_cast<bool>(instance_); }

  void CopyWeChat();
  static std::string CoinRuleText();
  void DoPauseKey() override;

 protected:
  void ReLoad() override { PreloadTemplate(UIPath()); }
  void DoInit() override;
  // The coins' rule, in the current language, with the game's own amounts.
  void DoShow() override;

 private:
  static std::string UIPath() { return "UI/zemlo_aboutuswindow"; }
  static inline eng::Ref<Zemlo_AboutUsWindow> instance_;
};
