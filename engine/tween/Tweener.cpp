#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"

namespace eng {

namespace {
Tweener* g_current = nullptr;
// Sums of frame times fall a rounding short of 1; a play that close to its end has ended.
constexpr double kEndSlack = 1e-5;
}  // namespace

void Tweener::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("style", style);
  v("method", method);
  v("delay", delay);
  v("duration", duration);
  v("ignoreTimeScale", ignoreTimeScale);
}

Tweener* Tweener::current() { return g_current; }

float Tweener::Ease(TweenEase m, float f) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (m) {
    case TweenEase::Linear:
      return f;
    case TweenEase::EaseIn:
      return 1.f - std::sin(0.5f * pi * (1.f - f));
    case TweenEase::EaseOut:
      return std::sin(0.5f * pi * f);
    case TweenEase::EaseInOut:
      return f - std::sin(f * 2.f * pi) / (2.f * pi);
  }
  return f;
}

double Tweener::Now() const {
  Engine* e = Engine::Current();
  if (e == nullptr) return 0;
  return ignoreTimeScale ? e->clock().unscaledTime : e->clock().time;
}

void Tweener::OnEnable() {
  // Counting starts now, not at the previous frame's clock.
  lastTime_ = Now();
  clockValid_ = true;
}

void Tweener::Play(bool forward) {
  direction_ = forward ? 1 : -1;
  if (!enabled()) SetEnabled(true);  // OnEnable starts the clock when the object is live
  if (!isActiveAndEnabled()) return;
  if (!started_) {
    started_ = true;
    delayLeft_ = delay;
  }
  Sample(factor_, false);
}

void Tweener::ResetToBeginning() {
  started_ = false;
  factor_ = direction_ < 0 ? 1.f : 0.f;
  lastTime_ = Now();
  Sample(factor_, false);
}

void Tweener::Restart(bool forward) {
  direction_ = forward ? 1 : -1;
  ResetToBeginning();
  Play(forward);
}

void Tweener::SetTweenFactor(float factor) { factor_ = std::clamp(factor, 0.f, 1.f); }

void Tweener::Sample(float factor, bool finished) {
  const float f = std::clamp(factor, 0.f, 1.f);
  OnUpdate(Ease(method, f), finished);
}

void Tweener::AddOnFinished(std::function<void()> fn) {
  if (fn) onFinished_.push_back(std::move(fn));
}

void Tweener::SetOnFinished(std::function<void()> fn) {
  onFinished_.clear();
  AddOnFinished(std::move(fn));
}

void Tweener::PrepareBegin(float d) {
  duration = d;
  style = TweenStyle::Once;
  direction_ = 1;
  factor_ = 0;
  started_ = false;
  if (!enabled()) SetEnabled(true);
  else lastTime_ = Now();
}

void Tweener::FinishBegin() {
  if (duration <= 0) {
    factor_ = 1;
    Sample(1, true);
    SetEnabled(false);
  } else {
    Play(true);
  }
}

void Tweener::Update() {
  const double now = Now();
  if (!clockValid_) {
    lastTime_ = now;
    clockValid_ = true;
  }
  const double dt = std::max(0.0, now - lastTime_);
  lastTime_ = now;
  Tick(dt);
}

void Tweener::Tick(double dt) {
  if (!started_) {
    started_ = true;
    delayLeft_ = delay;
  }
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    dt = -delayLeft_;  // the part of this frame after the delay ran out
    delayLeft_ = 0;
  }
  const double step = duration > 0 ? dt / duration : 1.0;
  double f = factor_ + direction_ * step;

  if (style == TweenStyle::Loop) {
    if (f > 1 || f < 0) f -= std::floor(f);
  } else if (style == TweenStyle::PingPong) {
    if (f > 1) {
      f = 1 - (f - std::floor(f));
      direction_ = -1;
    } else if (f < 0) {
      f = -f;
      f -= std::floor(f);
      direction_ = 1;
    }
  } else if (duration <= 0 || (direction_ > 0 && f >= 1 - kEndSlack) || (direction_ < 0 && f <= kEndSlack)) {
    factor_ = direction_ > 0 ? 1.f : 0.f;
    Finished();
    return;
  }
  factor_ = static_cast<float>(std::clamp(f, 0.0, 1.0));
  Sample(factor_, false);
}

void Tweener::Finished() {
  Sample(factor_, true);
  SetEnabled(false);
  // The callbacks of this finish: ones added or replaced while they run take effect next time,
  // and a callback may play this tween again.
  if (onFinished_.empty()) return;
  const std::vector<std::function<void()>> calls = onFinished_;
  Tweener* before = g_current;
  g_current = this;
  Ref<Tweener> self(this);
  for (const auto& fn : calls) {
    fn();
    if (!self) break;  // a callback destroyed this tween
  }
  g_current = before;
}

}  // namespace eng
