#pragma once
// An encoded sound (.ogg or .wav). The audio device decodes it when it is first played.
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
  // Device-side decoded sound, owned by the audio device that set it.
  mutable std::shared_ptr<void> deviceData;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace eng
