#pragma once
// An audio source on a scene object: a clip, a loop flag, play and stop, and whether it is still
// playing. Looping sources play as the device's music track; the others as one-shot voices, which
// count as playing for the clip's length.
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class AudioClip;
}

class SoundSource : public eng::Component {
 public:
  std::shared_ptr<eng::AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;

  void Fields(eng::FieldVisitor& v) override;
  // Plays the clip from its start (a looping source that was playing restarts). A source without a
  // clip plays silence: it asks nothing of the device and is done at once.
  void Play();
  void Stop();
  bool isPlaying() const;

  // Length of an encoded clip in seconds (Ogg Vorbis or WAV), 0 when it cannot be told; the clip's own measure.
  static double ClipLength(const eng::AudioClip& clip);

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  double length_ = 0;
};
