/*
 * Chooses by build flavour how a store page opens: Google gets a web link through the device,
 * TapTap a deep link, the other stores a market intent addressed to their own app. Both kinds of
 * intent end in StartActivity, which uses the installed sender or else the default one. The host,
 * the editor flag and the sender live in one process-wide state.
 */
#include "game/outside/StoreLinks.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/net/Url.h"
#include "engine/platform/Platform.h"
#include "game/shell/GameSettings.h"

namespace {

struct State {
  std::string tapTapHost = "taptap.com";
  bool editor = false;
  StoreLinks::IntentSender sender;
};

// Built on first use, so a call made during another file's static initialisation still finds a
// constructed state.
State& S() {
  static State s;
  return s;
}

// The comma expression registers the reset during static initialisation and yields true. The reset
// assigns a new State, which drops the sender, the editor flag and a changed host together.
[[maybe_unused]] const bool registeredReset = (eng::RegisterProcessReset([] { S() = State(); }), true);

// Without an Android bridge the intent is logged and its link handed to the system's URL opener.
void DefaultSend(const AndroidIntent& intent) {
  eng::Log::Info("startActivity " + intent.action + " " + eng::EscapeForLog(intent.data) +
                 (intent.package.empty() ? std::string() : " package " + eng::EscapeForLog(intent.package)));
  eng::Device().OpenURL(intent.data);
}

void StartActivity(const AndroidIntent& intent) {
  // Calling an empty std::function throws, so an unset sender has to be caught here.
  if (S().sender)
    S().sender(intent);
  else
    DefaultSend(intent);
}

}  // namespace

std::string StoreLinks::TAPTAP_MARKET_URL(int appId) {
  return "taptap://" + TapTapHost() + "/app?app_id=" + std::to_string(appId) + "&source=outer|update";
}

const std::string& StoreLinks::TapTapHost() { return S().tapTapHost; }
void StoreLinks::SetTapTapHost(const std::string& host) { S().tapTapHost = host; }

std::string StoreLinks::StorePackage(AndroidPlatform platform) {
  switch (platform) {
    case AndroidPlatform::HuaWei:
      return "com.huawei.appmarket";
    case AndroidPlatform::Vivo:
      return "com.bbk.appstore";
    case AndroidPlatform::C360:
      return "com.qihoo.appstore";
    case AndroidPlatform::XiaoMi:
      return "com.xiaomi.market";
    case AndroidPlatform::SamSung:
      return "com.sec.android.app.samsungapps";
    case AndroidPlatform::MeiZu:
      return "com.meizu.mstore";
    case AndroidPlatform::Google:
    case AndroidPlatform::TapTap:
      break;
  }
  return "";
}

void StoreLinks::GoToAppStore(const ProjectEntry& entry) { RateToShop(entry); }

void StoreLinks::RateToShop(const ProjectEntry& entry) {
  // A scene that leaves the Google link empty gets the build's link at start-up; read it here too
  // so that an entry used before its start-up still opens the right page.
  const std::string& link = entry.google_appLink.empty() ? GameSettings::values().googleAppLink : entry.google_appLink;
  // The same for the TapTap id: 0 on the scene means the build's.
  int tapTapId = entry.tapTapId;
  if (tapTapId == 0) {
    const std::string& id = GameSettings::values().tapTapAppId;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), tapTapId);
    // The whole text must be a number that is not negative: "123" is taken, while "123x" stops at
    // the x and fails the end test. An empty setting also ends as 0, but without a log line.
    if (ec != std::errc() || end != id.data() + id.size() || tapTapId < 0) {
      if (!id.empty())
        eng::Log::Error("store links: tapTapId \"" + eng::EscapeForLog(id) + "\" in the settings is not a number");
      // Needed because from_chars has already stored 123 for "123x", or -5 for "-5".
      tapTapId = 0;
    }
  }
  RateToShop(entry.platform, link, tapTapId);
}

void StoreLinks::RateToShop(AndroidPlatform platform, const std::string& googleAppLink, int tapTapId) {
  switch (platform) {
    case AndroidPlatform::Google:
      eng::Device().OpenURL(googleAppLink);
      return;
    case AndroidPlatform::TapTap:
      RateToTapTap(tapTapId);
      return;
    case AndroidPlatform::HuaWei:
    case AndroidPlatform::Vivo:
    case AndroidPlatform::C360:
    case AndroidPlatform::XiaoMi:
    case AndroidPlatform::SamSung:
    case AndroidPlatform::MeiZu:
      // The intent's link names this game, and its target is the flavour's store app.
      RateToOther(PackageName(), StorePackage(platform));
      return;
  }
  // Any other number: no store of ours.
}

void StoreLinks::RateToOther(const std::string& appPkg, const std::string& marketPkg) {
  // Tested here and in RateToOtherURL, which between them build every intent; TapTap links pass
  // through the latter.
  if (isEditor()) return;
  AndroidIntent intent;
  intent.action = ACTION_VIEW;
  intent.data = MARKET_DETAILS + appPkg;
  intent.package = marketPkg;
  StartActivity(intent);
}

void StoreLinks::RateToTapTap(int id) { RateToOtherURL(TAPTAP_MARKET_URL(id)); }

void StoreLinks::RateToOtherURL(const std::string& url) {
  if (isEditor()) return;
  AndroidIntent intent;
  intent.action = ACTION_VIEW;
  intent.data = url;
  StartActivity(intent);
}

std::string StoreLinks::PackageName() { return GameSettings::values().packageName; }

bool StoreLinks::isEditor() { return S().editor; }
void StoreLinks::SetEditor(bool editor) { S().editor = editor; }
void StoreLinks::SetIntentSender(IntentSender sender) { S().sender = std::move(sender); }
