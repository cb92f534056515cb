#pragma once
// The application entry: the one component the first scene holds from the start. When it wakes it
// runs the start-up (Startup, which the game's entry in the composition root gives: one ordered
// list). Afterwards, each frame it hands the back key to the top window, and it saves (DoSave) when
// the app goes to the background. Every field is a scene setting that the code only reads; the
// floors above the ground read them, and the first-play flag, through Running().
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/Input.h"
#include "game/shell/AndroidPlatform.h"

class ProjectEntry : public eng::Component {
 public:
  using AndroidPlatform = ::AndroidPlatform;

  int TargetFrame = 60;
  std::string apple_appLink;   // empty: the build setting's Apple link
  std::string google_appLink;  // empty: the build setting's Google link
  bool IsTest = false;
  bool isEditorPlayBanner = false;
  AndroidPlatform platform = AndroidPlatform::Google;
  int tapTapId = 0;
  int starLvl = 3;        // from this level index on, a passed level may ask for a rating
  float starRate = 0.5f;  // the rating prompt's chance when asked

  // The entry that is running (set as the start-up's first act), or null before it, once it is
  // destroyed, and after a process reset.
  static ProjectEntry* Running();

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // Developer command: deletes every key-value entry.
  void ClearCache();

  // Where the back key goes: the window stack sets this to "the top window's DoPauseKey, if there
  // is a top window". Unset, the back key does nothing. Reset with the process state.
  // The route answers false when it cannot take the key yet (a screen is sliding in or out): the
  // press is held and offered again on the next frames, so a quick second back is not lost. At most
  // kHeldBacks presses wait; more are dropped.
  static constexpr int kHeldBacks = 3;
  static std::function<bool()>& BackKeyRoute();
  // Where the desktop's other keys go (page and arrow keys, Home, End, Enter): the window stack sets
  // it like the back key's route. Unset, they do nothing.
  static std::function<void(eng::KeyInput)>& NavigationKeyRoute();

  bool started() const { return started_; }

  // Whether no level has been passed since the app was installed ("<product>_IsFirstGame" 0).
  bool isFirstPlayGame() const { return isFirstPlayGame_; }
  // The first pass of any level: isFirstPlayGame becomes false and "<product>_IsFirstGame" 1, once.
  void SetPlayPass();
  // Reads the flag from the store (a start-up step).
  void LoadFirstPlay();

 protected:
  // The start-up, run once when the entry wakes; the game's entry gives it.
  virtual void Startup() {}
  virtual void DoSave() {}
  // Makes this the running entry.
  void SetRunning();

 private:
  void Save();
  bool started_ = false;
  int heldBacks_ = 0;
  bool isFirstPlayGame_ = false;
};
