#pragma once
// The engine's own video-ad service, which this build does not have: every query answers false and
// every ShowAd logs that the service is not supported. Game ids come from "absSetting".
#include <functional>
#include <string>

#include "engine/core/Component.h"

class EngineAdsManager : public eng::Component {
 public:
  using Handler = std::function<void()>;
  static inline const char* ZONE_REWARD = "rewardedVideo";
  static inline const char* ZONE_NORMAL = "video";

  std::string iosGameID;  // from the settings ("adverts"), unless "absSetting" names others
  std::string androidGameID;
  bool enableTestMode = false;
  Handler handleFinished;
  Handler handleSkipped;
  Handler handleFailed;
  Handler onContinue;

  static EngineAdsManager* inst();
  bool isShowing() const { return false; }
  bool isSupported() const { return false; }
  bool isInitialized() const { return false; }
  bool IsReady() const { return false; }
  bool IsReady(const std::string& zoneID) const { return false; }
  void ShowAd();
  void ShowAd(const std::string& zoneID);
  void ShowAd(const std::string& zoneID, Handler finished);
  void ShowAd(const std::string& zoneID, Handler finished, Handler skipped);
  void ShowAd(const std::string& zoneID, Handler finished, Handler skipped, Handler failed);
  void ShowAd(const std::string& zoneID, Handler finished, Handler skipped, Handler failed, Handler cont);

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
};
