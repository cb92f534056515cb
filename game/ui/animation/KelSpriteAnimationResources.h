#pragma once
// Plays numbered sprites loaded one at a time: resources_path + the frame number with at least
// IntPos digits ("Sprite/7/0" + "05"). Frames run from 0 without gaps; the first missing number is
// the end of the animation, so an animation of any length needs no list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/shell/GameElement.h"

namespace eng {
class Image;
class Sprite;
}

class KelSpriteAnimationResources : public GameElement {
 public:
  std::function<void()> OnPlayCompeleted;
  std::string resources_path;
  int StartIndex = 0;  // kept for templates; frames always start at 0
  int IntPos = 2;
  int Fps = 30;
  bool IsPlayOnStart = true;
  bool IsLoop = false;
  eng::Ref<eng::Image> sprite;
  int curIndex = 0;
  float delta = 0;
  bool isPlaying = false;
  float curDelta = 0;
  bool isChange = false;

  void ResetAndPlay();
  void Reset();
  // The resource path of a frame number.
  std::string FramePath(int index) const;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;

 protected:
  void DoFixedUpdate() override;

 private:
  bool SetSprite();

  // The frames loaded so far of each path played (a few at most), and their number once the first
  // missing one was met: an animation looks each frame up once, not on every turn.
  struct Strip {
    std::string of;
    int digits = 0;
    std::vector<std::shared_ptr<eng::Sprite>> frames;
    int count = -1;
  };
  std::vector<Strip> strips_;
};
