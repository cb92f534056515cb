#include "game/puzzle/EmojiComponent.h"

#include "engine/assets/Sprite.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Image.h"

ENG_REGISTER_COMPONENT(EmojiComponent)

// The TapTap store does not take builds that show emoji pictures: its flavour draws the substitutes.
bool EmojiComponent::isSupportEmoji = true;

namespace {
const bool resetRegistered = [] {
  eng::RegisterProcessReset([] { EmojiComponent::isSupportEmoji = true; });
  return true;
}();
}  // namespace

void EmojiComponent::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("img", img);
  v("emojis", emojis);
  v("emojisUnSupport", emojisUnSupport);
  v("tw", tw);
  v("happyIndex", happyIndex);
  v("smileIndex", smileIndex);
  v("angryIndex", angryIndex);
  v("cryIndex", cryIndex);
}

void EmojiComponent::Init(bool value) { isSupportEmoji = value; }

void EmojiComponent::Show(int emojiIndex, float second) {
  gameObject()->SetActive(true);
  std::shared_ptr<eng::Sprite> face = GetByIndex(isSupportEmoji ? &emojis : &emojisUnSupport, emojiIndex);
  // An index outside the list or an empty slot leaves the bubble hidden.
  if (!face) {
    gameObject()->SetActive(false);
    return;
  }
  if (img) img->sprite = face;
  if (tw) {
    // Rewound first, so the pop-up plays from the start for a repeated face too.
    tw->ResetToBeginning();
    tw->PlayForward();
  }
  // A newer face replaces the older one's timer, so it gets its full time on show.
  if (hideCall != 0) CancelInvoke(hideCall);
  hideCall = Invoke(second, [this] { toHide(); });
}

void EmojiComponent::Hide(bool) {
  if (hideCall != 0) CancelInvoke(hideCall);
  hideCall = 0;
  gameObject()->SetActive(false);
}

void EmojiComponent::toHide() {
  // The timer has just fired, so its number is only forgotten, not cancelled.
  hideCall = 0;
  gameObject()->SetActive(false);
}
