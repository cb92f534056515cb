/*
 * Turns a screen size in pixels into a scale factor and, from that, a canvas size in design units.
 * CanvasSizeFor divides the screen by ScaleFor's result, then replaces the side that set the scale
 * with the reference value where rounding could have shifted it. Both work from the fields and the
 * argument alone.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace eng {

void CanvasScaler::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("uiScaleMode", uiScaleMode);
  v("referenceResolution", referenceResolution);
  v("screenMatchMode", screenMatchMode);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("scaleFactor", scaleFactor);
  v("referencePixelsPerUnit", referencePixelsPerUnit);
}

float CanvasScaler::ScaleFor(const glm::vec2& screen) const {
  // A zero or negative factor becomes 1, so CanvasSizeFor can divide by it.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
  const float wRatio = screen.x / referenceResolution.x;
  const float hRatio = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(wRatio, hRatio);
    case ScreenMatchMode::Shrink:
      return std::max(wRatio, hRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  // The ends are taken as plain ratios: log2 and pow would round them off by an ulp.
  if (match <= 0.f) return wRatio;
  if (match >= 1.f) return hRatio;
  // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give 2^0 = 1, where a
  // plain average would give 1.25.
  const float logW = std::log2(wRatio);
  const float logH = std::log2(hRatio);
  return std::pow(2.f, logW + (logH - logW) * match);
}

glm::vec2 CanvasScaler::CanvasSizeFor(const glm::vec2& screen) const {
  const float s = ScaleFor(screen);
  glm::vec2 size = screen / s;
  if (uiScaleMode != ScaleMode::ScaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0 ||
      screen.x <= 0 || screen.y <= 0)
    return size;
  // With Expand, 1080 x 2400 against 720 x 1280 has ratios 1.5 and 1.875, so the scale is 1.5 and
  // the canvas 720 x 1600.
  if (screenMatchMode == ScreenMatchMode::MatchWidthOrHeight) {
    if (matchWidthOrHeight <= 0.f)
      size.x = referenceResolution.x;
    else if (matchWidthOrHeight >= 1.f)
      size.y = referenceResolution.y;
  } else if (screenMatchMode == ScreenMatchMode::Expand) {
    // The side that sets the scale is the reference exactly; the other one grows.
    if (screen.x / referenceResolution.x <= screen.y / referenceResolution.y)
      size.x = referenceResolution.x;
    else
      size.y = referenceResolution.y;
  }
  return size;
}

ENG_REGISTER_COMPONENT(CanvasScaler)

}  // namespace eng
