/*
 * Keeps images as straight RGBA bytes and decodes, edits, drops and saves them. A texture whose
 * pixel buffer is empty while source_ names a file is waiting: the first read goes through
 * EnsurePixels to DecodeSource, which decodes the file or, without one, asks redraw_. Edits made
 * here fetch the pixels first, then clear source_ and redraw_, because the bytes no longer match
 * either, and call Touch for a new version. Decoding a waiting file or releasing its pixels keeps
 * the version, since the picture is the same.
 */
#include "engine/assets/Texture.h"

#include "engine/assets/SdlSurface.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/assets/LinearStretch.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/net/ImageDecoder.h"

namespace eng {

// Atomic because textures are also constructed while decoding on other threads. Relaxed order is
// enough: the numbers only have to differ. Counting starts at 1, so rendererVersion's initial 0
// matches no texture.
std::uint64_t Texture::NextVersion() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}


namespace {
// Rounds to the nearest step after clamping: 0.5 gives 127.5 and so 128, while 1.7 gives 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

// Copies any SDL surface into straight RGBA bytes.
std::shared_ptr<Texture> TextureFromSurface(SDL_Surface* s) {
  // A PNG with alpha decodes to RGBA already: copy it straight, without a converted second copy.
  const bool already = s->format->format == SDL_PIXELFORMAT_RGBA32;
  // When the format already fits, rgba is the caller's own surface, so only a converted one is
  // freed below.
  SDL_Surface* rgba = already ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  std::vector<std::uint8_t> px;
  px.reserve(rowBytes * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are pitch bytes apart, which may be more than width * 4; copying row by row leaves the
    // padding out.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    px.insert(px.end(), row, row + rowBytes);
  }
  SDL_UnlockSurface(rgba);
  auto t = std::make_shared<Texture>();
  t->SetPixels(rgba->w, rgba->h, std::move(px));
  if (!already) SDL_FreeSurface(rgba);
  return t;
}

// pixels_ is sized from the clamped members, which works because width_ and height_ are declared
// before it. A negative side counts as 0, and the image starts as transparent black.
Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  EnsurePixels();
  if (pixels_.empty()) return Color::Clear();
  // Four bytes a pixel, rows from the top: in an image 4 wide, x = 1, y = 2 starts at byte (2 * 4
  // + 1) * 4 = 36.
  const auto* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Must come before the two resets: a waiting texture gets its pixels from source_ or redraw_,
  // and the other pixels have to survive this edit.
  EnsurePixels();
  source_.clear();
  redraw_.reset();
  if (pixels_.empty()) return;
  auto* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  Touch();
}

void Texture::Fill(const Color& c) {
  EnsurePixels();
  source_.clear();
  redraw_.reset();
  const std::uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(v, v + 4, pixels_.begin() + static_cast<ptrdiff_t>(i));
  Touch();
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // Negative sides are caught before the cast to an unsigned size. A 2 x 3 image needs exactly 24
  // bytes; on a mismatch the texture stays as it was.
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("Texture::SetPixels: " + std::to_string(rgba.size()) + " bytes do not make a " +
               std::to_string(width) + "x" + std::to_string(height) + " RGBA image");
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // With the old source kept, ReleasePixels could drop the new pixels and the next read would
  // bring the old picture back.
  source_.clear();
  redraw_.reset();
  Touch();
}

namespace {
// The game's own images: far larger than any download may be.
ImageLimits ResourceImageLimits() {
  ImageLimits limits;
  // The same side limit as in ReadPngSize. At 16384 x 16384, RGBA takes 2^14 * 2^14 * 4 = 2^30
  // bytes, the figure in maxBytes.
  limits.maxSide = 16384;
  limits.maxBytes = std::size_t{1} << 30;
  limits.maxWarnings = 1000;
  return limits;
}

// Decodes PNG or JPEG bytes without logging; error says why when it gives null.
std::shared_ptr<Texture> DecodeQuiet(const std::vector<std::uint8_t>& bytes, const std::string& what,
                                     std::string& error) {
  if (bytes.empty()) {
    error = "image " + what + ": no data";
    return nullptr;
  }
  // The kind is judged from the bytes, not from the file's name.
  if (SniffImage(bytes) == ImageKind::Png) {
    // Straight into the texture's own buffer (SDL_image would decode into a surface that is then
    // copied: twice the image's size at once), with the transforms SDL_image makes, so the same
    // pixels come out.
    DecodedImage image = DecodeImage(bytes, ResourceImageLimits());
    if (!image.ok()) {
      error = "image " + what + ": not a PNG or JPEG image (" + image.error + ")";
      return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->SetPixels(image.width, image.height, std::move(image.rgba));
    return t;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close rw, also when loading fails. rw reads bytes in place, without a
  // copy.
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (s == nullptr) {
    error = "image " + what + ": not a PNG or JPEG image (" + IMG_GetError() + ")";
    return nullptr;
  }
  auto t = TextureFromSurface(s);
  SDL_FreeSurface(s);
  if (!t) error = "image " + what + ": could not convert to RGBA";
  return t;
}

// Far above any image the game draws (a 4096 x 4096 PNG of noise is about 64 MB).
constexpr std::uint64_t kMaxImageFileBytes = 64 * kMegabyte;

bool ReadAll(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& error) {
  if (ReadLocalFile(file, kMaxImageFileBytes, bytes, error)) return true;
  error = "image " + file.string() + ": " + error;
  return false;
}
}  // namespace

std::shared_ptr<Texture> Texture::Decode(const std::vector<std::uint8_t>& bytes, const std::string& what) {
  std::string error;
  auto t = DecodeQuiet(bytes, what, error);
  if (!t) Log::Error(error);
  return t;
}

// The result has no source_, so ReleasePixels leaves its pixels in memory, unlike those of a
// deferred texture.
std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadAll(file, bytes, error)) {
    Log::Error(error);
    return nullptr;
  }
  return Decode(bytes, file.string());
}

namespace {
// Width and height from a PNG's header (signature, then the IHDR chunk); false when the first bytes
// are not a PNG's. opaque is set when the file says every pixel will have full alpha: a colour type
// without alpha and no transparency chunk before the pixels.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height, bool& opaque) {
  std::ifstream in(file, std::ios::binary);
  std::uint8_t h[33] = {};  // the signature, then IHDR: length, name, 13 bytes of data, CRC
  // 24 bytes reach just past the size: 8 of signature, 4 of length, 4 of name, then width and
  // height at 16 and 20.
  if (!in.read(reinterpret_cast<char*>(h), 24)) return false;
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, h) || !std::equal(h + 12, h + 16, "IHDR")) return false;
  auto be32 = [](const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
  };
  const std::uint32_t w = be32(h + 16), hgt = be32(h + 20);
  // Zero or absurd sizes are for the decoder to refuse.
  if (w == 0 || hgt == 0 || w > 16384 || hgt > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(hgt);
  // Grey, RGB or palette (0, 2, 3) have no alpha of their own; tRNS would give them some.
  opaque = false;
  // The size is known by now, so a short read from here on still succeeds; opaque left false only
  // means not known.
  if (!in.read(reinterpret_cast<char*>(h + 24), sizeof h - 24)) return true;
  const std::uint8_t colour = h[25];
  if (colour != 0 && colour != 2 && colour != 3) return true;
  // The bound keeps a file with a long run of chunks from being walked to its end; giving up just
  // leaves opaque false.
  for (int chunks = 0; chunks < 64; ++chunks) {
    std::uint8_t c[8];
    if (!in.read(reinterpret_cast<char*>(c), sizeof c)) return true;
    if (std::equal(c + 4, c + 8, "tRNS")) return true;
    // PNG requires tRNS to come before the pixel data, so reaching IDAT without one settles the
    // question.
    if (std::equal(c + 4, c + 8, "IDAT")) {
      opaque = true;
      return true;
    }
    // The 8 bytes of length and name are already read: a chunk of 9 data bytes is passed by
    // skipping 13.
    in.seekg(static_cast<std::streamoff>(be32(c)) + 4, std::ios::cur);  // the data and its CRC
  }
  return true;
}
}  // namespace

// Sets the size directly and leaves pixels_ empty, which together with source_ marks the texture
// as waiting. Whatever ReadPngSize turns down is loaded at once, and LoadFile reports any error.
std::shared_ptr<Texture> Texture::LoadFileDeferred(const std::filesystem::path& file) {
  int w = 0, h = 0;
  bool opaque = false;
  if (!ReadPngSize(file, w, h, opaque)) return LoadFile(file);
  auto t = std::make_shared<Texture>();
  t->width_ = w;
  t->height_ = h;
  t->source_ = file;
  if (opaque) t->opaque_ = 1;
  return t;
}

// Gives true at once when nothing is waiting. After a failure the texture still waits, so the next
// request for its pixels tries the file again.
bool Texture::DecodeDeferred(std::string& error) {
  if (!pixelsPending()) return true;
  std::vector<std::uint8_t> bytes;
  if (!ReadAll(source_, bytes, error)) return false;
  std::shared_ptr<Texture> decoded = DecodeQuiet(bytes, source_.string(), error);
  if (!decoded) return false;
  // Callers may already have used the size from the header, so a file replaced by one of another
  // size is refused.
  if (decoded->width_ != width_ || decoded->height_ != height_) {
    error = "image " + source_.string() + ": changed size since it was first read";
    return false;
  }
  pixels_ = std::move(decoded->pixels_);
  opaque_ = -1;
  // Called for its side effect: it scans the alpha now and stores the answer in opaque_.
  opaque();
  return true;
}

// Moves the buffer out of decoded instead of copying it. An opacity already known there is taken
// along, which saves a second scan; the version stays.
bool Texture::TakePixelsOf(Texture& decoded) {
  if (!pixelsPending() || decoded.pixels_.empty() || decoded.width_ != width_ || decoded.height_ != height_)
    return false;
  pixels_ = std::move(decoded.pixels_);
  opaque_ = decoded.opaque_;
  opaque();
  return true;
}

namespace {
// A PNG's rows, stretched as they come.
class StretchSink : public PngRowSink {
 public:
  StretchSink(int srcW, int srcH, int dstW, int dstH, const int window[4], std::uint8_t* dst, int dstPitch)
      : w_(srcW), h_(srcH), stretch(srcW, srcH, dstW, dstH, window[0], window[1], window[2], window[3], dst, dstPitch) {}
  // The stretch is set up for the size read earlier, so a file that now has another size is
  // refused before any row arrives.
  bool Begin(int width, int height) override { return width == w_ && height == h_; }
  std::uint8_t* RowFor(int y) override { return stretch.RowBuffer(y); }
  void RowDone(int y) override { stretch.RowDone(y); }

 private:
  int w_, h_;

 public:
  LinearStretch stretch;
};
}  // namespace

bool Texture::DecodeScaledInto(int width, int height, std::uint8_t* dst, int dstPitch) const {
  return DecodeScaledInto(width, height, 0, 0, width, height, dst, dstPitch);
}

bool Texture::DecodeScaledInto(int width, int height, int x, int y, int w, int h, std::uint8_t* dst,
                               int dstPitch) const {
  if (!pixelsPending() || !LinearStretch::Supports(width_, height_, width, height)) return false;
  // The window must lie inside the scaled picture: at width 100, x = 60 with w = 50 ends at 110
  // and is refused.
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height) return false;
  std::vector<std::uint8_t> bytes;
  std::string error;
  // The error text is dropped here: a caller that falls back to the whole image gets it logged by
  // DecodeSource.
  if (!ReadAll(source_, bytes, error)) return false;
  const int window[4] = {x, y, w, h};
  StretchSink sink(width_, height_, width, height, window, dst, dstPitch);
  if (!DecodePngRows(bytes, ResourceImageLimits(), sink, error) || !sink.stretch.finished()) return false;
  opaque_ = sink.stretch.opaque() ? 1 : 0;
  return true;
}

void Texture::DecodeSource() const {
  if (source_.empty()) {
    std::vector<std::uint8_t> px;
    // A redraw of the wrong length is rejected, so pixels_ holds either a full image or nothing.
    if (redraw_ && redraw_->Into(px, width_, height_) &&
        px.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)
      pixels_ = std::move(px);
    else
      Log::Error("texture " + path() + ": its pixels could not be drawn again");
    return;
  }
  std::string error;
  // The cast lets a const read fill the buffer. DecodeDeferred must therefore change only mutable
  // members, as it does with pixels_ and opaque_.
  if (!const_cast<Texture*>(this)->DecodeDeferred(error)) Log::Error(error);
}

bool Texture::opaque() const {
  if (opaque_ < 0 && !pixels_.empty()) {
    bool all = true;
    // Looks at every fourth byte, the alpha, and stops at the first below 255. The answer is kept
    // until Touch or data() resets it.
    for (std::size_t i = 3; i < pixels_.size() && all; i += 4) all = pixels_[i] == 255;
    opaque_ = all ? 1 : 0;
  }
  return opaque_ == 1;
}

void Texture::ReleasePixels() const {
  if (source_.empty() && !redraw_) return;
  opaque();  // stays known while the pixels are away
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(pixels_);
}

bool Texture::SavePng(const std::filesystem::path& file) const {
  if (width_ == 0 || height_ == 0) return false;
  EnsurePixels();
  if (pixels_.empty()) return false;
  // The surface borrows pixels_ without copying, so the buffer must stay untouched until
  // SDL_FreeSurface. Pixels released earlier were fetched again above and remain in memory
  // afterwards.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return false;
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) Log::Error("could not write " + file.string() + ": " + IMG_GetError());
  return ok;
}

}  // namespace eng
