#pragma once
// What colour and alpha tweens drive. A colour tween changes the first component on its object that
// has a colour: a UI graphic, or any component implementing ColorTweenTarget. An alpha tween prefers
// a group alpha (a CanvasGroup, or any component implementing AlphaTweenTarget), else the alpha of
// that colour.
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace eng {

class Component;
class GameObject;
class Graphic;
class CanvasGroup;

class ColorTweenTarget {
 public:
  virtual ~ColorTweenTarget() = default;
  virtual Color tweenColor() const = 0;
  virtual void SetTweenColor(const Color& c) = 0;
};

class AlphaTweenTarget {
 public:
  virtual ~AlphaTweenTarget() = default;
  virtual float tweenAlpha() const = 0;
  virtual void SetTweenAlpha(float alpha) = 0;
};

// A found target: the component and how to reach its colour or alpha.
class TweenTargetSlot {
 public:
  enum class Kind { None, Color, Alpha, Graphic, Group };
  // Looks the target up again only when the one found before is gone.
  bool Resolve(GameObject* go, bool wantAlpha);
  Kind kind() const { return target_ ? kind_ : Kind::None; }
  Color GetColor() const;
  void SetColor(const Color& c);
  float GetAlpha() const;
  void SetAlpha(float a);

 private:
  Ref<Component> target_;
  Kind kind_ = Kind::None;
  ColorTweenTarget* color_ = nullptr;
  Graphic* graphic_ = nullptr;
  CanvasGroup* group_ = nullptr;
  AlphaTweenTarget* alpha_ = nullptr;
};

}  // namespace eng
