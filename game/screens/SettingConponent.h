#pragma once
// The main menu's settings panel: a music switch, a sound-effects switch, a vibration switch, a
// "replay from the start" switch for hints (a bought hint puts the cars back and replays the stored
// solution, instead of going on from the board as it stands), "reduce motion", the language (the device's or one
// chosen, each named in its own script), buttons to the more-games and about screens, and a close
// button. It grows in and shrinks out with
// two scale tweens on the same object; `top` masks input while either plays. Each indicator shows
// the stored state whenever the panel is shown, so a switch changed elsewhere is never out of date.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include <string>

#include "engine/tween/TweenScale.h"
#include "engine/ui/Text.h"
#include "game/ui/input/KelButton.h"

class SettingConponent : public eng::Component {
 public:
  eng::Ref<eng::GameObject> hasSe;
  eng::Ref<eng::GameObject> noSe;
  eng::Ref<eng::GameObject> noSe2;
  eng::Ref<eng::GameObject> hasMusic;
  eng::Ref<eng::GameObject> noMusic;
  eng::Ref<eng::GameObject> noMusic2;
  eng::Ref<eng::GameObject> hasShock;
  eng::Ref<eng::GameObject> noShock;
  eng::Ref<eng::GameObject> noShock2;
  eng::Ref<eng::GameObject> hasMotion;
  eng::Ref<eng::GameObject> noMotion;
  eng::Ref<eng::GameObject> hasReplay;
  eng::Ref<eng::GameObject> noReplay;
  eng::Ref<eng::GameObject> top;
  eng::Ref<eng::Text> langName;
  eng::Ref<KelButton> btnMusic;
  eng::Ref<KelButton> btnSe;
  eng::Ref<KelButton> btnShock;
  eng::Ref<KelButton> btnReplay;
  eng::Ref<KelButton> btnMotion;
  eng::Ref<KelButton> btnLang;
  eng::Ref<KelButton> btnMore;
  eng::Ref<KelButton> btnAbout;
  eng::Ref<KelButton> btnClose;
  eng::Ref<eng::TweenScale> twIn;
  eng::Ref<eng::TweenScale> twOut;

  void Fields(eng::FieldVisitor& v) override;

  void Init(bool isHide = true);
  void Show();
  void Hide(bool isTween = true);

  // The switches, as their buttons run them.
  void ToggleMusic();
  void ToggleSound();
  void ToggleShake();
  void ToggleReplay();
  // Less motion on or off; the device's preference until the player first chooses.
  void ToggleMotion();
  // The next language choice: the device's, 简体中文, 繁體中文, English, and round again.
  void NextLanguage();
  // The current choice's name as the language button shows it.
  static std::string LanguageChoiceName();

 private:
  void FreshSound();
  void FreshLanguage();
  void FreshShake();
  void FreshReplay();
  void FreshMotion();
};
