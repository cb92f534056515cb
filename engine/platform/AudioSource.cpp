/*
 * Drives a voice on the current audio device from the component's fields. Play starts the voice
 * and remembers its id together with the device that gave it; later calls act on that pair only
 * while the device is still the current one. Stop clears the pair, and enabling, disabling and
 * destroying all go through Play or Stop.
 */
#include "engine/platform/AudioSource.h"

#include <algorithm>

#include "engine/assets/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace eng {

ENG_REGISTER_COMPONENT(AudioSource)

void AudioSource::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("clip", clip);
  v("loop", loop);
  v("volume", volume);
  v("mute", mute);
  v("playOnAwake", playOnAwake);
}

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// A voice is only ours on the device that started it (tests and backends swap devices).
bool AudioSource::isVoiceAlive() const { return voice_ != 0 && device_ == &Audio() && device_->IsVoicePlaying(voice_); }

void AudioSource::Play() {
  // Stopping comes first so that a missing clip or a disabled source still ends the old sound, and
  // so that paused_ is false for the new voice.
  Stop();
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on " + objectName() + " is disabled and cannot play");
    return;
  }
  device_ = &Audio();
  sentVolume_ = EffectiveVolume();
  voice_ = device_->PlayVoice(clip, loop, sentVolume_);
}

void AudioSource::Stop() {
  // After a device swap the old pointer is only compared, not followed, since that device may be
  // gone.
  if (voice_ != 0 && device_ == &Audio()) device_->StopVoice(voice_);
  voice_ = 0;
  device_ = nullptr;
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_ || !isVoiceAlive()) return;
  device_->PauseVoice(voice_, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (isVoiceAlive()) device_->PauseVoice(voice_, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  // The scale has no upper limit: volume 0.5 with scale 3 sends 1.5. A negative scale counts as 0.
  Audio().PlayOneShot(oneShot, EffectiveVolume() * std::max(volumeScale, 0.0f));
}

bool AudioSource::isPlaying() const { return !paused_ && isVoiceAlive(); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::LateUpdate() {
  // Volume and mute are plain fields; pass a change on once, not every frame.
  if (voice_ == 0) return;
  const float v = EffectiveVolume();
  if (v != sentVolume_ && isVoiceAlive()) {
    device_->SetVoiceVolume(voice_, v);
    sentVolume_ = v;
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng
