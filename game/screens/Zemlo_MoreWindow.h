#pragma once
// The more-games screen: the cross-promotion entries meant for the main page, taken anew every
// time the screen is shown (the catalogue may arrive after the first visit), in a recycled list:
// the cells of the lines in view are handed the entries that scroll in. A notice stands in for an
// empty list. The close button and the back key slide the menu back in.
#include <string>
#include <vector>

#include "game/outside/InterpolateNew.h"

#include "game/screens/Zemlo_MoreWindowAutoProduce.h"

class Zemlo_MoreWindow : public Zemlo_MoreWindowAutoProduce {
 public:
  static Zemlo_MoreWindow* inst() { return Produce(instance_, UIPath()); }
  static bool exists() { return static_cast<bool>(instance_); }

  eng::Ref<eng::GameObject> noApps;

  void DoPauseKey() override;
  // What the screen lists: the catalogue's entries for the main page, then every app the menu's
  // promotion tile can show that the catalogue does not have.
  static std::vector<Kel::Extends::InterpolateNew> Apps();

 protected:
  void ReLoad() override { PreloadTemplate(UIPath()); }
  void DoInit() override;
  void DoShow() override;
  void DoHide() override;

 private:
  static std::string UIPath() { return "UI/zemlo_morewindow"; }
  static inline eng::Ref<Zemlo_MoreWindow> instance_;
  std::vector<Kel::Extends::InterpolateNew> apps_;
};
