#pragma once
// The application entry: the one component the first scene holds from the start. Its creation
// brings up every manager in a fixed order and then runs the game's start-up (DoInit). Afterwards,
// each frame it hands the back key to the top window, and it saves the wallet when the app goes to
// the background. Every field is a scene setting that the code only reads.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class ProjectEntry : public eng::Component {
 public:
  enum class AndroidPlatform : int {
    Google = 0,
    HuaWei = 1,
    Vivo = 2,
    TapTap = 3,
    C360 = 4,
    XiaoMi = 5,
    SamSung = 6,
    MeiZu = 7,
  };

  int TargetFrame = 60;
  std::string apple_appLink;   // empty: the build setting's Apple link
  std::string google_appLink;  // empty: the build setting's Google link
  bool IsTest = false;
  bool isEditorPlayBanner = false;
  AndroidPlatform platform = AndroidPlatform::Google;
  int tapTapId = 0;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // Developer command: deletes every key-value entry.
  void ClearCache();

  // Where the back key goes: the window stack sets this to "the top window's DoPauseKey, if there
  // is a top window". Unset, the back key does nothing. Reset with the process state.
  static std::function<void()>& BackKeyRoute();

  bool started() const { return started_; }

 protected:
  virtual void DoInit() {}
  virtual void DoSave() {}

 private:
  void RunStartup();
  void Save();
  bool started_ = false;
};
