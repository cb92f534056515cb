#pragma once
// Sound output the backend provides: one-shot effects over any number of voices, and one music track.
// The headless device plays nothing but remembers what was asked, for tests.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) = 0;
  virtual void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void PauseAll(bool paused) = 0;
  // Every request so far, as "oneshot <path> <volume>", "music <path> <loop 1|0> <volume>", "stop",
  // "musicvolume <volume>", "pause", "resume"; a clip without a path shows as "-".
  virtual const std::vector<std::string>& history() const = 0;
};

// Plays nothing and remembers every request (the headless device, and the default). The history
// keeps the latest requests only, so a long run does not grow without bound.
class RecordingAudioDevice : public AudioDevice {
 public:
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) override;
  void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void PauseAll(bool paused) override;
  const std::vector<std::string>& history() const override { return history_; }
  void ClearHistory() { history_.clear(); }

 private:
  void Record(std::string line);
  std::vector<std::string> history_;
};

// The audio device of the running backend; a silent recording one when none was set.
AudioDevice& Audio();
void SetAudioDevice(AudioDevice* device);

}  // namespace eng
