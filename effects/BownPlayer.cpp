#include "effects/BownPlayer.h"

#include "effects/BownEffect.h"
#include "effects/BownManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(BownPlayer)
ENG_REGISTER_COMPONENT(BownSpin)

void BownPlayer::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("lifeTime", lifeTime);
  v("autoReturn", autoReturn);
}

void BownPlayer::OnEnable() {
  Replay();
  if (pending_ != 0) CancelInvoke(pending_);
  pending_ = autoReturn ? Invoke(lifeTime, [this] { Finish(); }) : 0;
}

void BownPlayer::OnDisable() {
  if (pending_ != 0) CancelInvoke(pending_);
  pending_ = 0;
}

void BownPlayer::Replay() {
  // Children may still be inactive while this object is being shown: their tweens are reset and
  // marked playing now, and their clocks start when they become active.
  for (eng::Tweener* tw : gameObject()->GetComponentsInChildren<eng::Tweener>(true)) UtilsUGUI::PlayTween(tw);
}

void BownPlayer::Finish() {
  pending_ = 0;
  if (BownEffect* ef = GetComponent<BownEffect>())
    BownManager::inst().ReturnPool(ef);
  else
    gameObject()->SetActive(false);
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
