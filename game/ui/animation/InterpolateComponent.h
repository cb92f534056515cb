#pragma once
// The main menu's cycling promotion button: one app of "table/Interpolate" at a time, its animated
// picture and its name; a tap opens the app's address, and the next app comes up whenever the
// animation ends (and at each PlayNext from the menu).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}
class KelButton;
class KelSpriteAnimationResources;

class InterpolateComponent : public eng::Component {
 public:
  eng::Ref<KelButton> btn;
  eng::Ref<KelSpriteAnimationResources> ani;
  eng::Ref<eng::Text> txt;
  int curIndex = 0;

  // Advances to the next row (wrapping), shows it and plays its animation.
  void PlayNext();

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
};
