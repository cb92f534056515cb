#pragma once
// The root of a UI tree. A root canvas spans the screen: its RectTransform is sized to
// screen / scaleFactor design units and centred on the world origin, so world space under it is
// design units with (0, 0) at the centre of the screen. Screen pixels are
//   screen = canvasLocal * scaleFactor + screenSize / 2      (origin bottom-left, y up).
// Root canvases draw in order of sortingOrder, then of the hierarchy; a Canvas below another canvas
// is part of that canvas and has no effect of its own.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace eng {

class Camera;
class CanvasScaler;
class GameObject;
class RectTransform;

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  int sortingOrder = 0;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  CanvasScaler* scaler() const;
  // Pixels per design unit (1 without a scaler).
  float scaleFactor() const;
  // The canvas size in design units.
  glm::vec2 size() const;
  RectTransform* rectTransform() const;
  // Drives the root rect from the current screen size. Cheap; runs every frame and before drawing.
  void UpdateRect();

  glm::vec2 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec2& screen) const;
  // From this canvas's local space to screen pixels.
  glm::mat4 canvasToScreen() const;

  // The screen in pixels: Input's size when a backend has set it, else the current renderer's,
  // else the reference 720 x 1280.
  static glm::vec2 ScreenSize();
  // Active root canvases in drawing order (back to front).
  static std::vector<Canvas*> RootCanvases();
  // Sizes every root canvas and runs the layout of every tree, as drawing does first.
  static void ForceUpdateCanvases();
  // The root canvas an object is drawn by (on the object or above it); null when none.
  static Canvas* RootOf(const GameObject* go);
};

}  // namespace eng
