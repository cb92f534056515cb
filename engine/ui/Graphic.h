#pragma once
// Base of everything a canvas draws: a colour, whether pointer rays can hit it, and the tint a
// Selectable's transition fades in (multiplied with the colour when drawing).
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace eng {

class Canvas;
class RectTransform;
class UIDrawContext;

class Graphic : public Component {
 public:
  Graphic();
  ~Graphic() override;
  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // Fades the tint to target over duration seconds (at once for 0). Without useAlpha the tint's
  // alpha stays as it is.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
  const Color& tint() const { return tint_; }
  // colour x tint x the alpha of the groups above.
  Color DrawColor(const UIDrawContext& ctx) const;

  // Emits this graphic's triangles in its local space.
  virtual void Draw(UIDrawContext& ctx) = 0;
  // Whether a point in local space hits this graphic; the whole rect by default.
  virtual bool Raycast(const glm::vec2& localPoint) const;
  // Sizes the rect to the content's natural size, where there is one.
  virtual void SetNativeSize() {}

 private:
  Color tint_ = Color::White();
  Color fadeFrom_ = Color::White();
  Color fadeTo_ = Color::White();
  float fadeElapsed_ = 0;
  float fadeDuration_ = 0;
  bool fadeUnscaled_ = false;
  bool fading_ = false;
};

}  // namespace eng
