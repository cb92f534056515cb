/*
 * Turns fixed time steps into frame changes: curDelta collects time, and each full delta taken
 * from it moves curIndex by one. Reset prepares the image, frame time and length, and must run
 * before playback; Start and ResetAndPlay both do so.
 */
#include "game/ui/animation/KelSpriteAnimation.h"

#include "engine/assets/Sprite.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/shell/UtilsEvent.h"
#include "game/ui/input/UtilsGameObject.h"

ENG_REGISTER_COMPONENT(KelSpriteAnimation)

void KelSpriteAnimation::Fields(eng::FieldVisitor& v) {
  GameElement::Fields(v);
  v("sps", sps);
  v("Fps", Fps);
  v("IsPlayOnStart", IsPlayOnStart);
  v("IsLoop", IsLoop);
  v("sprite", sprite);
}

void KelSpriteAnimation::Start() {
  GameElement::Start();
  Reset();
  if (IsPlayOnStart) isPlaying = true;
}

void KelSpriteAnimation::Reset() {
  if (!sprite) sprite = UtilsGameObject::MayComponent<eng::Image>(gameObject());
  curIndex = 0;
  curDelta = 0;
  ShowFrame(0);
  // Without a positive Fps a frame lasts one second. A delta of 0 would keep the loop in
  // DoFixedUpdate from ending.
  delta = Fps > 0 ? 1.f / static_cast<float>(Fps) : 1.f;
  // Counted here only, so a change to sps affects the end of playback after the next Reset.
  length = static_cast<int>(sps.size());
}

void KelSpriteAnimation::ResetAndPlay() {
  Reset();
  isPlaying = true;
}

void KelSpriteAnimation::ShowFrame(int index) {
  if (!sprite || index < 0 || index >= static_cast<int>(sps.size())) return;
  sprite->sprite = sps[static_cast<std::size_t>(index)];
}

void KelSpriteAnimation::DoFixedUpdate() {
  if (!isPlaying) return;
  curDelta += eng::Time::fixedDeltaTime();
  isChange = false;
  // Catches up when a step spans several frames: with Fps 4, delta is 0.25, so 0.6 collected
  // advances two frames and keeps 0.1.
  while (curDelta >= delta) {
    curDelta -= delta;
    ++curIndex;
    isChange = true;
    if (curIndex >= length) {
      if (IsLoop) {
        curIndex = 0;
      } else {
        curIndex = length - 1;
        // Cleared before the callback, so a callback that calls ResetAndPlay sets it again and
        // playback goes on from frame 0.
        isPlaying = false;
      }
      UtilsEvent::Excute(OnPlayCompeleted);
      if (!isPlaying) break;
    }
  }
  if (isChange) ShowFrame(curIndex);
}
