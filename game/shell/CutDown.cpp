/*
 * Counts curSecond down by one fixed step at a time, clamping both times on each step because they
 * can be set without StartCutDown.
 */
#include "game/shell/CutDown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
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

float CutDown::ClampSeconds(float s) {
  if (std::isnan(s) || s < 0) return 0;
  return std::min(s, kMaxSeconds);
}

void CutDown::StartCutDown(float s, bool loop) {
  // NaN is reported too, since it never equals its clamped value of 0.
  if (ClampSeconds(s) != s) eng::Log::Error("CutDown: a time of " + std::to_string(s) + " s is out of range");
  second = curSecond = ClampSeconds(s);
  isLoop = loop;
  isStop = false;
}

void CutDown::DoFixedUpdate() {
  if (isStop) return;
  curSecond = ClampSeconds(curSecond);
  second = ClampSeconds(second);
  if (curSecond <= 0) {
    isStop = true;
    return;
  }
  DoTimeChange();
  curSecond -= eng::Time::fixedDeltaTime();
  if (curSecond <= 0) {
    // The overshoot is not carried over: 0.05 s in steps of 0.02 s takes three steps each round.
    if (isLoop) curSecond = second;
    else isStop = true;
    // Raised last, so a handler that calls StartCutDown is not overwritten by the restart or stop
    // above.
    UtilsEvent::Excute(OnTimeEnd, this);
  }
}
