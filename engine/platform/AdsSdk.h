#pragma once
// The mobile advertising SDK as the game sees it: named placements ("Banner Ad", "Interstitial Ad",
// "Rewarded Ad") that load, show and report events. A phone build sets its SDK with SetAdsSdk; the
// default one simulates a network on the engine clock, without any network:
//   - a load answers after loadDelay seconds with "loaded", or with "failed to load" while loads
//     are set to fail (SetLoadsFail, or the ZEMLO_ADS_FAIL environment variable);
//   - a loaded banner is on screen until it is destroyed;
//   - a shown interstitial opens at once and closes after interstitialSeconds;
//   - a shown rewarded video opens at once, reports "earned" after rewardedSeconds and closes right
//     after; SkipRewarded closes the playing video early, without the reward.
// Events are raised on the main thread, from a per-frame hook of the running engine (or from Tick),
// never inside the call that asked for them. Every request is written to requests() for tests.
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct AdPlacementEvents {
  std::function<void()> onLoaded;
  std::function<void(const std::string& reason)> onFailedToLoad;
  std::function<void()> onOpened;
  std::function<void()> onEarned;  // rewarded placements only
  std::function<void()> onClosed;
};

enum class AdPlacementKind { Banner, Interstitial, Rewarded };

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  // The completion callback runs once the SDK is ready (at once for the simulation).
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // iOS: pause the app while an ad covers it. Other platforms ignore it.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  // A placement by its configured name; false when the SDK has none of that name.
  virtual bool HasPlacement(const std::string& name) const = 0;
  virtual void SetEvents(const std::string& name, AdPlacementEvents events) = 0;
  // Later exactly one onLoaded or onFailedToLoad.
  virtual void Load(const std::string& name) = 0;
  virtual bool IsLoaded(const std::string& name) const = 0;
  // Shows the placement if it is loaded; nothing otherwise. May throw std::runtime_error.
  virtual void Show(const std::string& name) = 0;
  // Removes a placement's ad (the banner) from the screen. May throw std::runtime_error.
  virtual void Destroy(const std::string& name) = 0;
  // Pumps the SDK by this many seconds (the simulation's clock; real SDKs ignore it).
  virtual void Tick(float seconds) {}
};

// The default SDK: the three placements of this game, simulated as described above.
class SimulatedAdsSdk : public AdsSdk {
 public:
  struct Placement {
    std::string name;
    AdPlacementKind kind = AdPlacementKind::Banner;
    AdPlacementEvents events;
    bool loading = false;
    float loadLeft = 0;
    bool loaded = false;
    bool showing = false;  // banner on screen, or interstitial / video playing
    float playLeft = 0;
    bool earned = false;
    bool openPending = false;  // "opened" goes out on the next tick
    bool skipped = false;      // closes on the next tick without the reward
  };

  SimulatedAdsSdk();

  float loadDelay = 1.5f;  // longer than the game's grace period after an early close
  float interstitialSeconds = 2.0f;
  float rewardedSeconds = 3.0f;

  void Initialize(std::function<void()> onComplete) override;
  void SetiOSAppPauseOnBackground(bool pause) override;
  bool HasPlacement(const std::string& name) const override;
  void SetEvents(const std::string& name, AdPlacementEvents events) override;
  void Load(const std::string& name) override;
  bool IsLoaded(const std::string& name) const override;
  void Show(const std::string& name) override;
  void Destroy(const std::string& name) override;
  void Tick(float seconds) override;

  // Test hooks.
  void SetLoadsFail(bool fail) { loadsFail_ = fail; }
  bool loadsFail() const { return loadsFail_; }
  // Makes the next Show or Destroy throw (the SDK's own failures).
  void SetThrowOnNextCall(bool value) { throwNext_ = value; }
  // Closes a playing rewarded video before its reward.
  void SkipRewarded();
  bool IsShowing(const std::string& name) const;
  // Seconds left of the ad on screen (0 when none): what a desktop overlay counts down.
  float PlayLeft(const std::string& name) const;
  const Placement* Find(const std::string& name) const;
  const std::vector<std::string>& requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }

 private:
  Placement* FindMutable(const std::string& name);
  void EnsureFrameHook();
  void Record(std::string line);
  std::vector<Placement> placements_;
  std::vector<std::string> requests_;
  bool loadsFail_ = false;
  bool throwNext_ = false;
  bool initialized_ = false;
  const void* hookedEngine_ = nullptr;
};

AdsSdk& Ads();
// Installs an SDK (null: the default simulation). Not owned.
void SetAdsSdk(AdsSdk* sdk);
// The default simulation (tests drive it directly).
SimulatedAdsSdk& SimulatedAds();

}  // namespace eng
