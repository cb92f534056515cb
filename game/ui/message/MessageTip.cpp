/*
 * Shows a text while a countdown runs: ShowMessageTip starts both countdown and fade, Update
 * reverses the fade near the end, and the countdown's end event calls Hide.
 */
#include "game/ui/message/MessageTip.h"

#include "game/shell/CutDown.h"
#include "engine/ui/Text.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tweener.h"
#include "game/shell/GameObjectPoolManager.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(MessageTip)

void MessageTip::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("cutDown", cutDown);
  v("txt", txt);
  v("fade", fade);
}

void MessageTip::Awake() {
  if (cutDown) cutDown->OnTimeEnd = [this](CutDown*) { Hide(); };
}

void MessageTip::ShowMessageTip(const std::string& content, float second) {
  UtilsUGUI::SetText(txt.get(), content);
  if (cutDown) cutDown->StartCutDown(second, false);
  fadingOut_ = false;
  UtilsUGUI::PlayTween(fade.get());
}

void MessageTip::Update() {
  if (fadingOut_ || !fade || !cutDown || cutDown->isStop) return;
  // With a fade of 0.5 the reverse starts once 0.5 or less remains; fadingOut_ keeps later frames
  // from starting it again.
  if (cutDown->curSecond <= fade->duration) {
    fadingOut_ = true;
    fade->PlayReverse();
  }
}

void MessageTip::Hide() {
  if (GameObjectPoolManager* pool = GameObjectPoolManager::inst()) pool->ReturnGameObjectPool(gameObject(), PoolKey);
}
