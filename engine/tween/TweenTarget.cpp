/*
 * Finds the component a colour or alpha tween drives and reads or writes it through one of four
 * typed pointers. Resolve does the search and keeps the result; the getters and setters only
 * switch on the kind and do not search, so Resolve has to run first. The tracked reference guards
 * the raw pointers: while it is empty, reads give opaque white or 1 and writes are dropped.
 */
#include "engine/tween/TweenTarget.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

bool TweenTargetSlot::Resolve(GameObject* go, bool wantAlpha) {
  // A target that is still there is kept even if wantAlpha differs from the earlier call or a
  // preferred component was added since.
  if (target_) return true;
  color_ = nullptr;
  alpha_ = nullptr;
  graphic_ = nullptr;
  group_ = nullptr;
  kind_ = Kind::None;
  if (go == nullptr) return false;
  if (wantAlpha) {
    // This pass covers all components before the colour pass starts, so a group listed after a
    // graphic still wins.
    for (auto& c : go->components()) {
      if (c->destroyed()) continue;
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
        group_ = g;
        kind_ = Kind::Group;
        target_ = c.get();
        return true;
      }
      if (auto* a = dynamic_cast<AlphaTweenTarget*>(c.get())) {
        alpha_ = a;
        kind_ = Kind::Alpha;
        target_ = c.get();
        return true;
      }
    }
  }
  for (auto& c : go->components()) {
    if (c->destroyed()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      graphic_ = g;
      kind_ = Kind::Graphic;
      target_ = c.get();
      return true;
    }
    if (auto* t = dynamic_cast<ColorTweenTarget*>(c.get())) {
      color_ = t;
      kind_ = Kind::Color;
      target_ = c.get();
      return true;
    }
  }
  return false;
}

Color TweenTargetSlot::GetColor() const {
  if (!target_) return Color::White();
  if (kind_ == Kind::Graphic) return graphic_->color;
  if (kind_ == Kind::Group) return {1, 1, 1, group_->alpha};
  if (kind_ == Kind::Color) return color_->tweenColor();
  return {1, 1, 1, alpha_->tweenAlpha()};
}

void TweenTargetSlot::SetColor(const Color& c) {
  if (!target_) return;
  if (kind_ == Kind::Graphic) {
    graphic_->color = c;
    return;
  }
  if (kind_ == Kind::Group) {
    group_->alpha = c.a;
    return;
  }
  if (kind_ == Kind::Color) color_->SetTweenColor(c);
  else alpha_->SetTweenAlpha(c.a);
}

float TweenTargetSlot::GetAlpha() const {
  if (!target_) return 1;
  if (kind_ == Kind::Graphic) return graphic_->color.a;
  if (kind_ == Kind::Group) return group_->alpha;
  return kind_ == Kind::Alpha ? alpha_->tweenAlpha() : color_->tweenColor().a;
}

void TweenTargetSlot::SetAlpha(float a) {
  if (!target_) return;
  if (kind_ == Kind::Graphic) {
    graphic_->color.a = a;
    return;
  }
  if (kind_ == Kind::Group) {
    group_->alpha = a;
    return;
  }
  if (kind_ == Kind::Alpha) {
    alpha_->SetTweenAlpha(a);
  } else {
    // Read, changed and written back whole, so red, green and blue keep their values.
    Color c = color_->tweenColor();
    c.a = a;
    color_->SetTweenColor(c);
  }
}

}  // namespace eng
