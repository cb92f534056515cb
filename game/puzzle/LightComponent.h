#pragma once
// Switches a lit part of a car (or any coloured UI element) between its off and on colours, at
// once or as a fade.
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace eng {
class Graphic;
class TweenColor;
}  // namespace eng

class LightComponent : public eng::Component {
 public:
  std::function<void()> OnClose;  // raised when the part has turned off
  std::function<void()> OnOpen;   // raised when the part has turned on
  eng::Color close{0.5f, 0.5f, 0.5f, 1.0f};
  eng::Color open = eng::Color::White();
  eng::Ref<eng::Graphic> graphic;  // the element to colour; found on the object or below when unset
  bool isTween = false;
  float tweenDuration = 0.5f;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;

  void Open();
  void Open(const eng::Color& openColor);
  void Open(const eng::Color& closeColor, const eng::Color& openColor);
  void Close();

 private:
  void Fade(bool toOpen);

  eng::Ref<eng::TweenColor> tc;
  bool isOpen = false;
};
