#pragma once
// A debug overlay for test builds: the debug-overlay key (F2 on desktop) toggles blue outlines around
// every area that receives pointer hits, that is every enabled graphic with raycastTarget on an
// active object under a root canvas, where no CanvasGroup above blocks rays. The outlines are thin
// images on an overlay canvas of their own, above every window, rebuilt each frame while shown.
// Outside test builds (no ProjectEntry in the scene with IsTest set) the key does nothing.
#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/shell/SingerMonoObject.h"

namespace eng {
class Canvas;
class GameObject;
class Graphic;
class Image;
}  // namespace eng

class UGUIColliderShow : public SingerMonoObject<UGUIColliderShow> {
 public:
  std::array<glm::vec3, 4> poses{};  // world corners of the rect being outlined, reused for each

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  bool shown() const { return shown_; }
  // Screen-pixel corners (bottom-left, top-left, top-right, bottom-right) of each outline drawn by
  // the last rebuild; empty while hidden.
  const std::vector<std::array<glm::vec2, 4>>& outlines() const { return outlines_; }

  static constexpr float kLineWidth = 2.f;  // screen pixels

 private:
  static bool TestBuild();
  void Rebuild();
  void Collect(eng::GameObject* go, bool blocks, eng::Canvas* canvas);
  void AddEdge(const glm::vec2& from, const glm::vec2& to);

  bool shown_ = false;
  eng::Ref<eng::Canvas> overlay_;
  std::vector<eng::Ref<eng::Image>> edges_;
  std::size_t used_ = 0;
  std::vector<std::array<glm::vec2, 4>> outlines_;
};
