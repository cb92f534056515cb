#pragma once
// A sound on a scene object: a clip played on a voice of the audio device, once or looping, with its
// own volume and mute. Several sources play at once, each on its own voice. A source stops when it
// is disabled or destroyed. On the headless device a source counts as playing for its clip's length
// on the engine clock (forever when it loops), so game logic that waits for a sound runs the same.
#include <memory>

#include "engine/core/Component.h"
#include "engine/platform/AudioDevice.h"

namespace eng {

class AudioClip;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;        // read when playing starts
  float volume = 1.0f;      // 0..1; a change reaches a playing voice by the end of the frame
  bool mute = false;        // plays on, silent
  bool playOnAwake = true;  // plays the clip each time the source is enabled

  void Fields(FieldVisitor& v) override;

  // Plays the clip from its start; one that was playing restarts. Without a clip it stops and plays
  // nothing; a disabled source plays nothing, with a warning.
  void Play();
  void Stop();
  // Holds the sound where it is; UnPause carries on from there. Pausing a stopped source does nothing.
  void Pause();
  void UnPause();
  // An extra sound at this source's volume times the scale, on a voice of its own that Stop leaves alone.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

  // Playing and not paused; false once a clip that does not loop has ended.
  bool isPlaying() const;
  bool isPaused() const { return paused_ && isVoiceAlive(); }

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float EffectiveVolume() const;
  bool isVoiceAlive() const;
  VoiceId voice_ = 0;
  AudioDevice* device_ = nullptr;  // the device the voice plays on
  float sentVolume_ = 0;
  bool paused_ = false;
};

}  // namespace eng
