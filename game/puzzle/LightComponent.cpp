/*
 * Sets a graphic to one of two colours, or tweens it there, and raises the matching callback once
 * the change is done. Open and Close either write the colour and raise the callback at once or
 * hand over to Fade, which keeps one tween and restarts it for each change. The direction kept in
 * isOpen tells the shared finish handler which callback to raise.
 */
#include "game/puzzle/LightComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenColor.h"
#include "engine/ui/Graphic.h"
#include "game/shell/UtilsEvent.h"

ENG_REGISTER_COMPONENT(LightComponent)

void LightComponent::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("close", close);
  v("open", open);
  v("graphic", graphic);
  v("isTween", isTween);
  v("tweenDuration", tweenDuration);
}

void LightComponent::Awake() {
  if (graphic) return;
  graphic = GetComponent<eng::Graphic>();
  if (!graphic && gameObject()) graphic = gameObject()->GetComponentInChildren<eng::Graphic>(true);
}

void LightComponent::Open() {
  if (!graphic) return;
  if (isTween) {
    Fade(true);
    return;
  }
  graphic->color = open;
  UtilsEvent::Excute(OnOpen);
}

void LightComponent::Open(const eng::Color& openColor) {
  open = openColor;
  Open();
}

void LightComponent::Open(const eng::Color& closeColor, const eng::Color& openColor) {
  close = closeColor;
  if (!graphic) return;
  // The off colour is shown first so that a fade, which starts from the present colour, runs from
  // closeColor to openColor.
  graphic->color = close;
  open = openColor;
  Open();
}

void LightComponent::Close() {
  if (isTween) {
    Fade(false);
    return;
  }
  if (!graphic) return;
  graphic->color = close;
  UtilsEvent::Excute(OnClose);
}

void LightComponent::Fade(bool toOpen) {
  if (!graphic) return;
  isOpen = toOpen;
  if (!tc) {
    tc = graphic->gameObject()->AddComponent<eng::TweenColor>();
    tc->duration = tweenDuration;
    // The tween may sit on another object and outlive this component.
    eng::Ref<LightComponent> self(this);
    tc->SetOnFinished([self] {
      if (self) UtilsEvent::Excute(self->isOpen ? self->OnOpen : self->OnClose);
    });
  }
  // Starting from the colour shown now lets a fade reversed halfway run back without a jump.
  tc->from = graphic->color;
  tc->to = toOpen ? open : close;
  tc->Restart(true);
}
