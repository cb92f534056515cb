/*
 * Plays clips through SDL_mixer while the recording base class notes each request and hands out
 * the voice ids. One-shots and voices both go through StartChannel, which decodes on first use and
 * picks a channel; later voice calls find that channel again by id with ChannelOf. Music has its
 * own path and its own decoded form. The entries of channels_ match the mixer's channel numbers,
 * and state_ is shared with the decoded clips, so a clip may outlive the device.
 */
#include "engine/backend/sdl/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr int kChannels = 16;
constexpr int kMaxChannels = 64;
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

// A clip's decoded forms. After the device closes, the mixer's memory is gone with it.
struct SdlMixerDevice::Decoded {
  std::shared_ptr<State> state;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  bool chunkFailed = false;
  bool musicFailed = false;
  ~Decoded() {
    // A clip released after the device closed must make no more mixer calls.
    if (!state->open) return;
    // Taken out of the set so that a later object at the same address is not mistaken for this
    // one.
    state->decoded.erase(this);
    if (chunk != nullptr) Mix_FreeChunk(chunk);
    if (music != nullptr) Mix_FreeMusic(music);
  }
};

// Each failure undoes the steps before it, so a null return leaves the audio subsystem as it was
// found.
std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("No sound device (") + SDL_GetError() + "); playing silently");
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info(std::string("No sound device (") + Mix_GetError() + "); playing silently");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice());
}

// Sized by what the mixer really allocated, so an index here is also a mixer channel number.
SdlMixerDevice::SdlMixerDevice() { channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kChannels))); }

// Playback stops first. Dropping the channels' clips and the music may then run ~Decoded, which
// needs the mixer still open; only after that is the state marked closed for the clips that live
// on.
SdlMixerDevice::~SdlMixerDevice() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  channels_.clear();
  music_.reset();
  state_->open = false;
  state_->decoded.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The set tells whether deviceData was made by this device. Anything else, such as data left from
// a closed device, is replaced without being read, as its type cannot be known from the pointer.
SdlMixerDevice::Decoded* SdlMixerDevice::DecodedFor(const AudioClip& clip) {
  if (clip.deviceData && state_->decoded.count(clip.deviceData.get()) != 0)
    return static_cast<Decoded*>(clip.deviceData.get());
  auto d = std::make_shared<Decoded>();
  d->state = state_;
  state_->decoded.insert(d.get());
  Decoded* raw = d.get();
  clip.deviceData = std::move(d);
  return raw;
}

int SdlMixerDevice::StartChannel(const std::shared_ptr<AudioClip>& clip, int loops, float volume) {
  if (!clip || clip->bytes().empty()) return -1;
  Decoded* d = DecodedFor(*clip);
  if (d->chunk == nullptr && !d->chunkFailed) {
    const auto& b = clip->bytes();
    d->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(b.data(), static_cast<int>(b.size())), 1);
    if (d->chunk == nullptr) {
      d->chunkFailed = true;  // say it once per clip
      Log::Error("Sound " + clip->path() + " cannot be decoded: " + Mix_GetError());
    }
  }
  if (d->chunk == nullptr) return -1;
  // Channel -1 asks the mixer for any free one. If there is none, the pool doubles from 16 to 32
  // to 64, and past that the sound is dropped.
  int channel = Mix_PlayChannel(-1, d->chunk, loops);
  if (channel < 0 && static_cast<int>(channels_.size()) < kMaxChannels) {
    // Every channel busy: more channels, the playing ones carry on.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channels_.size()) * 2)));
    channel = Mix_PlayChannel(-1, d->chunk, loops);
  }
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return -1;  // dropped
  Mix_Volume(channel, MixVolume(volume));
  if (pausedAll_) Mix_Pause(channel);  // started in the background: heard on return
  // Replaces the entry of whatever played here before, releasing its clip now that the new chunk
  // has the channel. The voice stays 0 until PlayVoice fills it in.
  channels_[static_cast<std::size_t>(channel)] = Channel{0, clip, false};
  return channel;
}

// One-shots have voice 0, so 0 must not match. A finished voice is still found until its channel
// is reused; after that its id gives -1 and cannot touch the newer sound.
int SdlMixerDevice::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice == voice) return static_cast<int>(i);
  return -1;
}

void SdlMixerDevice::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
  RecordingAudioDevice::PlayOneShot(clip, volume);
  StartChannel(clip, 0, volume);
}

// The id is returned even when no channel could start; later calls with it find no channel, and
// IsVoicePlaying says false.
VoiceId SdlMixerDevice::PlayVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  const VoiceId voice = RecordingAudioDevice::PlayVoice(clip, loop, volume);
  const int channel = StartChannel(clip, loop ? -1 : 0, volume);
  if (channel >= 0) channels_[static_cast<std::size_t>(channel)].voice = voice;
  return voice;
}

void SdlMixerDevice::StopVoice(VoiceId voice) {
  RecordingAudioDevice::StopVoice(voice);
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channels_[static_cast<std::size_t>(channel)] = Channel{};
}

void SdlMixerDevice::PauseVoice(VoiceId voice, bool paused) {
  RecordingAudioDevice::PauseVoice(voice, paused);
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  // Noted even while everything is paused, so PauseAll(false) knows which voices to leave silent.
  channels_[static_cast<std::size_t>(channel)].pausedSelf = paused;
  if (paused)
    Mix_Pause(channel);
  else if (!pausedAll_)
    Mix_Resume(channel);
}

void SdlMixerDevice::SetVoiceVolume(VoiceId voice, float volume) {
  RecordingAudioDevice::SetVoiceVolume(voice, volume);
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlMixerDevice::IsVoicePlaying(VoiceId voice) const {
  // The mixer knows when a clip ends; a paused channel counts as playing.
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

// A null or empty clip is recorded, but the music already playing goes on.
void SdlMixerDevice::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  RecordingAudioDevice::PlayMusic(clip, loop, volume);
  if (!clip || clip->bytes().empty()) return;
  Decoded* d = DecodedFor(*clip);
  if (d->music == nullptr && !d->musicFailed) {
    // Music streams from the clip's bytes, which music_ keeps alive while it plays.
    const auto& b = clip->bytes();
    d->music = Mix_LoadMUS_RW(SDL_RWFromConstMem(b.data(), static_cast<int>(b.size())), 1);
    if (d->music == nullptr) {
      d->musicFailed = true;
      Log::Error("Music " + clip->path() + " cannot be decoded: " + Mix_GetError());
    }
  }
  if (d->music == nullptr) return;
  Mix_VolumeMusic(MixVolume(volume));
  // Music counts plays, so once is 1 here, where a chunk counts repeats and once is 0.
  Mix_PlayMusic(d->music, loop ? -1 : 1);
  // Set after the new track has started, so the previous clip's bytes stay alive while the mixer
  // may still stream from them.
  music_ = clip;
}

void SdlMixerDevice::StopMusic() {
  RecordingAudioDevice::StopMusic();
  Mix_HaltMusic();
  // Released only after the halt, as the track streams from these bytes.
  music_.reset();
}

void SdlMixerDevice::SetMusicVolume(float volume) {
  RecordingAudioDevice::SetMusicVolume(volume);
  Mix_VolumeMusic(MixVolume(volume));
}

void SdlMixerDevice::PauseAll(bool paused) {
  RecordingAudioDevice::PauseAll(paused);
  pausedAll_ = paused;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    // Voices paused on their own stay paused.
    for (std::size_t i = 0; i < channels_.size(); ++i)
      if (!channels_[i].pausedSelf) Mix_Resume(static_cast<int>(i));
    Mix_ResumeMusic();
  }
}

}  // namespace eng
