#pragma once
// The root of a UI tree. A root canvas spans the screen: its RectTransform is sized to
// screen / scaleFactor design units and centred on the world origin, so world space under it is
// design units with (0, 0) at the centre of the screen. Screen pixels are
//   screen = canvasLocal * scaleFactor + screenSize / 2      (origin bottom-left, y up).
// Root canvases draw in order of sortingOrder, then of the hierarchy; a Canvas below another canvas
// is part of that canvas and has no effect of its own.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace eng {

class Camera;
class CanvasGroup;
class CanvasScaler;
class GameObject;
class Graphic;
class RectMask2D;
class RectTransform;
struct RaycastResult;

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  Canvas();
  ~Canvas() override;
  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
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

  // Appends the graphics below this root canvas that a pointer ray at a screen point hits, in
  // drawing order (back to front), one per object. Only graphics are tested: the list of them,
  // with the groups and masks above each, is kept until the hierarchy or the UI's make-up changes.
  void RaycastGraphics(const glm::vec2& screen, std::vector<RaycastResult>& out);
  // Active root canvases in drawing order, kept between calls; valid until the next call.
  static const std::vector<Canvas*>& RootCanvasesKept();
  // Graphics, canvases, groups and masks call this as they come, go, enable and disable.
  static void NoteRaycastTargetsChanged();

 private:
  // An object on the way down that has groups or masks; parent is the next one up (-1: none).
  struct RayNode {
    int parent = -1;
    int groupsBegin = 0, groupsEnd = 0;  // in rayGroups_, the object's groups last to first
    int masksBegin = 0, masksEnd = 0;    // in rayMasks_
  };
  struct RayMask {
    Ref<RectMask2D> mask;
    RectTransform* rect = nullptr;
  };
  struct RayTarget {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    int node = -1;
  };
  void RebuildRayTargets();
  void CollectRayTargets(GameObject* go, int node);
  bool MasksPass(int node, const glm::mat4& worldToScreen, const glm::vec2& screen);
  bool GroupsBlock(int node);
  std::vector<RayTarget> rayTargets_;
  std::vector<RayNode> rayNodes_;
  std::vector<Ref<CanvasGroup>> rayGroups_;
  std::vector<RayMask> rayMasks_;
  std::vector<signed char> rayMaskState_;   // per node during one query: -1 unknown, 0 out, 1 in
  std::vector<signed char> rayBlockState_;  // per node during one query: -1 unknown, 0 passes, 1 blocks
  std::uint64_t rayHierarchyVersion_ = 0;
  std::uint64_t rayVersion_ = 0;
};

}  // namespace eng
