#pragma once
// What a simulated advert looks like on the desktop: while the default ad SDK plays an interstitial
// or a rewarded video, a full-screen panel ("UI/AdOverlay") covers the UI root and counts the
// seconds down; a rewarded video can be closed early with its skip button (no reward). With a real
// SDK installed, or without a UI root, it shows nothing. Lives on the "AdmobAds" object.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

class AdOverlay : public eng::Component {
 public:
  void LateUpdate() override;
  // The overlay's object while it exists (tests, screenshots).
  eng::GameObject* panel() const { return panel_.get(); }

 private:
  bool EnsurePanel();
  eng::Ref<eng::GameObject> panel_;
  eng::Ref<eng::Text> countdown_;
  eng::Ref<eng::GameObject> skip_;
  bool failed_ = false;
};
