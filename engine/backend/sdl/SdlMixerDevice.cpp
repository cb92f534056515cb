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
    if (!state->open) return;
    state->decoded.erase(this);
    if (chunk != nullptr) Mix_FreeChunk(chunk);
    if (music != nullptr) Mix_FreeMusic(music);
  }
};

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
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice());
}

SdlMixerDevice::~SdlMixerDevice() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  music_.reset();
  state_->open = false;
  state_->decoded.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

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

void SdlMixerDevice::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
  RecordingAudioDevice::PlayOneShot(clip, volume);
  if (!clip || clip->bytes().empty()) return;
  Decoded* d = DecodedFor(*clip);
  if (d->chunk == nullptr && !d->chunkFailed) {
    const auto& b = clip->bytes();
    d->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(b.data(), static_cast<int>(b.size())), 1);
    if (d->chunk == nullptr) {
      d->chunkFailed = true;  // say it once per clip
      Log::Error("Sound " + clip->path() + " cannot be decoded: " + Mix_GetError());
    }
  }
  if (d->chunk == nullptr) return;
  const int channel = Mix_PlayChannel(-1, d->chunk, 0);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));  // all channels busy: this one is dropped
}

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
  Mix_PlayMusic(d->music, loop ? -1 : 1);
  music_ = clip;
}

void SdlMixerDevice::StopMusic() {
  RecordingAudioDevice::StopMusic();
  Mix_HaltMusic();
  music_.reset();
}

void SdlMixerDevice::SetMusicVolume(float volume) {
  RecordingAudioDevice::SetMusicVolume(volume);
  Mix_VolumeMusic(MixVolume(volume));
}

void SdlMixerDevice::PauseAll(bool paused) {
  RecordingAudioDevice::PauseAll(paused);
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace eng
