/*
 * Awake runs the shared start-up a single time and ends it in DoInit, which a derived entry
 * overrides to add its own steps. The managers called here directly alternate with StartupSteps
 * slots that other source files fill, so the statement order in RunStartup is the start-up order.
 * Afterwards Update forwards a back key press through BackKeyRoute, and a pause saves the money
 * and then calls DoSave.
 */
#include "game/shell/ProjectEntry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/ErrorCatch.h"
#include "game/services/UGUIColliderShow.h"
#include "game/services/LanguageManager.h"
#include "game/services/MoneyManager.h"
#include "game/services/SoundManager.h"
#include "game/shell/GameSettings.h"
#include "game/shell/StartupSteps.h"
#include "game/shell/ThreadAsynManager.h"

ENG_REGISTER_COMPONENT(ProjectEntry)

std::function<void()>& ProjectEntry::BackKeyRoute() {
  static std::function<void()> route;
  // Registers the reset on the first call only. The reset lambda calls this function again, but
  // later, when both statics are already built, and leaves the route empty.
  static const bool registered = [] {
    eng::RegisterProcessReset([] { BackKeyRoute() = nullptr; });
    return true;
  }();
  (void)registered;
  return route;
}

void ProjectEntry::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("TargetFrame", TargetFrame);
  v("apple_appLink", apple_appLink);
  v("google_appLink", google_appLink);
  v("IsTest", IsTest);
  v("isEditorPlayBanner", isEditorPlayBanner);
  v("platform", platform);
  v("tapTapId", tapTapId);
}

void ProjectEntry::Awake() {
  // The flag is set before RunStartup, so a repeated Awake, even one arriving during start-up,
  // returns here.
  if (started_) return;
  started_ = true;
  RunStartup();
}

void ProjectEntry::RunStartup() {
  // Store links the scene leaves empty come from the build's settings.
  if (google_appLink.empty()) google_appLink = GameSettings::values().googleAppLink;
  if (apple_appLink.empty()) apple_appLink = GameSettings::values().appleAppLink;

  eng::Engine::Get().targetFrameRate = TargetFrame;
  // This inst() returns null when no engine is running, hence the check. Calling it is what
  // creates the scene object, since Init has an empty body.
  if (ThreadAsynManager* t = ThreadAsynManager::inst()) t->Init();
  StartupSteps::Run(StartupStep::UIManager, *this);
  if (SoundManager* s = SoundManager::inst()) s->Init(false);
  StartupSteps::Run(StartupStep::ShakeManager, *this);
  MoneyManager::inst().Init();
  LanguageManager::inst().Init();
  if (IsTest) {
    if (ErrorCatch* e = ErrorCatch::inst()) e->Init();
    UGUIColliderShow::inst();  // the hit-area overlay, on its debug key
  }
  // Runs last because an override may rely on the managers above: ZemloEntry adds money and
  // fetches translated text in it.
  DoInit();
}

void ProjectEntry::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyInput::Back)) return;
  // The test comes first because calling an empty std::function throws.
  if (auto& route = BackKeyRoute()) route();
}

void ProjectEntry::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void ProjectEntry::Save() {
  MoneyManager::inst().Save();
  DoSave();
}

void ProjectEntry::ClearCache() { eng::Engine::Get().store().DeleteAll(); }
