#pragma once
// What the walks of the UI tree for drawing (UIRenderer) and for the state dump's list (UIDump)
// share: how a node's canvas groups and rect masks change the alpha and the clip that the node and
// its children are shown with, and a local rectangle's bounds in screen pixels. The canvas's ray
// targets (Canvas::RaycastGraphics) clip with the same rule (UIMaskClip), so a point is hit where
// it is drawn; alpha does not stop rays (a canvas group's blocksRaycasts does).
#include <cstdint>

#include <glm/mat4x4.hpp>

#include "engine/core/RectTransform.h"

namespace eng {

class GameObject;

// Component::uiRole bits of the parts a walk looks at.
inline constexpr std::uint8_t kUiGraphic = 1;
inline constexpr std::uint8_t kUiCanvasGroup = 2;
inline constexpr std::uint8_t kUiRectMask = 4;

struct UIWalkView {
  float alpha = 1.f;
  bool hasClip = false;
  Rect clip;  // screen pixels, while hasClip
};

// The axis-aligned screen bounds of `local` under `toScreen` (a node's local-to-screen matrix).
Rect UIScreenBounds(const glm::mat4& toScreen, const Rect& local);
// The part two rectangles share (empty, at the right place, when none).
Rect UIIntersect(const Rect& a, const Rect& b);
// The screen rectangle a rect mask on `rt` clips what is under it to (`toScreen`: rt's
// local-to-screen matrix).
Rect UIMaskClip(const RectTransform& rt, const glm::mat4& toScreen);
// Turns the view the parent passes into the one `go` shows itself and its children with: the
// alpha of its enabled canvas groups (one that ignores parent groups starts afresh), then the clip
// of its enabled rect masks. False when nothing at or under `go` can show: alpha 0, or a clip with
// nothing left.
bool EnterUINode(GameObject& go, const glm::mat4& toScreen, UIWalkView& view);

}  // namespace eng
