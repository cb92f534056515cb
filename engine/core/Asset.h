#pragma once
// Base of every loaded resource (sprite, texture, audio clip, font, text, prefab).
#include <string>

namespace eng {

enum class AssetKind { Sprite, Texture, AudioClip, Font, Text, Prefab };

class Asset {
 public:
  virtual ~Asset() = default;
  virtual AssetKind kind() const = 0;
  // Resource path without extension, as given to Resources::Load ("car/car_2_1").
  const std::string& path() const { return path_; }
  void SetPath(std::string p) { path_ = std::move(p); }

 private:
  std::string path_;
};

}  // namespace eng
