/*
 * Writes every accepted request as a line of text and models voices by arithmetic on the engine
 * clock instead of playing sound. Nothing ticks: whether a voice has ended is worked out when
 * asked, from the seconds it has played. Individual and global pauses both go through Hold, which
 * keeps that count right. Ended voices stay in the map until StopVoice or the next PlayVoice
 * removes them.
 */
#include "engine/platform/AudioDevice.h"

#include <cstdio>

#include "engine/assets/AudioClip.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

constexpr std::size_t kHistoryLimit = 10000;

RecordingAudioDevice& DefaultDevice() {
  static RecordingAudioDevice device;
  return device;
}

AudioDevice* g_device = nullptr;
VoiceId g_lastVoice = 0;  // process-wide, so a stale id never names a newer voice

[[maybe_unused]] const bool registeredReset = (RegisterProcessReset([] {
                                                 g_device = nullptr;
                                                 // The voice counter is deliberately not rewound, so
                                                 // ids from before the reset stay unknown afterwards.
                                                 DefaultDevice().Reset();
                                               }),
                                               true);

std::string Num(float v) {
  char buf[32];
  // Six significant digits without trailing zeros: 1.0f gives "1" and 0.1f gives "0.1", hiding the
  // float's rounding error in the history.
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

void RecordingAudioDevice::PauseAll(bool paused) {
  Record(paused ? "pause" : "resume");
  // Held reads pausedAll_, so the old value must be saved before the change. A voice paused on its
  // own stays held when everything resumes.
  const bool before = pausedAll_;
  pausedAll_ = paused;
  for (auto& [id, v] : voices_) Hold(v, v.pausedSelf || before);
}

void RecordingAudioDevice::Reset() {
  history_.clear();
  voices_.clear();
  pausedAll_ = false;
}

double RecordingAudioDevice::Now() { return static_cast<double>(Time::unscaledTime()); }

double RecordingAudioDevice::Played(const Voice& v) const {
  return v.playedBefore + (Held(v) ? 0.0 : Now() - v.runningSince);
}

// Call after the pause flags have changed, with the state from before. Started at 10 and paused at
// 12, a voice banks 2 s; resumed at 20, it has played 3 s at 21. When the held state did not
// change, neither branch runs, so overlapping pauses are not counted twice.
void RecordingAudioDevice::Hold(Voice& v, bool wasHeld) {
  const bool held = Held(v);
  if (!wasHeld && held) v.playedBefore += Now() - v.runningSince;
  if (wasHeld && !held) v.runningSince = Now();
}

VoiceId RecordingAudioDevice::PlayVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  if (!clip) return 0;
  Record("voice " + PathOf(clip) + " " + (loop ? "1" : "0") + " " + Num(volume));
  std::erase_if(voices_, [this](const auto& entry) { return Ended(entry.second); });
  Voice v;
  v.clip = clip;
  v.loop = loop;
  v.length = clip->length();
  // A voice started while everything is paused stays at 0 s played; resuming sets this reading
  // anew.
  v.runningSince = Now();
  // Incremented first, so the first id is 1 and 0 stays free to mean no voice.
  const VoiceId id = ++g_lastVoice;
  voices_.emplace(id, std::move(v));
  return id;
}

void RecordingAudioDevice::StopVoice(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // A voice that already ran out is removed without a history line.
  if (!Ended(it->second)) Record("voicestop " + PathOf(it->second.clip));
  voices_.erase(it);
}

void RecordingAudioDevice::PauseVoice(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || Ended(it->second) || it->second.pausedSelf == paused) return;
  Voice& v = it->second;
  Record((paused ? "voicepause " : "voiceresume ") + PathOf(v.clip));
  const bool wasHeld = Held(v);
  v.pausedSelf = paused;
  Hold(v, wasHeld);
}

void RecordingAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || Ended(it->second)) return;
  // The volume is only recorded; it is not kept with the voice.
  Record("voicevolume " + PathOf(it->second.clip) + " " + Num(volume));
}

bool RecordingAudioDevice::IsVoicePlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && !Ended(it->second);
}

int RecordingAudioDevice::voiceCount() const {
  int n = 0;
  // The map's size would be too high, since ended voices can linger in it.
  for (const auto& [id, v] : voices_) n += Ended(v) ? 0 : 1;
  return n;
}

AudioDevice& Audio() { return g_device ? *g_device : DefaultDevice(); }

void SetAudioDevice(AudioDevice* device) { g_device = device; }

}  // namespace eng
