#include "game/root/Startup.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/KeyValueStore.h"
#include "game/outside/AdmobAdsHelper.h"
#include "game/outside/AdsManager.h"
#include "game/outside/InterpolateNewWrap.h"
#include "game/puzzle/EmojiComponent.h"
#include "game/puzzle/DailyPuzzle.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ShakeManager.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/root/ZemloEntry.h"
#include "game/screens/StarManager.h"
#include "game/screens/StarUI.h"
#include "game/screens/Zemlo_MainWindow.h"
#include "game/services/ErrorCatch.h"
#include "game/services/LanguageManager.h"
#include "game/services/MoneyManager.h"
#include "game/services/SoundManager.h"
#include "game/services/UGUIColliderShow.h"
#include "game/shell/GameSettings.h"
#include "game/shell/ThreadAsynManager.h"
#include "game/ui/message/MessageBoxManager.h"
#include "game/ui/window/UIManager.h"

namespace {

void StoreLinkDefaults(ZemloEntry& e) {
  // Store links the scene leaves empty come from the build's settings.
  if (e.google_appLink.empty()) e.google_appLink = GameSettings::values().googleAppLink;
  if (e.apple_appLink.empty()) e.apple_appLink = GameSettings::values().appleAppLink;
}

void FirstLaunchCoin(ZemloEntry&) {
  auto& store = eng::Engine::Get().store();
  const std::string firstEntry = GameSettings::Key("_IsFirstEntry");
  // Only an empty store is a first launch: one that holds entries (even ones that cannot be read) is
  // a player's, and so is a store file that is there but could not be opened. No second gift.
  std::error_code ec;
  const bool unreadable = !store.IsPersistent() && !store.File().empty() && std::filesystem::exists(store.File(), ec);
  if (store.GetInt(firstEntry, 0) == 0 && store.IsEmpty() && !unreadable) {
    store.SetInt(firstEntry, 1);
    MoneyManager::inst().AddMoney(1, MoneyManager::MoneyType::Money1);
    MoneyManager::inst().Save();
  }
}

void NotSavingToast(ZemloEntry&) {
  // A player whose data folder cannot be written (read-only, full, in use by another copy) still
  // plays, and is told over the menu that this session's progress will not be kept. One whose store
  // was damaged (or was not this game's) starts afresh, and is told that the old file was kept.
  auto& store = eng::Engine::Get().store();
  if (!store.IsPersistent() && !store.File().empty())
    MessageBoxManager::inst().ShowMessageTip(LanguageManager::inst().GetTxt(ZemloEntry::kNotSavingText), 4);
  else if (!store.MovedAside().empty())
    MessageBoxManager::inst().ShowMessageTip(LanguageManager::inst().GetTxt(ZemloEntry::kSetAsideText), 4);
}

void Music(ZemloEntry&) {
  if (SoundManager* sound = SoundManager::inst()) {
    sound->UseSplitSwitches();
    sound->PlayBgm(SoundClassify::BGMType::BGM1);
  }
}

std::function<void(const std::string&)>& Watcher() {
  static std::function<void(const std::string&)> watcher;
  static const bool registered = [] {
    eng::RegisterProcessReset([] { Watcher() = nullptr; });
    return true;
  }();
  (void)registered;
  return watcher;
}

}  // namespace

const std::vector<StartupStep>& StartupList() {
  static const std::vector<StartupStep> steps = {
      {"StoreLinks", StoreLinkDefaults},
      {"FrameRate", [](ZemloEntry& e) { eng::Engine::Get().targetFrameRate = e.TargetFrame; }},
      {"ThreadAsynManager",
       [](ZemloEntry&) {
         if (ThreadAsynManager* t = ThreadAsynManager::inst()) t->Init();
       }},
      {"UIManager", [](ZemloEntry&) { UIManager::inst().Init(); }},
      {"SoundManager",
       [](ZemloEntry&) {
         if (SoundManager* s = SoundManager::inst()) s->Init(false);
       }},
      {"ShakeManager", [](ZemloEntry&) { ShakeManager::inst().Init(); }},
      {"MoneyManager", [](ZemloEntry&) { MoneyManager::inst().Init(); }},
      {"LanguageManager", [](ZemloEntry&) { LanguageManager::inst().Init(); }},
      {"TestTools",
       [](ZemloEntry& e) {
         if (!e.IsTest) return;
         if (ErrorCatch* c = ErrorCatch::inst()) c->Init();
         UGUIColliderShow::inst();  // the hit-area overlay, on its debug key
       }},
      {"Entry", [](ZemloEntry& e) { e.BecomeRunning(); }},
      {"EmojiSupport",
       [](ZemloEntry& e) { EmojiComponent::isSupportEmoji = e.platform != ProjectEntry::AndroidPlatform::TapTap; }},
      {"ModelManager",
       [](ZemloEntry& e) {
         ModelManager::inst().Init();
         ZemloRegisterProgressDump();
         // A level passed ends the first play.
         ModelManager::inst().OnWinRecorded += [entry = eng::Ref<ZemloEntry>(&e)](int) {
           if (entry) entry->SetPlayPass();
         };
       }},
      {"DailyPuzzle",
       [](ZemloEntry&) {
         DailyPuzzle::inst().Init();
         ZemloRegisterDailyDump();
       }},
      {"AdsManager",
       [](ZemloEntry&) {
         // The scene carries no ad objects on the desktop: the helper and its placements come with
         // the facade.
         AdmobAdsHelper::CreateInScene();
         AdsManager::inst().Init(AdsManager::AdsType::Admob, false, false);
       }},
      {"MainWindow", [](ZemloEntry&) { Zemlo_MainWindow::StartUp(); }},
      {"FirstLaunchCoin", FirstLaunchCoin},
      {"FirstPlay", [](ZemloEntry& e) { e.LoadFirstPlay(); }},
      {"NotSavingToast", NotSavingToast},
      {"Music", Music},
      {"InterpolateNewWrap", [](ZemloEntry& e) { InterpolateNewWrap::inst().Init(static_cast<int>(e.platform)); }},
      {"HideStarWindow",
       [](ZemloEntry&) {
         if (StarUI* w = StarUI::inst()) w->Hide();
       }},
      {"StarManager", [](ZemloEntry& e) { StarManager::inst().Init(true, StarUI::inst(), e.starRate); }},
  };
  return steps;
}

void SetStartupWatcher(std::function<void(const std::string& step)> watcher) { Watcher() = std::move(watcher); }

void RunStartup(ZemloEntry& entry) {
  for (const StartupStep& step : StartupList()) {
    if (const auto& w = Watcher()) w(step.name);
    step.run(entry);
  }
}

bool RunStartupStep(const std::string& name, ZemloEntry& entry) {
  for (const StartupStep& step : StartupList()) {
    if (name != step.name) continue;
    step.run(entry);
    return true;
  }
  return false;
}
