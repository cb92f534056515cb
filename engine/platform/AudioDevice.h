#pragma once
// Sound output the backend provides: one-shot effects over any number of voices, voices that can be
// stopped, paused and asked about (what an audio source plays on), and one music track.
// The headless device plays nothing but remembers what was asked, for tests.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

// One clip playing on its own, as returned by PlayVoice. 0 is no voice. Ids are never reused.
using VoiceId = std::uint64_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) = 0;
  virtual void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void PauseAll(bool paused) = 0;

  // Starts the clip on a voice of its own (a looping one plays until stopped). 0 for no clip.
  virtual VoiceId PlayVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
  // Stopping, pausing or setting the volume of a finished or unknown voice does nothing.
  virtual void StopVoice(VoiceId voice) = 0;
  virtual void PauseVoice(VoiceId voice, bool paused) = 0;
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  // True from PlayVoice until the voice is stopped or its clip has ended; a paused voice has not ended.
  virtual bool IsVoicePlaying(VoiceId voice) const = 0;

  // Every request so far, as "oneshot <path> <volume>", "music <path> <loop 1|0> <volume>", "stop",
  // "musicvolume <volume>", "pause", "resume", "voice <path> <loop 1|0> <volume>", "voicestop <path>",
  // "voicepause <path>", "voiceresume <path>", "voicevolume <path> <volume>"; a clip without a path
  // shows as "-".
  virtual const std::vector<std::string>& history() const = 0;
};

// Plays nothing and remembers every request (the headless device, and the default). The history
// keeps the latest requests only, so a long run does not grow without bound. A voice plays for its
// clip's length on the engine's unscaled clock, forever when it loops; time spent paused (the voice
// itself, or everything) does not count.
class RecordingAudioDevice : public AudioDevice {
 public:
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
  const std::vector<std::string>& history() const override { return history_; }
  void ClearHistory() { history_.clear(); }
  // Forgets the history and every voice (part of a process reset).
  void Reset();

  // Voices that have not ended, for tests and the state dump.
  int voiceCount() const;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    double length = 0;
    double playedBefore = 0;  // seconds played up to heldSince or the last resume
    double runningSince = 0;  // clock reading when it last started running
    bool pausedSelf = false;
  };
  void Record(std::string line);
  static double Now();
  bool Held(const Voice& v) const { return v.pausedSelf || pausedAll_; }
  double Played(const Voice& v) const;
  bool Ended(const Voice& v) const { return !v.loop && Played(v) >= v.length; }
  void Hold(Voice& v, bool wasHeld);

  std::vector<std::string> history_;
  std::map<VoiceId, Voice> voices_;
  bool pausedAll_ = false;
};

// The audio device of the running backend; a silent recording one when none was set.
AudioDevice& Audio();
void SetAudioDevice(AudioDevice* device);

}  // namespace eng
