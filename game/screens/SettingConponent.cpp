/*
 * Wires the settings panel to the services that hold the settings. The panel keeps no copy of a
 * switch: a Toggle method flips the value in its service, then the matching Fresh method reads it
 * back and sets the indicators. Init has to run before Show or Hide, since it finds the shrink
 * tween, gives the buttons their handlers and adds the tween listeners that take the input mask
 * off again.
 */
#include "game/screens/SettingConponent.h"

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "game/puzzle/ShakeManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/Zemlo_TipManager.h"
#include "game/screens/Zemlo_AboutUsWindow.h"
#include "game/screens/Zemlo_MoreWindow.h"
#include "game/services/LanguageManager.h"
#include "game/services/SoundManager.h"
#include "game/shell/GameStateDump.h"
#include "game/shell/ReducedMotion.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(SettingConponent)

namespace {
// Indicators are optional: a reference the template leaves empty arrives as null and is passed
// over.
void SetActive(eng::GameObject* go, bool active) {
  if (go != nullptr) go->SetActive(active);
}
// Without a SoundManager the switch reads as on, and ToggleSound then changes nothing.
bool SoundOn() {
  SoundManager* sound = SoundManager::inst();
  return sound == nullptr || sound->IsOpenSe();
}
bool MusicOn() {
  SoundManager* sound = SoundManager::inst();
  return sound == nullptr || sound->IsOpenBGM();
}
const char* LanguageTag(LanguageManager::LanguageType t) {
  switch (t) {
    case LanguageManager::LanguageType::CN: return "zh-CN";
    case LanguageManager::LanguageType::HANT: return "zh-TW";
    default: return "en";
  }
}
}  // namespace

void SettingConponent::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("hasSe", hasSe);
  v("noSe", noSe);
  v("noSe2", noSe2);
  v("hasMusic", hasMusic);
  v("noMusic", noMusic);
  v("noMusic2", noMusic2);
  v("hasShock", hasShock);
  v("noShock", noShock);
  v("noShock2", noShock2);
  v("hasMotion", hasMotion);
  v("noMotion", noMotion);
  v("hasReplay", hasReplay);
  v("noReplay", noReplay);
  v("top", top);
  v("langName", langName);
  v("btnMusic", btnMusic);
  v("btnSe", btnSe);
  v("btnShock", btnShock);
  v("btnReplay", btnReplay);
  v("btnMotion", btnMotion);
  v("btnLang", btnLang);
  v("btnMore", btnMore);
  v("btnAbout", btnAbout);
  v("btnClose", btnClose);
  v("twIn", twIn);
  v("twOut", twOut);
}

// Call it once for a panel: the language listener is added with +=, so a second call would refresh
// the label twice for each change.
void SettingConponent::Init(bool isHide) {
  if (isHide) gameObject()->SetActive(false);
  // With tweens A and B on the object and twIn = A, the loop leaves twOut = B. Of several others
  // the last one found wins; with none, twOut keeps the reference it had from the template.
  if (twIn) {
    // The disappear tween is whichever other scale tween shares the appear tween's object.
    for (eng::TweenScale* tw : twIn->gameObject()->GetComponents<eng::TweenScale>())
      if (tw != twIn.get()) twOut = tw;
  }
  // The panel is switched off only when the shrink has ended, or the animation would not be seen.
  // The mask is lifted by the end of a tween, here and for twIn below, so Show and Hide raise it
  // only when a tween is about to play.
  if (twOut) {
    twOut->AddOnFinished([this] {
      SetActive(top.get(), false);
      gameObject()->SetActive(false);
    });
  }
  if (twIn) twIn->AddOnFinished([this] { SetActive(top.get(), false); });
  if (btnMusic) btnMusic->OnClick = [this](eng::GameObject*) { ToggleMusic(); };
  if (btnLang) btnLang->OnClick = [this](eng::GameObject*) { NextLanguage(); };
  if (btnSe) btnSe->OnClick = [this](eng::GameObject*) { ToggleSound(); };
  if (btnShock) btnShock->OnClick = [this](eng::GameObject*) { ToggleShake(); };
  if (btnReplay) btnReplay->OnClick = [this](eng::GameObject*) { ToggleReplay(); };
  if (btnMotion) btnMotion->OnClick = [this](eng::GameObject*) { ToggleMotion(); };
  if (btnMore) {
    btnMore->OnClick = [](eng::GameObject*) {
      if (Zemlo_MoreWindow* more = Zemlo_MoreWindow::inst()) more->ShowByTransform();
    };
  }
  if (btnAbout) {
    btnAbout->OnClick = [](eng::GameObject*) {
      if (Zemlo_AboutUsWindow* about = Zemlo_AboutUsWindow::inst()) about->ShowByTransform();
    };
  }
  if (btnClose) btnClose->OnClick = [this](eng::GameObject*) { Hide(true); };
  // "device" reads in the language shown, so it follows every change, wherever it came from.
  eng::Ref<SettingConponent> self(this);
  // The event belongs to LanguageManager, not to the panel, so the handler holds a Ref and tests
  // it before use.
  LanguageManager::inst().OnLanguageChange += [self] {
    if (self) self->FreshLanguage();
  };
  // Scripts and tests read the switches from the state dump.
  GameStateDump::Set("settings", [self](nlohmann::json& v) {
    // If the panel is gone, "open" reads false and the other values still come from the services,
    // as nothing else here goes through self.
    SoundManager* sound = SoundManager::inst();
    LanguageManager& lan = LanguageManager::inst();
    // "language" is the one shown and "languageChoice" the setting: following a device in
    // simplified Chinese gives "zh-CN" and "device", while choosing that language gives "zh-CN"
    // twice.
    v = {{"open", self && self->gameObject()->activeSelf()},
         {"music", MusicOn()},
         {"effects", SoundOn()},
         {"musicPlaying", sound != nullptr && sound->bgm && sound->bgm->isPlaying()},
         {"vibration", ShakeManager::inst().IsOpenShake()},
         {"reduceMotion", ReducedMotion::On()},
         {"reduceMotionChosen", ReducedMotion::Chosen()},
         {"language", LanguageTag(lan.languageType())},
         {"languageChoice", lan.FollowsDevice() ? "device" : LanguageTag(lan.languageType())}};
  });
}

// The indicators are brought up to date before the tween starts, so the panel does not grow in
// with old states. Without twIn the panel simply appears, and the mask is left alone.
void SettingConponent::Show() {
  gameObject()->SetActive(true);
  FreshSound();
  FreshShake();
  FreshReplay();
  FreshMotion();
  FreshLanguage();
  if (twIn) {
    SetActive(top.get(), true);
    ReducedMotion::Fit(twIn.get());
    twIn->Restart(true);
  }
}

void SettingConponent::Hide(bool isTween) {
  // Without a shrink tween no finish listener would switch the panel off, so it is done at once.
  if (!isTween || !twOut) {
    gameObject()->SetActive(false);
    return;
  }
  SetActive(top.get(), true);
  ReducedMotion::Fit(twOut.get());
  twOut->Restart(true);
}

void SettingConponent::ToggleMusic() {
  if (SoundManager* sound = SoundManager::inst()) sound->IsOpenBGM(!sound->IsOpenBGM());
  FreshSound();
}

void SettingConponent::ToggleSound() {
  if (SoundManager* sound = SoundManager::inst()) sound->IsOpenSe(!sound->IsOpenSe());
  FreshSound();
}

void SettingConponent::ToggleShake() {
  ShakeManager& shake = ShakeManager::inst();
  shake.IsOpenShake(!shake.IsOpenShake());
  FreshShake();
}

// Effects and music are refreshed together, so both toggles can call this. The images for on and
// off are set as opposites: with music off, hasMusic is hidden while noMusic and noMusic2 show.
void SettingConponent::FreshSound() {
  const bool on = SoundOn();
  SetActive(hasSe.get(), on);
  SetActive(noSe.get(), !on);
  SetActive(noSe2.get(), !on);
  const bool music = MusicOn();
  SetActive(hasMusic.get(), music);
  SetActive(noMusic.get(), !music);
  SetActive(noMusic2.get(), !music);
}

void SettingConponent::NextLanguage() {
  using T = LanguageManager::LanguageType;
  LanguageManager& lan = LanguageManager::inst();
  // Tested first because languageType holds a real language in this mode too: from a device in CN
  // the next choice is CN itself, not HANT.
  if (lan.FollowsDevice()) {
    lan.languageType(T::CN);
  } else if (lan.languageType() == T::CN) {
    lan.languageType(T::HANT);
  } else if (lan.languageType() == T::HANT) {
    lan.languageType(T::EN);
  } else {
    // English, or a type not named above, goes back to the device's language and closes the round.
    lan.FollowDevice();
  }
  // Refreshed here as well as by the change event, since going from a device in CN to a chosen CN
  // alters the label but not the language shown.
  FreshLanguage();
}

std::string SettingConponent::LanguageChoiceName() {
  LanguageManager& lan = LanguageManager::inst();
  if (lan.FollowsDevice()) return lan.GetTxt("跟随系统");
  // Each language by its own name, whatever the language shown.
  switch (lan.languageType()) {
    case LanguageManager::LanguageType::CN: return "简体中文";
    case LanguageManager::LanguageType::HANT: return "繁體中文";
    default: return "English";
  }
}

void SettingConponent::FreshLanguage() {
  if (langName) UtilsUGUI::SetText(langName.get(), LanguageChoiceName());
}

void SettingConponent::FreshShake() {
  const bool on = ShakeManager::inst().IsOpenShake();
  SetActive(hasShock.get(), on);
  SetActive(noShock.get(), !on);
  SetActive(noShock2.get(), !on);
}

void SettingConponent::ToggleReplay() {
  Zemlo_TipManager::SetReplayFromStart(!Zemlo_TipManager::ReplayFromStart());
  FreshReplay();
}

void SettingConponent::FreshReplay() {
  const bool on = Zemlo_TipManager::ReplayFromStart();
  SetActive(hasReplay.get(), on);
  SetActive(noReplay.get(), !on);
}

void SettingConponent::ToggleMotion() {
  // Flips what is in effect now, so if the device asks for less motion, the first press chooses
  // full motion.
  ReducedMotion::Set(!ReducedMotion::On());
  FreshMotion();
}

void SettingConponent::FreshMotion() {
  const bool on = ReducedMotion::On();
  SetActive(hasMotion.get(), on);
  SetActive(noMotion.get(), !on);
}
