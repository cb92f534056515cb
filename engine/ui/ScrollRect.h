#pragma once
// A scroll view: dragging moves the content's anchored position inside the viewport (its own rect
// when no viewport is set), along the enabled axes. After a release the content keeps moving with
// the drag's velocity, slowing by decelerationRate per second (inertia); content pulled past an edge
// stretches with resistance while dragged and springs back over about `elasticity` seconds
// (Elastic), stops hard at the edges (Clamped), or goes anywhere (Unrestricted).
// normalizedPosition is 0..1 per axis: (0, 0) shows the bottom-left end of the content, y = 1 the top.
// A mouse wheel or a touchpad over the view scrolls it a tenth of the view a notch, and the desktop's
// keys scroll it through ScrollBy; both stop at the ends of the content.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  UIEvent<glm::vec2> onValueChanged;

  RectTransform* viewRect() const;
  const glm::vec2& velocity() const { return velocity_; }
  void SetVelocity(const glm::vec2& v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(const glm::vec2& p);
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 1); }

  // Lays out the content now and refreshes the bounds (after changing what is in the list).
  void Rebuild();

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  // The share of the view's height (or width) one wheel notch scrolls.
  static constexpr float kWheelStep = 0.1f;
  // Moves what the view shows by `delta` in the view's units (y > 0 towards the top of the content,
  // x > 0 towards its right end), along the enabled axes, never past an end of the content; any
  // movement under way stops. Nothing while a finger drags it.
  void ScrollBy(glm::vec2 delta);
  // The view's size in its own units.
  glm::vec2 viewSize();

  // The spring and the stretch, exposed for tests of their shape.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
  static float RubberDelta(float overStretching, float viewSize);

 private:
  struct Bounds {
    glm::vec2 min{0, 0}, max{0, 0};
    glm::vec2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  void UpdateBounds();
  Bounds ContentBoundsInView() const;
  glm::vec2 CalculateOffset(const glm::vec2& delta) const;
  void SetContentAnchoredPosition(glm::vec2 position);
  void SetNormalizedPositionAxis(float value, int axis);
  void UpdatePrevData();

  glm::vec2 velocity_{0, 0};
  bool dragging_ = false;
  glm::vec2 pointerStartLocalCursor_{0, 0};
  glm::vec2 contentStartPosition_{0, 0};
  Bounds viewBounds_, contentBounds_;
  Bounds prevViewBounds_, prevContentBounds_;
  glm::vec2 prevPosition_{0, 0};
  bool hasPrev_ = false;
};

}  // namespace eng
