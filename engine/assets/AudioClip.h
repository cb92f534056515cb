#pragma once
// An encoded sound (.ogg or .wav). The audio device decodes it when it is first played; the clip
// itself only reads its headers, to tell its length.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace eng {

class AudioClip : public Asset {
 public:
  explicit AudioClip(std::vector<std::uint8_t> bytes = {}) : bytes_(std::move(bytes)) {}
  AssetKind kind() const override { return AssetKind::AudioClip; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // Seconds of sound, read from the headers (WAV: data size over byte rate; Ogg Vorbis: the last
  // page's granule position over the sample rate). 0 for a clip whose length cannot be told, with
  // one error line naming the clip, the first time it is asked.
  double length() const;

  // The same measure on raw bytes; the reason it failed goes to *problem when given.
  static double MeasureLength(const std::vector<std::uint8_t>& bytes, std::string* problem = nullptr);

  // Device-side decoded sound, owned by the audio device that set it.
  mutable std::shared_ptr<void> deviceData;

 private:
  std::vector<std::uint8_t> bytes_;
  mutable double length_ = -1;  // not measured yet
};

}  // namespace eng
