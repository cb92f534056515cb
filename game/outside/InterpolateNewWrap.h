#pragma once
// Deployment side of the cross-promotion catalogue: the server's base URL (ending in "/") and this
// game's id in the maker's catalogue, from the build settings (GameSettings "crossPromotion").
// An empty base URL means this build has no catalogue: nothing is fetched. A base without its
// trailing "/" is taken as that folder; one that is not http(s) with a host, or carries a query,
// is refused with an error line, as is an appId that is not a positive whole number.
#include <string>

#include "game/shell/SingerObject.h"

class InterpolateNewWrap : public SingerObject<InterpolateNewWrap> {
 public:
  InterpolateNewWrap();

  std::string serverUrl;
  int appId = 6;
  std::string appIdError;  // set when the settings' appId is not a number

  // A server named on the command line wins over the settings' (until the process state resets).
  static void SetServerOverride(const std::string& url);
  // The base URL as a folder URL ending in "/"; "" and error when it cannot be one.
  static std::string MendServerUrl(const std::string& url, std::string& error);

  void Init(int androidPlatform);
  void Init(int appID, int androidPlatform);
};
