#pragma once
// The speech-bubble face a car can show for a while (the main car shows one on a win).
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Image;
class Sprite;
class TweenScale;
}  // namespace eng

class EmojiComponent : public eng::Component {
 public:
  eng::Ref<eng::Image> img;
  std::vector<std::shared_ptr<eng::Sprite>> emojis;
  std::vector<std::shared_ptr<eng::Sprite>> emojisUnSupport;  // same faces without emoji pictures
  eng::Ref<eng::TweenScale> tw;                               // pop-up, may be absent
  int happyIndex = 0;
  int smileIndex = 1;
  int angryIndex = 2;
  int cryIndex = 3;
  // Which face list is used; false for builds that must not show emoji pictures.
  static bool isSupportEmoji;

  void Fields(eng::FieldVisitor& v) override;

  static void Init(bool isSupportEmoji);
  void Show(int emojiIndex, float second);
  void ShowHappyEmoji(float second) { Show(happyIndex, second); }
  // Hides the bubble at once; hasTween has no effect.
  void Hide(bool hasTween);

  template <class T>
  static T GetByIndex(const std::vector<T>* list, int index) {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return T{};
    return (*list)[static_cast<std::size_t>(index)];
  }

 private:
  void toHide();
  std::uint64_t hideCall = 0;
};
