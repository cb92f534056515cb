#pragma once
// The main menu's settings panel: a sound switch (which also governs the music), a vibration
// switch, a "replay from the start" switch for hints (a bought hint puts the cars back and replays
// the stored solution, instead of going on from the board as it stands), a button to the more-games screen and a close button. It grows in and shrinks out with
// two scale tweens on the same object; `top` masks input while either plays. Each indicator shows
// the stored state whenever the panel is shown, so a switch changed elsewhere is never out of date.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenScale.h"
#include "game/ui/input/KelButton.h"

class SettingConponent : public eng::Component {
 public:
  eng::Ref<eng::GameObject> hasSe;
  eng::Ref<eng::GameObject> noSe;
  eng::Ref<eng::GameObject> noSe2;
  eng::Ref<eng::GameObject> hasShock;
  eng::Ref<eng::GameObject> noShock;
  eng::Ref<eng::GameObject> noShock2;
  eng::Ref<eng::GameObject> hasReplay;
  eng::Ref<eng::GameObject> noReplay;
  eng::Ref<eng::GameObject> top;
  eng::Ref<KelButton> btnSe;
  eng::Ref<KelButton> btnShock;
  eng::Ref<KelButton> btnReplay;
  eng::Ref<KelButton> btnMore;
  eng::Ref<KelButton> btnClose;
  eng::Ref<eng::TweenScale> twIn;
  eng::Ref<eng::TweenScale> twOut;

  void Fields(eng::FieldVisitor& v) override;

  void Init(bool isHide = true);
  void Show();
  void Hide(bool isTween = true);

  // The switches, as the two buttons run them.
  void ToggleSound();
  void ToggleShake();
  void ToggleReplay();

 private:
  void FreshSound();
  void FreshShake();
  void FreshReplay();
};
