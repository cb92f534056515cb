/*
 * Answers static time queries from the current engine's clock, narrowing its values to float. With
 * no current engine, reads come from a default-constructed clock and SetTimeScale does nothing.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace eng {
namespace {
const FrameClock& C() {
  static const FrameClock none;
  Engine* e = Engine::Current();
  return e ? e->clock() : none;
}
}  // namespace

// Code shared by both kinds of update can use this one value, since it switches to the fixed step
// by itself.
float Time::deltaTime() { return static_cast<float>(C().inFixedStep ? C().fixedDeltaTime : C().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(C().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(C().fixedDeltaTime); }
float Time::time() { return static_cast<float>(C().time); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
int Time::frameCount() { return C().frameCount; }
float Time::timeScale() { return static_cast<float>(C().timeScale); }
void Time::SetTimeScale(float s) {
  // A negative scale is stored as 0.
  if (Engine* e = Engine::Current()) e->clock().timeScale = s < 0 ? 0 : s;
}
bool Time::inFixedStep() { return C().inFixedStep; }

}  // namespace eng
