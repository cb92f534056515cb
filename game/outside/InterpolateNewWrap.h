#pragma once
// Deployment side of the cross-promotion catalogue: the server's base URL (ending in "/") and this
// game's id in the maker's catalogue, from the build settings (GameSettings "crossPromotion").
// An empty base URL means this build has no catalogue: nothing is fetched.
#include <string>

#include "game/shell/SingerObject.h"

class InterpolateNewWrap : public SingerObject<InterpolateNewWrap> {
 public:
  InterpolateNewWrap();

  std::string serverUrl;
  int appId = 6;

  void Init(int androidPlatform);
  void Init(int appID, int androidPlatform);
};
