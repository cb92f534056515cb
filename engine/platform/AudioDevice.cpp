#include "engine/platform/AudioDevice.h"

#include <cstdio>

#include "engine/assets/AudioClip.h"
#include "engine/core/ProcessState.h"

namespace eng {

namespace {

constexpr std::size_t kHistoryLimit = 10000;

RecordingAudioDevice& DefaultDevice() {
  static RecordingAudioDevice device;
  return device;
}

AudioDevice* g_device = nullptr;

[[maybe_unused]] const bool registeredReset = (RegisterProcessReset([] {
                                                 g_device = nullptr;
                                                 DefaultDevice().ClearHistory();
                                               }),
                                               true);

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string PathOf(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || clip->path().empty()) return "-";
  return clip->path();
}

}  // namespace

void RecordingAudioDevice::Record(std::string line) {
  if (history_.size() >= kHistoryLimit) history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 10);
  history_.push_back(std::move(line));
}

void RecordingAudioDevice::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
  Record("oneshot " + PathOf(clip) + " " + Num(volume));
}

void RecordingAudioDevice::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  Record("music " + PathOf(clip) + " " + (loop ? "1" : "0") + " " + Num(volume));
}

void RecordingAudioDevice::StopMusic() { Record("stop"); }

void RecordingAudioDevice::SetMusicVolume(float volume) { Record("musicvolume " + Num(volume)); }

void RecordingAudioDevice::PauseAll(bool paused) { Record(paused ? "pause" : "resume"); }

AudioDevice& Audio() { return g_device ? *g_device : DefaultDevice(); }

void SetAudioDevice(AudioDevice* device) { g_device = device; }

}  // namespace eng
