#pragma once
// Store pages of the application entry: the game's own page in the store of its build flavour
// (RateToShop), or another app's page (RateToOther / RateToTapTap / RateToOtherURL). Google builds
// open the web link; the named Android stores get a "market" view intent addressed to the store
// app; TapTap builds open the TapTap deep link. Intents go through IntentSender: on a phone the
// Android bridge, here the default, which logs the intent and hands its data to
// eng::Device().OpenURL.
#include <functional>
#include <string>

#include "game/shell/ProjectEntry.h"

// One android.content.Intent as the store links build it.
struct AndroidIntent {
  std::string action;   // Intent.ACTION_VIEW
  std::string data;     // Uri.parse(...) of the link
  std::string package;  // setPackage; empty when no target app is named
};

class StoreLinks {
 public:
  using AndroidPlatform = ProjectEntry::AndroidPlatform;
  using IntentSender = std::function<void(const AndroidIntent& intent)>;

  static inline const char* ACTION_VIEW = "android.intent.action.VIEW";
  // "taptap://<host>/app?app_id={0}&source=outer|update" with the host of TapTapHost().
  static std::string TAPTAP_MARKET_URL(int appId);
  static const std::string& TapTapHost();
  static void SetTapTapHost(const std::string& host);
  static inline const char* MARKET_DETAILS = "market://details?id=";

  // The store app package of a flavour; empty for Google, TapTap and unknown numbers.
  static std::string StorePackage(AndroidPlatform platform);

  // The entry's operations: GoToAppStore is RateToShop; the page of this game in its store.
  static void GoToAppStore(const ProjectEntry& entry);
  static void RateToShop(const ProjectEntry& entry);
  // The same by value (flavour, Google web link, TapTap id).
  static void RateToShop(AndroidPlatform platform, const std::string& googleAppLink, int tapTapId);
  static void RateToOther(const std::string& appPkg, const std::string& marketPkg);
  static void RateToTapTap(int id);
  static void RateToOtherURL(const std::string& url);

  // The running app's package name (settings.json packageName).
  static std::string PackageName();

  // Inside an editor no intent is sent (opening a web link still happens). False in this build.
  static bool isEditor();
  static void SetEditor(bool editor);
  // Where intents go; null restores the default. Reset with the process state.
  static void SetIntentSender(IntentSender sender);
};
