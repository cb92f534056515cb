#pragma once
// Decides how many screen pixels one design unit covers. With ScaleWithScreenSize and
// MatchWidthOrHeight the scale factor is
//   pow(2, lerp(log2(screenW / refW), log2(screenH / refH), match))
// and the canvas spans screen / scaleFactor design units. A match of exactly 0 (width) or 1 (height)
// keeps that side at exactly the reference size and divides only the other one, so code that
// computes the design size as refW and screenH / (screenW / refW) agrees with the canvas bit for bit.
// Expand scales by the smaller ratio, so the whole reference fits: a portrait phone keeps the
// reference width and a wide window the reference height, the other side growing (again exactly).
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace eng {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  void Fields(FieldVisitor& v) override;

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{720, 1280};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 matches width, 1 matches height
  float scaleFactor = 1;         // ConstantPixelSize only
  float referencePixelsPerUnit = 100;

  // Pixels per design unit for a screen of that size.
  float ScaleFor(const glm::vec2& screen) const;
  // Size of the canvas in design units for a screen of that size.
  glm::vec2 CanvasSizeFor(const glm::vec2& screen) const;
};

}  // namespace eng
