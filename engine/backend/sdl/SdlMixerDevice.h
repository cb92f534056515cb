#pragma once
// Sound through SDL_mixer: one-shots and voices on a pool of channels (several at once; the pool
// grows when every channel is busy, up to a cap), one music track that may loop, streamed apart from
// the channels. Clips are decoded (WAV or OGG) on first use and kept in AudioClip::deviceData; a
// channel keeps its clip alive while it plays. Every request is also recorded, as the silent device does.
#include <memory>
#include <unordered_set>
#include <vector>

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
  VoiceId PlayVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void StopVoice(VoiceId voice) override;
  void PauseVoice(VoiceId voice, bool paused) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  bool IsVoicePlaying(VoiceId voice) const override;

 private:
  SdlMixerDevice();
  struct Decoded;
  Decoded* DecodedFor(const AudioClip& clip);
  // Starts the clip's chunk on a free channel (loops: -1 forever, 0 once); -1 when it cannot.
  int StartChannel(const std::shared_ptr<AudioClip>& clip, int loops, float volume);
  int ChannelOf(VoiceId voice) const;

  struct Channel {
    VoiceId voice = 0;                // 0 for a one-shot
    std::shared_ptr<AudioClip> clip;  // keeps the chunk alive while the channel plays it
    bool pausedSelf = false;
  };
  std::vector<Channel> channels_;
  bool pausedAll_ = false;

  // Shared with the decoded clips: whether the device is still open, and which clips it decoded.
  struct State {
    bool open = true;
    std::unordered_set<const void*> decoded;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::shared_ptr<AudioClip> music_;  // keeps the bytes the music streams from
};

}  // namespace eng
