/*
 * Plays one of two tweens and keeps the mask up until that tween's finish event. Awake binds both
 * finish events, so it has to run before a Play call for the mask to come down and the owner's
 * event to fire.
 */
#include "game/ui/message/TweenInOutComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tweener.h"
#include "game/shell/UtilsEvent.h"
#include "game/ui/input/UtilsGameObject.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(TweenInOutComponent)

void TweenInOutComponent::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("tw_in", tw_in);
  v("tw_out", tw_out);
  v("maskGo", maskGo);
}

void TweenInOutComponent::Awake() {
  UtilsGameObject::SetEnabled(tw_in.get(), false);
  UtilsGameObject::SetEnabled(tw_out.get(), false);
  UtilsUGUI::SetTweenFinishEvent(tw_in.get(), [this] {
    // The mask drops before the event runs, so a handler that starts the other tween keeps the
    // mask which that call raises.
    UtilsGameObject::SetActive(maskGo.get(), false);
    UtilsEvent::Excute(OnTweenInEvent);
  });
  UtilsUGUI::SetTweenFinishEvent(tw_out.get(), [this] {
    UtilsGameObject::SetActive(maskGo.get(), false);
    UtilsEvent::Excute(OnTweenOutEvent);
  });
}

void TweenInOutComponent::PlayTweenIn() {
  // A pooled object comes back as the disappear tween left it (faded out, say): undo that first.
  if (tw_out && tw_out.get() != tw_in.get() && !tw_out->isPlaying()) tw_out->ResetToBeginning();
  UtilsUGUI::PlayTween(tw_in.get());
  UtilsGameObject::SetActive(maskGo.get(), true);
}

void TweenInOutComponent::PlayTweenOut() {
  UtilsUGUI::PlayTween(tw_out.get());
  UtilsGameObject::SetActive(maskGo.get(), true);
}
