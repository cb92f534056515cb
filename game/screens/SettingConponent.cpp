#include "game/screens/SettingConponent.h"

#include "engine/core/ComponentRegistry.h"
#include "game/puzzle/ShakeManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/Zemlo_TipManager.h"
#include "game/screens/Zemlo_MoreWindow.h"
#include "game/services/SoundManager.h"

ENG_REGISTER_COMPONENT(SettingConponent)

namespace {
void SetActive(eng::GameObject* go, bool active) {
  if (go != nullptr) go->SetActive(active);
}
bool SoundOn() {
  SoundManager* sound = SoundManager::inst();
  return sound == nullptr || sound->IsOpenSe();
}
}  // namespace

void SettingConponent::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("hasSe", hasSe);
  v("noSe", noSe);
  v("noSe2", noSe2);
  v("hasShock", hasShock);
  v("noShock", noShock);
  v("noShock2", noShock2);
  v("hasReplay", hasReplay);
  v("noReplay", noReplay);
  v("top", top);
  v("btnSe", btnSe);
  v("btnShock", btnShock);
  v("btnReplay", btnReplay);
  v("btnMore", btnMore);
  v("btnClose", btnClose);
  v("twIn", twIn);
  v("twOut", twOut);
}

void SettingConponent::Init(bool isHide) {
  if (isHide) gameObject()->SetActive(false);
  if (twIn) {
    // The disappear tween is whichever other scale tween shares the appear tween's object.
    for (eng::TweenScale* tw : twIn->gameObject()->GetComponents<eng::TweenScale>())
      if (tw != twIn.get()) twOut = tw;
  }
  if (twOut) {
    twOut->AddOnFinished([this] {
      SetActive(top.get(), false);
      gameObject()->SetActive(false);
    });
  }
  if (twIn) twIn->AddOnFinished([this] { SetActive(top.get(), false); });
  if (btnSe) btnSe->OnClick = [this](eng::GameObject*) { ToggleSound(); };
  if (btnShock) btnShock->OnClick = [this](eng::GameObject*) { ToggleShake(); };
  if (btnReplay) btnReplay->OnClick = [this](eng::GameObject*) { ToggleReplay(); };
  if (btnMore) {
    btnMore->OnClick = [](eng::GameObject*) {
      if (Zemlo_MoreWindow* more = Zemlo_MoreWindow::inst()) more->ShowByTransform();
    };
  }
  if (btnClose) btnClose->OnClick = [this](eng::GameObject*) { Hide(true); };
}

void SettingConponent::Show() {
  gameObject()->SetActive(true);
  FreshSound();
  FreshShake();
  FreshReplay();
  if (twIn) {
    SetActive(top.get(), true);
    twIn->Restart(true);
  }
}

void SettingConponent::Hide(bool isTween) {
  if (!isTween || !twOut) {
    gameObject()->SetActive(false);
    return;
  }
  SetActive(top.get(), true);
  twOut->Restart(true);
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

void SettingConponent::FreshSound() {
  const bool on = SoundOn();
  SetActive(hasSe.get(), on);
  SetActive(noSe.get(), !on);
  SetActive(noSe2.get(), !on);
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
