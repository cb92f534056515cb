/*
 * Drives the application entry: start-up on waking, key routing each frame, and saving on pause.
 * The key routes and the running entry live in function statics that a process reset clears, so
 * the window stack can install its routes without knowing this component. The first-play flag is a
 * member mirrored in the key-value store.
 */
#include "game/shell/ProjectEntry.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "game/shell/GameSettings.h"

ENG_REGISTER_COMPONENT(ProjectEntry)

namespace {
eng::Ref<ProjectEntry>& RunningEntry() {
  static eng::Ref<ProjectEntry> running;
  static const bool registered = [] {
    eng::RegisterProcessReset([] { RunningEntry() = nullptr; });
    return true;
  }();
  (void)registered;
  return running;
}
}  // namespace

ProjectEntry* ProjectEntry::Running() { return RunningEntry().get(); }
void ProjectEntry::SetRunning() { RunningEntry() = this; }

std::function<bool()>& ProjectEntry::BackKeyRoute() {
  static std::function<bool()> route;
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
  v("starLvl", starLvl);
  v("starRate", starRate);
}

void ProjectEntry::Awake() {
  if (started_) return;
  // Marked before Startup runs, so a repeated Awake, even one during start-up, does nothing.
  started_ = true;
  Startup();
}

void ProjectEntry::SetPlayPass() {
  // The member is false until LoadFirstPlay has run, so a call before that step stores nothing.
  if (!isFirstPlayGame_) return;
  isFirstPlayGame_ = false;
  eng::Engine::Get().store().SetInt(GameSettings::Key("_IsFirstGame"), 1);
}

void ProjectEntry::LoadFirstPlay() {
  // The stored number is the inverse of the flag: absent or 0 means first play, 1 means a level
  // has been passed.
  isFirstPlayGame_ = eng::Engine::Get().store().GetInt(GameSettings::Key("_IsFirstGame"), 0) == 0;
}

std::function<void(eng::KeyInput)>& ProjectEntry::NavigationKeyRoute() {
  static std::function<void(eng::KeyInput)> route;
  static const bool registered = [] {
    eng::RegisterProcessReset([] { NavigationKeyRoute() = nullptr; });
    return true;
  }();
  (void)registered;
  return route;
}

void ProjectEntry::Update() {
  using eng::KeyInput;
  // Presses wait here until the route accepts them, at most one per frame. Two presses while a
  // screen slides make 2; once the route answers true, the next two frames take it to 1 and then
  // 0. With no route set, waiting presses are dropped.
  if (eng::Input::GetKeyDown(KeyInput::Back)) heldBacks_ = std::min(heldBacks_ + 1, kHeldBacks);
  if (auto& route = BackKeyRoute(); !route)
    heldBacks_ = 0;
  else if (heldBacks_ > 0 && route())
    --heldBacks_;
  static constexpr KeyInput kNavigation[] = {KeyInput::PageUp, KeyInput::PageDown, KeyInput::Home,
                                             KeyInput::End,    KeyInput::Up,       KeyInput::Down,
                                             KeyInput::Left,   KeyInput::Right,    KeyInput::Confirm,
                                             KeyInput::Delete};
  // Unlike the back key, these are not held: a press with no route set is lost. Several pressed in
  // one frame go out in the order listed.
  for (KeyInput key : kNavigation)
    if (eng::Input::GetKeyDown(key))
      if (auto& route = NavigationKeyRoute()) route(key);
}

void ProjectEntry::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void ProjectEntry::Save() { DoSave(); }

// Touches only the store; the first-play flag in memory stays as it is until LoadFirstPlay runs
// again.
void ProjectEntry::ClearCache() { eng::Engine::Get().store().DeleteAll(); }
