#pragma once
// The game's button: on every click it plays a click sound (its own clip, else the built-in sound
// of seType) through the sound manager, then calls OnClick with its own object.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/SoundClassify.h"

namespace eng {
class AudioClip;
}

class KelButton : public eng::Button {
 public:
  bool hasClickSe = true;
  std::shared_ptr<eng::AudioClip> ac;
  SoundClassify::SeType seType = SoundClassify::SeType::Click1;
  std::function<void(eng::GameObject*)> OnClick;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  void HandleClick();
  bool registered_ = false;
};
