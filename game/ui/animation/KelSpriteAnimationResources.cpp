/*
 * Steps an image through numbered sprites on the fixed update, loading a frame when it is first
 * needed. Reset must run before playback, since it finds the image and sets the frame time; Start
 * and ResetAndPlay both call it. DoFixedUpdate turns elapsed time into a frame number, and
 * SetSprite shows that frame or returns false at the end.
 */
#include "game/ui/animation/KelSpriteAnimationResources.h"

#include "engine/assets/Sprite.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/services/AssetsManager.h"
#include "game/shell/UtilsEvent.h"
#include "game/ui/input/UtilsGameObject.h"

ENG_REGISTER_COMPONENT(KelSpriteAnimationResources)

void KelSpriteAnimationResources::Fields(eng::FieldVisitor& v) {
  GameElement::Fields(v);
  v("resources_path", resources_path);
  v("StartIndex", StartIndex);
  v("IntPos", IntPos);
  v("Fps", Fps);
  v("IsPlayOnStart", IsPlayOnStart);
  v("IsLoop", IsLoop);
  v("sprite", sprite);
}

void KelSpriteAnimationResources::Start() {
  GameElement::Start();
  Reset();
  if (IsPlayOnStart) isPlaying = true;
}

std::string KelSpriteAnimationResources::FramePath(int index) const {
  std::string digits = std::to_string(index);
  const int width = IntPos > 0 ? IntPos : 1;
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return resources_path + digits;
}

void KelSpriteAnimationResources::Reset() {
  if (!sprite) sprite = UtilsGameObject::MayComponent<eng::Image>(gameObject());
  curIndex = 0;
  if (IntPos <= 0) IntPos = 1;
  SetSprite();
  curDelta = 0;
  // Must stay above zero, or the loop in DoFixedUpdate would never end; an Fps of 0 or less gives
  // one frame a second.
  delta = Fps > 0 ? 1.f / static_cast<float>(Fps) : 1.f;
}

void KelSpriteAnimationResources::ResetAndPlay() {
  Reset();
  isPlaying = true;
}

bool KelSpriteAnimationResources::SetSprite() {
  constexpr std::size_t kStrips = 8;
  Strip* strip = nullptr;
  for (Strip& s : strips_) {
    if (s.of == resources_path && s.digits == IntPos) strip = &s;
  }
  if (strip == nullptr) {
    // Drops the strip added first, even if it was used recently.
    if (strips_.size() >= kStrips) strips_.erase(strips_.begin());
    strips_.push_back(Strip{resources_path, IntPos, {}, -1});
    strip = &strips_.back();
  }
  if (curIndex < 0 || (strip->count >= 0 && curIndex >= strip->count)) return false;
  const auto at = static_cast<std::size_t>(curIndex);
  // Frames skipped by a long step leave null entries, which are loaded if they come up later.
  if (at >= strip->frames.size() || !strip->frames[at]) {
    auto frame = AssetsManager::inst().Load<eng::Sprite>(FramePath(curIndex));
    if (!frame) {
      strip->count = curIndex;  // frames have no gaps: the first missing number is the end
      return false;
    }
    if (at >= strip->frames.size()) strip->frames.resize(at + 1);
    strip->frames[at] = std::move(frame);
  }
  if (sprite) sprite->sprite = strip->frames[at];
  return true;
}

void KelSpriteAnimationResources::DoFixedUpdate() {
  if (!isPlaying) return;
  curDelta += eng::Time::fixedDeltaTime();
  isChange = false;
  if (curDelta < delta) return;
  // A long step skips frames: 0.08 s at 30 Fps advances two and carries about 0.013 s over.
  while (curDelta >= delta) {
    curDelta -= delta;
    ++curIndex;
  }
  isChange = true;
  if (SetSprite()) return;
  // Past the last frame.
  if (IsLoop) {
    curIndex = 0;
    // Without a frame 0 a loop stops here, instead of reporting its end again and again.
    if (!SetSprite()) isPlaying = false;
  } else {
    isPlaying = false;
  }
  // Runs last, so a handler that calls ResetAndPlay is not undone by the lines above.
  UtilsEvent::Excute(OnPlayCompeleted);
}
