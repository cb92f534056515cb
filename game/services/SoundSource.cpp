/*
 * Judges playback by the clock instead of asking the device: Play records the start time and the
 * clip length, and isPlaying compares the elapsed time with them.
 */
#include "game/services/SoundSource.h"

#include "engine/assets/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/AudioDevice.h"

ENG_REGISTER_COMPONENT(SoundSource)

double SoundSource::ClipLength(const eng::AudioClip& clip) { return clip.length(); }

void SoundSource::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("clip", clip);
  v("loop", loop);
  v("volume", volume);
}

void SoundSource::Play() {
  startedAt_ = eng::Time::unscaledTime();
  if (!clip) {
    playing_ = loop;  // a looping source without a clip is "playing" silence until stopped
    length_ = 0;
    return;
  }
  length_ = clip->length();
  playing_ = true;
  if (loop)
    eng::Audio().PlayMusic(clip, true, volume);
  else
    eng::Audio().PlayOneShot(clip, volume);
}

void SoundSource::Stop() {
  // Only a looping source stops anything on the device; a one-shot source is just marked idle.
  if (loop && playing_ && clip) eng::Audio().StopMusic();
  playing_ = false;
}

bool SoundSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  // A 2-second clip started at 10.0 counts as playing until 12.0.
  return eng::Time::unscaledTime() - startedAt_ < length_;
}
