#pragma once
// Sound through SDL_mixer: one-shots on a pool of channels (several at once), one music track that
// may loop. Clips are decoded (WAV or OGG) on first use and kept in AudioClip::deviceData. Every
// request is also recorded, as the silent device does.
#include <memory>
#include <unordered_set>

#include "engine/platform/AudioDevice.h"

namespace eng {

class SdlMixerDevice : public RecordingAudioDevice {
 public:
  // Null, after one info line, when no sound device opens (no sound card, as on build machines).
  static std::unique_ptr<SdlMixerDevice> Open();
  ~SdlMixerDevice() override;

  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) override;
  void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void PauseAll(bool paused) override;

 private:
  SdlMixerDevice() = default;
  struct Decoded;
  Decoded* DecodedFor(const AudioClip& clip);

  // Shared with the decoded clips: whether the device is still open, and which clips it decoded.
  struct State {
    bool open = true;
    std::unordered_set<const void*> decoded;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::shared_ptr<AudioClip> music_;  // keeps the bytes the music streams from
};

}  // namespace eng
