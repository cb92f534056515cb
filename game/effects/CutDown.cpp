/*
 * Counts a number of seconds down in fixed steps and raises OnTimeEnd whenever the count runs out,
 * then stops or starts again from the full length.
 */
#include "game/effects/CutDown.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/shell/UtilsEvent.h"

ENG_REGISTER_COMPONENT(CutDown)

void CutDown::Fields(eng::FieldVisitor& v) {
  GameElement::Fields(v);
  v("second", second);
  v("curSecond", curSecond);
  v("isLoop", isLoop);
  v("isStop", isStop);
}

void CutDown::StartCutDown(float s, bool loop) {
  second = curSecond = s;
  isLoop = loop;
  isStop = false;
}

void CutDown::DoFixedUpdate() {
  if (isStop) return;
  if (curSecond <= 0) {
    isStop = true;
    return;
  }
  DoTimeChange();
  curSecond -= eng::Time::fixedDeltaTime();
  if (curSecond <= 0) {
    if (isLoop) curSecond = second;
    else isStop = true;
    // Raised last, so a StartCutDown made by a handler is not overwritten here.
    UtilsEvent::Excute(OnTimeEnd, this);
  }
}
