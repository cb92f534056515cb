/*
 * Subscribes HandleClick to the base button's own click event at Awake, and from there serves both
 * the sound and the OnClick callback.
 */
#include "game/ui/input/KelButton.h"

#include "engine/assets/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "game/services/SoundManager.h"

ENG_REGISTER_COMPONENT(KelButton)

void KelButton::Fields(eng::FieldVisitor& v) {
  Button::Fields(v);
  v("hasClickSe", hasClickSe);
  v("ac", ac);
  v("seType", seType);
}

void KelButton::Awake() {
  Button::Awake();
  // A repeated Awake must not subscribe again, or one click would call HandleClick twice.
  if (registered_) return;
  registered_ = true;
  onClick.AddListener([this] { HandleClick(); });
}

void KelButton::HandleClick() {
  if (hasClickSe) {
    if (SoundManager* sound = SoundManager::inst()) {
      if (ac) sound->PlaySe(ac);
      else sound->PlaySe(seType);
    }
  }
  if (OnClick) OnClick(gameObject());
}
