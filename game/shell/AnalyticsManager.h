#pragma once
// Analytics sink: sending has no effect in this game; a real service could be connected here.
#include "game/shell/SingerObject.h"

class AnalyticsManager : public SingerObject<AnalyticsManager> {
 public:
  enum class AnalyticsType : int {
    Install = 0,
    EnterApp = 1,
    ClickBanner = 2,
    ClickVideo = 3,
    Score = 4,
    GameTime = 5,
    GameTimes = 6,
    StopTimes = 7,
  };
  void SendAnalytics(AnalyticsType type, int value);
};
