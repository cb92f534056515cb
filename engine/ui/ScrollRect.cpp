/*
 * Scrolls by writing the content's anchored position, from drags, wheel steps and the per-frame
 * motion in LateUpdate. Limits come from CalculateOffset, which compares two boxes held in the
 * view's local space, so UpdateBounds has to run before it. A drag places the content directly
 * while LateUpdate samples its velocity; after release LateUpdate spends that velocity as inertia
 * or pulls the content back to an edge. LateUpdate also compares position and boxes with the last
 * recorded ones to raise onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"

namespace eng {

void ScrollRect::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("content", content);
  v("viewport", viewport);
  v("horizontal", horizontal);
  v("vertical", vertical);
  v("movementType", movementType);
  v("elasticity", elasticity);
  v("inertia", inertia);
  v("decelerationRate", decelerationRate);
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject()->rectTransform();
}

// The first LateUpdate after enabling then only records a baseline, without raising
// onValueChanged.
void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

// A damped spring step, with e approximating exp(-x) so large steps stay stable. From 0 towards
// 100 at rest, with smoothTime 0.1 and dt 0.02: x = 0.4, e is about 0.67, the output about 6.2 and
// the velocity about 536. The caller keeps velocity between calls.
float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0) return current;
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float originalTo = target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // Never overshoot the target.
  if ((originalTo - current > 0.f) == (output > originalTo)) {
    output = originalTo;
    // The output equals the target here, so this leaves a velocity of 0 and the spring ends at
    // rest.
    velocity = (output - originalTo) / dt;
  }
  return output;
}

// Turns the distance pulled past an edge into the distance shown. The result keeps the sign and
// approaches viewSize without reaching it: in a view of 400, a pull of 100 shows about 48 and a
// pull of 400 about 142.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float k = 1.f - 1.f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.f);
  return k * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
  Bounds b;
  RectTransform* c = content.get();
  RectTransform* view = viewRect();
  if (c == nullptr || view == nullptr) return b;
  // Going through world space includes the content's scale and rotation; the result is the
  // axis-aligned box around its four corners.
  const glm::mat4 toView = view->worldToLocalMatrix() * c->localToWorldMatrix();
  b.min = glm::vec2(std::numeric_limits<float>::max());
  b.max = glm::vec2(std::numeric_limits<float>::lowest());
  for (const glm::vec3& corner : c->GetLocalCorners()) {
    const glm::vec4 p = toView * glm::vec4(corner, 1.f);
    b.min = glm::min(b.min, glm::vec2(p));
    b.max = glm::max(b.max, glm::vec2(p));
  }
  return b;
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  if (view == nullptr) return;
  const Rect vr = view->rect();
  viewBounds_ = {vr.min(), vr.max()};
  contentBounds_ = ContentBoundsInView();
  if (content.get() == nullptr) return;
  // Content smaller than the view behaves as if it filled it, placed by its pivot.
  glm::vec2 size = contentBounds_.size();
  glm::vec2 center = (contentBounds_.min + contentBounds_.max) * 0.5f;
  const glm::vec2 pivot = content->pivot();
  // With a view of 0..400 and content at 300..400 with pivot 1, excess is 300, the centre moves
  // from 350 to 200 and the box becomes 0..400. CalculateOffset then sees no gap and leaves the
  // content at the top.
  const glm::vec2 excess = viewBounds_.size() - size;
  for (int axis = 0; axis < 2; ++axis)
    if (excess[axis] > 0) {
      center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
      size[axis] = viewBounds_.size()[axis];
    }
  contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that closes a gap at an edge once the content has moved by delta, or 0 on
// a disabled axis. With view 0..400 and content 0..1000, a delta of 50 gives -50, and a delta of
// -650 gives +50. The 0.001 tolerance absorbs rounding.
glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) const {
  glm::vec2 offset{0, 0};
  if (movementType == MovementType::Unrestricted) return offset;
  glm::vec2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
  if (horizontal) {
    const float maxOffset = viewBounds_.max.x - max.x;
    const float minOffset = viewBounds_.min.x - min.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  // UpdateBounds makes the content at least as large as the view, so both edges cannot show a gap
  // together and the order of these tests does not matter.
  if (vertical) {
    const float maxOffset = viewBounds_.max.y - max.y;
    const float minOffset = viewBounds_.min.y - min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

// A disabled axis keeps its current coordinate. The boxes are refreshed after a move, so later
// reads match the new position.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  if (!horizontal) position.x = c->anchoredPosition().x;
  if (!vertical) position.y = c->anchoredPosition().y;
  if (position != c->anchoredPosition()) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

// Pressing stops gliding content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || content.get() == nullptr) return;
  UpdateBounds();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, nullptr, pointerStartLocalCursor_);
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  glm::vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, nullptr, local)) return;
  UpdateBounds();
  // Measured from the start of the drag rather than the previous event, so rounding and the rubber
  // band's resistance do not build up.
  glm::vec2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
  // The boxes describe the content where it is now, so the delta is taken from the current
  // position, not from the drag's start.
  const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The position was just clamped to the edge; this adds back the damped stretch. An offset of
    // -100 in a view of 400 leaves the content about 48 past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled()) return;
  glm::vec2 notches = e.scrollDelta;
  // A list that scrolls one way takes a sideways wheel (a touchpad's) as its own axis: rightwards
  // is further on, down a list that goes down.
  if (vertical && !horizontal && std::abs(notches.x) > std::abs(notches.y)) notches = {0, -notches.x};
  // A wheel turned down, y = -1, becomes x = 1, towards the right end.
  if (horizontal && !vertical && std::abs(notches.y) > std::abs(notches.x)) notches = {-notches.y, 0};
  ScrollBy(notches * viewSize() * kWheelStep);
}

glm::vec2 ScrollRect::viewSize() {
  UpdateBounds();
  return viewBounds_.size();
}

void ScrollRect::ScrollBy(glm::vec2 delta) {
  RectTransform* c = content.get();
  if (c == nullptr || dragging_) return;
  UpdateBounds();
  velocity_ = {0, 0};
  // The view moving up the content is the content moving down under it.
  glm::vec2 position = c->anchoredPosition() - delta;
  // CalculateOffset returns 0 for Unrestricted, so the mode is switched for this one call to hold
  // the ends in every mode.
  const MovementType kept = movementType;
  movementType = MovementType::Clamped;
  position += CalculateOffset(position - c->anchoredPosition());
  movementType = kept;
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  UpdateBounds();
  // Unscaled time keeps scrolling independent of the game's time scale.
  const float dt = Time::unscaledDeltaTime();
  const glm::vec2 offset = CalculateOffset({0, 0});
  if (!dragging_ && (offset != glm::vec2(0, 0) || velocity_ != glm::vec2(0, 0)) && dt > 0) {
    glm::vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        // The spring's target is the current position plus the offset, which is where the content
        // meets the edge.
        position[axis] =
            SmoothDamp(c->anchoredPosition()[axis], c->anchoredPosition()[axis] + offset[axis], speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
        // velocity of 300 falls to 40.5 after one second. Below 1 unit per second it is set to 0,
        // so the motion ends.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Blends in the latest movement, 20% of it at dt = 0.02 and all of it from dt = 0.1, so one
    // uneven frame does not decide the release speed. This must precede UpdatePrevData, which
    // overwrites prevPosition_.
    const glm::vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = velocity_ + (newVelocity - velocity_) * std::min(dt * 10.f, 1.f);
  }
  if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      c->anchoredPosition() != prevPosition_) {
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    UpdatePrevData();
  }
}

void ScrollRect::UpdatePrevData() {
  if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition();
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  const float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
  // Content that fits has no range to divide by, so the result is just 0 or 1.
  if (cs <= vs || std::abs(cs - vs) < 0.001f) return viewBounds_.min.x > contentBounds_.min.x ? 1.f : 0.f;
  // With content at -200..800 and view 0..400, 200 of the 600 hidden units lie to the left, giving
  // 0.33.
  return (viewBounds_.min.x - contentBounds_.min.x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  const float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
  if (cs <= vs || std::abs(cs - vs) < 0.001f) return viewBounds_.min.y > contentBounds_.min.y ? 1.f : 0.f;
  return (viewBounds_.min.y - contentBounds_.min.y) / (cs - vs);
}

glm::vec2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(const glm::vec2& p) {
  SetNormalizedPositionAxis(p.x, 0);
  SetNormalizedPositionAxis(p.y, 1);
}

// Lays out the content first, since the position depends on its current size. With the view's
// minimum at 0, 600 hidden and a value of 0.25, the content's minimum goes to -150. The value is
// not clamped, and disabled axes move too because SetContentAnchoredPosition is bypassed.
void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  LayoutRebuilder::ForceRebuildLayoutImmediate(c);
  UpdateBounds();
  const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  const float minPosition = viewBounds_.min[axis] - value * hidden;
  glm::vec2 ap = c->anchoredPosition();
  const float next = ap[axis] + minPosition - contentBounds_.min[axis];
  if (std::abs(ap[axis] - next) > 0.01f) {
    ap[axis] = next;
    c->SetAnchoredPosition(ap);
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

// The layout runs first because the bounds are read from the content's resulting rect.
void ScrollRect::Rebuild() {
  if (RectTransform* c = content.get()) LayoutRebuilder::ForceRebuildLayoutImmediate(c);
  UpdateBounds();
}

ENG_REGISTER_COMPONENT(ScrollRect)

}  // namespace eng
