/*
 * Simulates an ad network as a small state machine per placement. Load and Show set flags and
 * countdowns, and Tick later runs those down and raises the placement's events. The first Load or
 * Show under a running engine hooks Tick into that engine's frames; without an engine, time moves
 * only when Tick is called directly. Requests are logged before they are checked, so refused and
 * unknown ones appear in the log too. A process reset replaces the whole simulation, including its
 * event handlers.
 */
#include "engine/platform/AdsSdk.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

constexpr std::size_t kRequestLimit = 10000;

AdsSdk* g_sdk = nullptr;
// Bumped by a process reset: frame hooks of an earlier state stop ticking.
int g_generation = 0;

// Built on first use, so code that runs during static initialization can reach it safely in any
// order.
SimulatedAdsSdk& DefaultSdk() {
  static SimulatedAdsSdk sdk;
  return sdk;
}

[[maybe_unused]] const bool registeredReset = (RegisterProcessReset([] {
                                                 g_sdk = nullptr;
                                                 ++g_generation;
                                                 // The fresh object has no hooked engine, so its next
                                                 // Load or Show hooks again. The raised generation
                                                 // silences the old hook, which keeps time from being
                                                 // counted twice per frame.
                                                 DefaultSdk() = SimulatedAdsSdk();
                                               }),
                                               true);

// Unset, empty or starting with "0" means loads succeed; any other text, even "false", makes them
// fail.
bool EnvLoadsFail() {
  const char* v = std::getenv("ZEMLO_ADS_FAIL");
  return v != nullptr && v[0] != '\0' && v[0] != '0';
}

template <class F, class... A>
void Raise(const F& fn, A&&... a) {
  if (fn) fn(std::forward<A>(a)...);
}

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk() {
  for (auto [name, kind] :
       {std::pair{"Banner Ad", AdPlacementKind::Banner}, std::pair{"Interstitial Ad", AdPlacementKind::Interstitial},
        std::pair{"Rewarded Ad", AdPlacementKind::Rewarded}}) {
    Placement p;
    p.name = name;
    p.kind = kind;
    placements_.push_back(std::move(p));
  }
  loadsFail_ = EnvLoadsFail();
}

void SimulatedAdsSdk::Record(std::string line) {
  // At the limit the oldest tenth goes in one step: 10000 lines become 9000 before the new one is
  // added. This avoids shifting the whole vector on every request.
  if (requests_.size() >= kRequestLimit) requests_.erase(requests_.begin(), requests_.begin() + kRequestLimit / 10);
  requests_.push_back(std::move(line));
}

void SimulatedAdsSdk::Initialize(std::function<void()> onComplete) {
  initialized_ = true;
  Record("initialize");
  // Runs before Initialize returns, unlike the placement events, which wait for Tick.
  if (onComplete) onComplete();
}

void SimulatedAdsSdk::SetiOSAppPauseOnBackground(bool pause) {
  Record(std::string("pause-on-ad ") + (pause ? "1" : "0"));
}

const SimulatedAdsSdk::Placement* SimulatedAdsSdk::Find(const std::string& name) const {
  for (const auto& p : placements_)
    if (p.name == name) return &p;
  return nullptr;
}

SimulatedAdsSdk::Placement* SimulatedAdsSdk::FindMutable(const std::string& name) {
  return const_cast<Placement*>(Find(name));
}

bool SimulatedAdsSdk::HasPlacement(const std::string& name) const { return Find(name) != nullptr; }

void SimulatedAdsSdk::SetEvents(const std::string& name, AdPlacementEvents events) {
  if (Placement* p = FindMutable(name)) p->events = std::move(events);
}

void SimulatedAdsSdk::Load(const std::string& name) {
  Record("load " + name);
  Placement* p = FindMutable(name);
  if (p == nullptr) return;
  // A load while one is pending is the same load: it is answered once.
  if (!p->loading) {
    // A repeated Load does not restart the countdown: asking again 1 s into a 1.5 s delay still
    // answers after the remaining 0.5 s.
    p->loading = true;
    p->loadLeft = loadDelay;
  }
  // A new load gives up the full-screen ad already held, so Show does nothing until the answer
  // comes. A banner keeps its flag because it may still be on screen.
  if (p->kind != AdPlacementKind::Banner) p->loaded = false;
  EnsureFrameHook();
}

bool SimulatedAdsSdk::IsLoaded(const std::string& name) const {
  const Placement* p = Find(name);
  return p != nullptr && p->loaded;
}

void SimulatedAdsSdk::Show(const std::string& name) {
  Record("show " + name);
  if (throwNext_) {
    // Cleared before throwing, so one armed failure hits one call. The placement is left
    // untouched, and a retry goes through.
    throwNext_ = false;
    throw std::runtime_error("simulated ad SDK: show " + name + " failed");
  }
  Placement* p = FindMutable(name);
  // Banners are refused here because Tick puts them on screen as soon as they load.
  if (p == nullptr || p->kind == AdPlacementKind::Banner || !p->loaded || p->showing) return;
  // One load pays for one showing; the next Show needs another Load.
  p->loaded = false;
  p->showing = true;
  p->earned = false;
  p->skipped = false;
  p->openPending = true;
  p->playLeft = p->kind == AdPlacementKind::Rewarded ? rewardedSeconds : interstitialSeconds;
  Log::Info("Ad: " + name + " playing (" + std::to_string(static_cast<int>(p->playLeft + 0.5f)) + " s, simulated)");
  EnsureFrameHook();
}

void SimulatedAdsSdk::Destroy(const std::string& name) {
  Record("destroy " + name);
  if (throwNext_) {
    throwNext_ = false;
    throw std::runtime_error("simulated ad SDK: destroy " + name + " failed");
  }
  Placement* p = FindMutable(name);
  if (p == nullptr || p->kind != AdPlacementKind::Banner) return;
  // A pending load is dropped as well, so a later Tick cannot bring the destroyed banner back.
  p->loading = false;
  p->loaded = false;
  p->showing = false;
}

void SimulatedAdsSdk::SkipRewarded() {
  // Only marks the video; Tick closes it. If "opened" is still pending, that goes out first and
  // the close follows one tick later.
  for (auto& p : placements_)
    if (p.kind == AdPlacementKind::Rewarded && p.showing && !p.earned) p.skipped = true;
}

bool SimulatedAdsSdk::IsShowing(const std::string& name) const {
  const Placement* p = Find(name);
  return p != nullptr && p->showing;
}

float SimulatedAdsSdk::PlayLeft(const std::string& name) const {
  const Placement* p = Find(name);
  return p != nullptr && p->showing && p->kind != AdPlacementKind::Banner ? std::max(p->playLeft, 0.0f) : 0.0f;
}

void SimulatedAdsSdk::Tick(float seconds) {
  // Index loop over a fixed set: a handler may load or show again while its event runs.
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    Placement& p = placements_[i];
    if (p.loading) {
      p.loadLeft -= seconds;
      if (p.loadLeft <= 0) {
        // State is settled before the event goes out, so a handler that calls Load again starts a
        // new countdown which is not overwritten here.
        p.loading = false;
        if (loadsFail_) {
          p.loaded = false;
          Raise(placements_[i].events.onFailedToLoad, std::string("No fill (simulated)"));
        } else {
          p.loaded = true;
          if (p.kind == AdPlacementKind::Banner) {
            p.showing = true;
            Log::Info("Ad: " + p.name + " on screen (simulated)");
          }
          Raise(placements_[i].events.onLoaded);
        }
      }
    }
    // Checked after the load events on purpose: a handler that calls Show from onLoaded gets its
    // "opened" later in this same Tick.
    Placement& q = placements_[i];
    if (!q.showing || q.kind == AdPlacementKind::Banner) continue;
    if (q.openPending) {
      q.openPending = false;
      Raise(placements_[i].events.onOpened);
      continue;  // the play starts counting on the next tick
    }
    if (q.skipped) {
      q.showing = false;
      q.skipped = false;
      Raise(placements_[i].events.onClosed);
      continue;
    }
    // With 1 s ticks a 3 s video opens on the first tick, counts down on the next three, and
    // reports "earned" and "closed" together on the fourth.
    q.playLeft -= seconds;
    if (q.playLeft > 0) continue;
    q.showing = false;
    if (q.kind == AdPlacementKind::Rewarded) {
      q.earned = true;
      Raise(placements_[i].events.onEarned);
    }
    Raise(placements_[i].events.onClosed);
  }
}

void SimulatedAdsSdk::EnsureFrameHook() {
  Engine* e = Engine::Current();
  // One hook per engine; a second would make every countdown run at double speed.
  if (e == nullptr || e == hookedEngine_) return;
  hookedEngine_ = e;
  // After the frame's updates: whatever the SDK answers reaches the game's queue in this frame and
  // its subscribers in the next.
  e->AddFrameHook([gen = g_generation] {
    // Ticks whichever SDK is installed at that moment, not necessarily this object.
    if (gen == g_generation) Ads().Tick(Time::unscaledDeltaTime());
  });
}

AdsSdk& Ads() { return g_sdk ? *g_sdk : DefaultSdk(); }
void SetAdsSdk(AdsSdk* sdk) { g_sdk = sdk; }
SimulatedAdsSdk& SimulatedAds() { return DefaultSdk(); }

}  // namespace eng
