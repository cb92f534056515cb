#pragma once
// Shows one of three looks of an object (original, glow, outline) and hides the other two.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DemoScript : public eng::Component {
 public:
  eng::Ref<eng::GameObject> objOriginal;
  eng::Ref<eng::GameObject> objGlow;
  eng::Ref<eng::GameObject> objOutline;

  void Fields(eng::FieldVisitor& v) override;
  void ToggleOriginal(bool on);
  void ToggleGlow(bool on);
  void ToggleOutline(bool on);

 private:
  void Toggle(eng::GameObject* own, eng::GameObject* other1, eng::GameObject* other2, bool on);
};
