#pragma once
// An RGBA image in memory (straight alpha, rows from the top). Renderers upload it on first use and
// keep their copy in rendererData until the texture changes (version).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace eng {

class Texture : public Asset {
 public:
  Texture() = default;
  Texture(int width, int height);
  AssetKind kind() const override { return AssetKind::Texture; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint8_t* data() { return pixels_.data(); }
  Color GetPixel(int x, int y) const;  // y from the top
  void SetPixel(int x, int y, const Color& c);
  void Fill(const Color& c);
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Bumped on every change, so a renderer knows to upload again.
  std::uint64_t version() const { return version_; }
  void Touch() { ++version_; }

  // Decodes PNG or JPEG bytes; null (and an error line naming what) when they are not an image.
  static std::shared_ptr<Texture> Decode(const std::vector<std::uint8_t>& bytes, const std::string& what);
  static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file);
  bool SavePng(const std::filesystem::path& file) const;

  // Renderer-side copy (an SDL texture, say), owned by whoever set it.
  mutable std::shared_ptr<void> rendererData;
  mutable std::uint64_t rendererVersion = 0;
  mutable const void* rendererOwner = nullptr;
  // Sampling: linear for photos and art, nearest for pixel-exact UI masks.
  bool linearFilter = true;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace eng
