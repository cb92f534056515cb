/*
 * Adds up fixed-step time and, whenever tweenCd is reached, makes one random draw that decides
 * whether the tween restarts; Awake can also play it once at the start.
 */
#include "game/effects/CgRandomTween.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(CgRandomTween)

void CgRandomTween::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("tweener", tweener);
  v("tweenCd", tweenCd);
  v("tweenPercent", tweenPercent);
  v("isBegineTween", isBegineTween);
  v("curTime", curTime);
}

void CgRandomTween::Awake() {
  if (isBegineTween) UtilsUGUI::PlayTween(tweener.get());
}

void CgRandomTween::FixedUpdate() {
  curTime += eng::Time::fixedDeltaTime();
  // With a tweenCd of 0 or less, a draw is made on every step.
  if (curTime < static_cast<float>(tweenCd)) return;
  curTime = 0;
  if (eng::Random::Range(0, 100) <= tweenPercent) UtilsUGUI::PlayTween(tweener.get());
}
