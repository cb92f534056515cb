/*
 * Decides whether the catalogue is fetched, and from where. The constructor reads the base URL and
 * the id from the settings, and only stores a message when the id is bad. Init then checks the URL
 * first and the id second, and hands both to InterpolateNewMgr when they pass. SetServerOverride
 * has to run before the object is built, because serverUrl is copied there once.
 */
#include "game/outside/InterpolateNewWrap.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/net/HttpRequest.h"
#include "game/outside/InterpolateNewMgr.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameStateDump.h"

namespace {

std::string& ServerOverride() {
  static std::string url;
  static const bool registered = (eng::RegisterProcessReset([] { url.clear(); }), true);
  (void)registered;
  return url;
}

}  // namespace

void InterpolateNewWrap::SetServerOverride(const std::string& url) { ServerOverride() = url; }

InterpolateNewWrap::InterpolateNewWrap() {
  const GameSettingsValues& s = GameSettings::values();
  serverUrl = ServerOverride().empty() ? s.crossPromotionBaseUrl : ServerOverride();
  const std::string& id = s.crossPromotionAppId;
  if (id.empty()) return;  // this game's own id
  int parsed = 0;
  // from_chars stops at the first non-digit, so "12abc" fails the end check, an overflowing number
  // fails on ec, and "0" or "-3" fails parsed > 0. In each case appId keeps its default.
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), parsed);
  if (ec == std::errc() && end == id.data() + id.size() && parsed > 0)
    appId = parsed;
  else
    appIdError = "cross-promotion: appId \"" + eng::EscapeForLog(id) +
                 "\" in the settings is not a positive whole number; catalogue not fetched";
}

std::string InterpolateNewWrap::MendServerUrl(const std::string& url, std::string& error) {
  error.clear();
  if (!eng::IsHttpUrl(url)) {
    error = "cross-promotion: server URL is not http or https with a host, catalogue not fetched: " +
            eng::EscapeForLog(url);
    return {};
  }
  if (url.find_first_of("?#") != std::string::npos) {
    error = "cross-promotion: server URL must be a plain folder (no query or fragment), catalogue not fetched: " +
            eng::EscapeForLog(url);
    return {};
  }
  // The documents sit under the base: "http://host/promo" means the folder "http://host/promo/".
  return url.back() == '/' ? url : url + "/";
}

void InterpolateNewWrap::Init(int androidPlatform) {
  InterpolateNewMgr& mgr = InterpolateNewMgr::inst();
  // Set before the early returns, so a run that fetches nothing still reports its state. The
  // callback reads the manager anew at each call.
  GameStateDump::Set("promotion", [](nlohmann::json& v) {
    const InterpolateNewMgr& m = InterpolateNewMgr::inst();
    v = {{"server", !m.serverUrl.empty()},
         {"entries", m.appList.size()},
         {"mainPage", m.GetAppList(InterpolateNewMgr::PosType::MainPage).size()}};
    if (m.loaded) v["loaded"] = true;
  });
  if (serverUrl.empty()) {
    // No server in this build: the catalogue stays empty and nothing goes out.
    eng::Log::Info("cross-promotion: no server URL set, catalogue not fetched");
    // mgr.Init is skipped on this path, so the id and platform are handed over directly.
    mgr.appId = appId;
    mgr.platformAndroid = static_cast<InterpolateNewMgr::AndroidPlatform>(androidPlatform);
    return;
  }
  std::string error;
  const std::string base = MendServerUrl(serverUrl, error);
  if (!error.empty()) {
    eng::Log::Error(error);
    return;
  }
  if (base != serverUrl)
    eng::Log::Info("cross-promotion: server URL " + eng::EscapeForLog(serverUrl) + " taken as the folder " +
                   eng::EscapeForLog(base));
  // Checked after the URL, so a build without a server does not report a bad id.
  if (!appIdError.empty()) {
    eng::Log::Error(appIdError);
    return;
  }
  serverUrl = base;
  mgr.Init(
      appId, [] {}, serverUrl, androidPlatform);
}

void InterpolateNewWrap::Init(int appID, int androidPlatform) {
  appId = appID;
  Init(androidPlatform);
}
