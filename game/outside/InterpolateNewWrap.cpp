#include "game/outside/InterpolateNewWrap.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "game/outside/InterpolateNewMgr.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameStateDump.h"
#include "game/shell/ProjectEntry.h"
#include "game/shell/StartupSteps.h"

ZEMLO_STARTUP_STEP(StartupStep::InterpolateNewWrap,
                   [](ProjectEntry& entry) { InterpolateNewWrap::inst().Init(static_cast<int>(entry.platform)); })

InterpolateNewWrap::InterpolateNewWrap() {
  const GameSettingsValues& s = GameSettings::values();
  serverUrl = s.crossPromotionBaseUrl;
  const std::string& id = s.crossPromotionAppId;
  int parsed = 0;
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), parsed);
  if (!id.empty() && ec == std::errc() && end == id.data() + id.size() && parsed > 0) appId = parsed;
}

void InterpolateNewWrap::Init(int androidPlatform) {
  InterpolateNewMgr& mgr = InterpolateNewMgr::inst();
  GameStateDump::Set("promotion", [](nlohmann::json& v) {
    const InterpolateNewMgr& m = InterpolateNewMgr::inst();
    v = {{"server", !m.serverUrl.empty()},
         {"entries", m.appList.size()},
         {"mainPage", m.GetAppList(InterpolateNewMgr::PosType::MainPage).size()}};
  });
  if (serverUrl.empty()) {
    // No server in this build: the catalogue stays empty and nothing goes out.
    eng::Log::Info("cross-promotion: no server URL set, catalogue not fetched");
    mgr.appId = appId;
    mgr.platformAndroid = static_cast<InterpolateNewMgr::AndroidPlatform>(androidPlatform);
    return;
  }
  if (!eng::IsHttpUrl(serverUrl)) {
    eng::Log::Error("cross-promotion: server URL is not http or https, catalogue not fetched: " + serverUrl);
    return;
  }
  mgr.Init(
      appId, [] {}, serverUrl, androidPlatform);
}

void InterpolateNewWrap::Init(int appID, int androidPlatform) {
  appId = appID;
  Init(androidPlatform);
}
