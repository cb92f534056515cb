#include "game/effects/BownPlayer.h"

#include "game/effects/BownEffect.h"
#include "game/effects/BownManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(BownPlayer)
ENG_REGISTER_COMPONENT(BownSpin)

namespace {
double Clock() {
  eng::Engine* e = eng::Engine::Current();
  return e ? e->clock().unscaledTime : 0;
}
}  // namespace

void BownPlayer::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("lifeTime", lifeTime);
  v("autoReturn", autoReturn);
}

void BownPlayer::OnEnable() {
  shownAt_ = Clock();
  Replay();
}

void BownPlayer::LateUpdate() {
  if (!autoReturn || Clock() - shownAt_ < lifeTime) return;
  if (BownEffect* ef = GetComponent<BownEffect>())
    BownManager::inst().ReturnPool(ef);
  else
    gameObject()->SetActive(false);
}

void BownPlayer::Replay() {
  // Children may still be inactive while this object is being shown: their tweens are reset and
  // marked playing now, and their clocks start when they become active.
  for (eng::Tweener* tw : gameObject()->GetComponentsInChildren<eng::Tweener>(true)) UtilsUGUI::PlayTween(tw);
}

void BownSpin::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("speed", speed);
}

void BownSpin::Update() {
  glm::vec3 e = transform()->localEulerAngles();
  e.z += speed * eng::Time::unscaledDeltaTime();
  transform()->SetLocalEulerAngles(e);
}
