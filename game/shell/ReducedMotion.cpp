/*
 * Decides whether motion is reduced and adjusts tweens to match. A choice in the store wins over
 * the device's preference, which also answers when no engine is running. Fit zeroes a tween's
 * timing and remembers the original, so it has to be called before each play for a changed setting
 * to take effect.
 */
#include "game/shell/ReducedMotion.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tweener.h"
#include "game/shell/GameSettings.h"

namespace {
const char* kSuffix = "_reduceMotion";

// The own timing of each tween shortened for less motion, so that turning the setting off again
// gives it back; a tween never shortened is never touched.
struct Timing {
  eng::Ref<eng::Tweener> tw;
  float duration, delay;
};
std::vector<Timing>& Timings() {
  static std::vector<Timing> timings;
  static const bool registered = [] {
    eng::RegisterProcessReset([] { Timings().clear(); });
    return true;
  }();
  (void)registered;
  return timings;
}
}  // namespace

bool ReducedMotion::Chosen() {
  eng::Engine* e = eng::Engine::Current();
  return e != nullptr && e->store().HasKey(GameSettings::Key(kSuffix));
}

bool ReducedMotion::On() {
  if (eng::Engine* e = eng::Engine::Current()) {
    const std::string key = GameSettings::Key(kSuffix);
    // The key's presence decides, not its value: a stored 0 keeps motion on even if the device
    // prefers less.
    if (e->store().HasKey(key)) return e->store().GetInt(key, 0) == 1;
  }
  return eng::Device().PrefersReducedMotion();
}

void ReducedMotion::Set(bool on) {
  if (eng::Engine* e = eng::Engine::Current()) e->store().SetInt(GameSettings::Key(kSuffix), on ? 1 : 0);
}

void ReducedMotion::Fit(eng::Tweener* tw) {
  if (tw == nullptr) return;
  auto& timings = Timings();
  // Drops entries whose tween is gone, so the list does not grow with dead ones.
  timings.erase(std::remove_if(timings.begin(), timings.end(), [](const Timing& t) { return !t.tw; }), timings.end());
  auto it = std::find_if(timings.begin(), timings.end(), [tw](const Timing& t) { return t.tw.get() == tw; });
  if (On()) {
    // Recorded only the first time. A tween of duration 0.3 fitted twice keeps 0.3 here; recording
    // again would save the 0 set below and lose it.
    if (it == timings.end()) timings.push_back({eng::Ref<eng::Tweener>(tw), tw->duration, tw->delay});
    tw->duration = 0;
    tw->delay = 0;
  } else if (it != timings.end()) {
    tw->duration = it->duration;
    tw->delay = it->delay;
    // With the entry gone, the next shortening records the tween's timing afresh.
    timings.erase(it);
  }
}
