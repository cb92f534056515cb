/*
 * Plays a clip as looping music or as a one-shot and works out from the clock whether it is still
 * playing. Play records the start time and reads the clip's length from its Ogg or WAV bytes;
 * isPlaying compares the two.
 */
#include "services/SoundSource.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/AudioDevice.h"

ENG_REGISTER_COMPONENT(SoundSource)

namespace {

std::uint64_t LittleEndian(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

double OggLength(const std::vector<std::uint8_t>& b) {
  // Sample rate from the identification header in the first page, total samples from the granule
  // position of the last page.
  if (b.size() < 58 || std::memcmp(b.data(), "OggS", 4) != 0) return 0;
  const std::size_t segments = b[26];
  // The page header is 27 bytes plus one size byte per segment. With one segment the packet starts
  // at 28 and its sample rate is at 40.
  const std::size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) return 0;
  const std::uint64_t rate = LittleEndian(&b[packet + 12], 4);
  if (rate == 0) return 0;
  // Searches backwards for the last page. The start leaves enough bytes after each position to
  // read the granule field.
  for (std::size_t i = b.size() - 14; i-- > 0;) {
    if (std::memcmp(&b[i], "OggS", 4) == 0) {
      const std::uint64_t granule = LittleEndian(&b[i + 6], 8);
      // All ones marks a page on which no packet ends, so an earlier page must supply the total.
      if (granule == ~std::uint64_t{0}) continue;
      return static_cast<double>(granule) / static_cast<double>(rate);
    }
  }
  return 0;
}

double WavLength(const std::vector<std::uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0) return 0;
  std::uint64_t byteRate = 0, dataSize = 0;
  for (std::size_t i = 12; i + 8 <= b.size();) {
    const std::uint64_t size = LittleEndian(&b[i + 4], 4);
    if (std::memcmp(&b[i], "fmt ", 4) == 0 && i + 20 <= b.size()) byteRate = LittleEndian(&b[i + 16], 4);
    if (std::memcmp(&b[i], "data", 4) == 0) dataSize = size;
    // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    i += 8 + size + (size & 1);
  }
  // 88200 data bytes at 44100 bytes a second last 2 seconds; without a byte rate the length is 0.
  return byteRate ? static_cast<double>(dataSize) / static_cast<double>(byteRate) : 0;
}

}  // namespace

double SoundSource::ClipLength(const eng::AudioClip& clip) {
  const auto& b = clip.bytes();
  if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) return OggLength(b);
  return WavLength(b);
}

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
  length_ = ClipLength(*clip);
  playing_ = true;
  if (loop) eng::Audio().PlayMusic(clip, true, volume);
  else eng::Audio().PlayOneShot(clip, volume);
}

void SoundSource::Stop() {
  // Only a loop is stopped on the device; for a one-shot just the flag changes.
  if (loop && playing_ && clip) eng::Audio().StopMusic();
  playing_ = false;
}

bool SoundSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  // A clip whose length could not be read has length 0 and so counts as finished at once.
  return eng::Time::unscaledTime() - startedAt_ < length_;
}
