#pragma once
// An RGBA image in memory (straight alpha, rows from the top). Renderers upload it on first use and
// keep their copy in rendererData until the texture changes (version).
// A texture loaded from an image file (LoadFileDeferred) knows its size from the file's header and
// decodes its pixels when they are first asked for; once a renderer holds its own copy it drops
// them again (ReleasePixels). Whatever reads them later - a pixel query, a PNG save, an upload to
// another renderer - decodes the file again. A texture changed in memory keeps its pixels, unless
// it was given a way to draw them again (SetRedraw: a line of text), which works as a file does.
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
  // Draws a texture's pixels again, the same bytes each time (width x height RGBA); false when it
  // cannot any more.
  class Redraw {
   public:
    virtual ~Redraw() = default;
    virtual bool Into(std::vector<std::uint8_t>& rgba, int width, int height) const = 0;
  };

  Texture() = default;
  Texture(int width, int height);
  AssetKind kind() const override { return AssetKind::Texture; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const {
    EnsurePixels();
    return pixels_;
  }
  // Writable pixels: the texture counts as changed in memory from then on.
  std::uint8_t* data() {
    EnsurePixels();
    source_.clear();
    redraw_.reset();
    opaque_ = -1;
    return pixels_.data();
  }
  Color GetPixel(int x, int y) const;  // y from the top
  void SetPixel(int x, int y, const Color& c);
  void Fill(const Color& c);
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // New on every change, so a renderer knows to upload again. Versions are never reused by any
  // texture of the process, so a version names one picture (a frame's signature relies on it).
  std::uint64_t version() const { return version_; }
  void Touch() {
    version_ = NextVersion();
    opaque_ = -1;
  }
  // Every pixel has full alpha. Known once the pixels have been in memory (an image file's stays
  // known after its pixels are given up); false while unknown, so it never forces a decode.
  bool opaque() const;

  // Decodes PNG or JPEG bytes; null (and an error line naming what) when they are not an image.
  static std::shared_ptr<Texture> Decode(const std::vector<std::uint8_t>& bytes, const std::string& what);
  static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file);
  // As LoadFile, but a PNG's pixels wait until they are first needed or DecodeDeferred runs (other
  // images load at once).
  static std::shared_ptr<Texture> LoadFileDeferred(const std::filesystem::path& file);
  // Decodes the pixels of a deferred texture now; safe on another thread for distinct textures. An
  // error is returned, not logged, so the caller can log it on the main thread.
  bool DecodeDeferred(std::string& error);
  bool pixelsPending() const { return pixels_.empty() && !source_.empty(); }
  // Takes the pixels of `decoded`, the same file decoded elsewhere (on another thread, say), while
  // this texture still waits for its own; false, taking nothing, otherwise.
  bool TakePixelsOf(Texture& decoded);
  // Pixels that are what `redraw` draws: ReleasePixels may drop them, and they are drawn again when
  // next asked for, until the texture changes in memory.
  void SetRedraw(std::shared_ptr<const Redraw> redraw) { redraw_ = std::move(redraw); }
  bool redrawable() const { return redraw_ != nullptr; }
  // Drops the pixels of a texture that can read them again from its file (or draw them again);
  // renderers call it once they hold their own copy. Other textures keep theirs.
  void ReleasePixels() const;
  // Decodes the file of a texture whose pixels wait (a PNG, not interlaced) straight into a
  // width x height picture at dst (rows dstPitch bytes apart), scaled as LinearStretch scales, so
  // the image is never held at its own size; the texture learns whether it is opaque and keeps
  // waiting for its own pixels. False, with dst unspecified, when it cannot (then decode whole).
  bool DecodeScaledInto(int width, int height, std::uint8_t* dst, int dstPitch) const;
  // The same, only the w x h window at column x, row y of the width x height picture (the part
  // of a scaled image on screen), written to dst from its top-left.
  bool DecodeScaledInto(int width, int height, int x, int y, int w, int h, std::uint8_t* dst, int dstPitch) const;
  // Whether the pixels are in memory now (for tests and memory figures).
  bool pixelsResident() const { return !pixels_.empty(); }
  bool SavePng(const std::filesystem::path& file) const;

  // Renderer-side copy (an SDL texture, say), owned by whoever set it.
  mutable std::shared_ptr<void> rendererData;
  mutable std::uint64_t rendererVersion = 0;
  mutable const void* rendererOwner = nullptr;
  // Sampling: linear for photos and art, nearest for pixel-exact UI masks.
  bool linearFilter = true;

 private:
  void EnsurePixels() const {
    if (pixels_.empty() && (!source_.empty() || redraw_)) DecodeSource();
  }
  void DecodeSource() const;
  int width_ = 0;
  int height_ = 0;
  mutable std::vector<std::uint8_t> pixels_;
  // The image file the pixels come from while they are as decoded; empty once changed in memory.
  std::filesystem::path source_;
  std::shared_ptr<const Redraw> redraw_;  // draws the pixels again; null once changed in memory
  static std::uint64_t NextVersion();
  std::uint64_t version_ = NextVersion();
  mutable signed char opaque_ = -1;  // -1 unknown, else 0 or 1
};

}  // namespace eng
