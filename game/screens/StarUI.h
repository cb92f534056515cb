#pragma once
// The rating prompt: a row of stars, a close button and a rate button that opens the game's store
// page. It grows in with its scale tween and shrinks out before it hides; either button marks the
// prompt answered. The template ("UI/StarUI") carries this component with its references set.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/window/Window.h"

namespace eng {
class TweenScale;
}
class KelButton;
class StarItem;

class StarUI : public Window {
 public:
  static StarUI* inst() { return ProduceFromTemplate(instance_, UIPath()); }
  // The instance if it was made (no creation).
  static StarUI* existing() { return instance_.get(); }

  std::vector<eng::Ref<StarItem>> stars;
  eng::Ref<KelButton> btnClose;
  eng::Ref<KelButton> btnRate;
  eng::Ref<eng::TweenScale> tw;

  void Fields(eng::FieldVisitor& v) override;

  // The star at position k was clicked: stars 0..k lit, the rest unlit.
  void OnStarClick(int k);
  // Both buttons: answered, then shrink out and hide.
  void Close();

 protected:
  void ReLoad() override { PreloadTemplate(UIPath()); }
  void DoInit() override;
  void DoShow() override;

 private:
  static std::string UIPath() { return "UI/StarUI"; }
  static inline eng::Ref<StarUI> instance_;
};
