#pragma once
// Plays the sprites of `sps` on an image at Fps frames a second, advancing in fixed steps.
// OnPlayCompeleted runs each time the last frame has been passed: once at the end, or at every
// wrap when looping.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/shell/GameElement.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

class KelSpriteAnimation : public GameElement {
 public:
  std::function<void()> OnPlayCompeleted;
  std::vector<std::shared_ptr<eng::Sprite>> sps;
  int Fps = 30;
  bool IsPlayOnStart = true;
  bool IsLoop = false;
  eng::Ref<eng::Image> sprite;
  int curIndex = 0;
  float delta = 0;
  bool isPlaying = false;
  float curDelta = 0;
  bool isChange = false;
  int length = 0;

  void ResetAndPlay();
  void Reset();

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;

 protected:
  void DoFixedUpdate() override;

 private:
  void ShowFrame(int index);
};
