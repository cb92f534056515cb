#pragma once
// Decoding of images that come from outside (downloads and what was cached from them). Only PNG
// and JPEG are accepted, each recognised by its signature and read by its own library (libpng,
// libjpeg); anything else is refused without being parsed. The dimensions are read from the
// header first and an image over the limits is refused before any pixel is decoded; a decoder
// that keeps warning is stopped; running off the end of the data is an error, not a grey image.
//   auto job = eng::ImageDecodeJob::Start(bytes, limits, url);  // decodes on a worker thread
//   co_await job;
//   if (auto t = job->MakeTexture()) Use(t); else Log(job->result().error);
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

class Texture;

struct ImageLimits {
  int maxSide = 1024;               // pixels, either side
  std::size_t maxBytes = 4u << 20;  // decoded RGBA bytes
  int maxWarnings = 20;             // decoder warnings before the decode is stopped
  // When both are set, a larger picture comes out scaled down (never up) to fit fitWidth x
  // fitHeight pixels, its proportions kept: an icon is held at the size it is drawn. The limits
  // above apply to the picture as sent.
  int fitWidth = 0;
  int fitHeight = 0;
};

enum class ImageKind { Unknown, Png, Jpeg };

// PNG: the 8-byte signature; JPEG: FF D8 FF.
ImageKind SniffImage(const std::vector<std::uint8_t>& bytes);
const char* ImageKindName(ImageKind kind);

struct DecodedImage {
  ImageKind kind = ImageKind::Unknown;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // straight alpha, rows from the top
  std::string error;               // empty on success; one short reason otherwise
  bool ok() const { return error.empty(); }
};

// The size a picture of w x h comes out at under the limits' fitWidth and fitHeight.
void FittedSize(int w, int h, const ImageLimits& limits, int& outW, int& outH);

// Decodes on the calling thread. On failure rgba is empty and error says why: "not a PNG or JPEG
// image", "truncated", "<w>x<h> is larger than ...", "too many decoder warnings", or the library's
// own message for damaged data. width and height are set as soon as the header gave them.
DecodedImage DecodeImage(const std::vector<std::uint8_t>& bytes, const ImageLimits& limits);

// Takes a PNG's rows one at a time, as they decode (the transforms of DecodeImage: RGBA, 8 bits).
class PngRowSink {
 public:
  virtual ~PngRowSink() = default;
  // The picture's size, before any row; false refuses it.
  virtual bool Begin(int width, int height) = 0;
  // Where row y (from the top, in order) goes: width * 4 bytes.
  virtual std::uint8_t* RowFor(int y) = 0;
  virtual void RowDone(int y) = 0;
};
// Decodes a PNG into the sink, never holding the whole picture; false with the reason, as
// DecodeImage gives it, or "interlaced" for an image whose rows come in passes (or when the sink
// refused the size). Rows may have reached the sink before a failure.
bool DecodePngRows(const std::vector<std::uint8_t>& bytes, const ImageLimits& limits, PngRowSink& sink,
                   std::string& error);

// A JPEG of an RGBA picture (alpha dropped onto black), for tools that prepare icons; empty when
// the picture has no pixels.
std::vector<std::uint8_t> EncodeJpeg(const Texture& picture, int quality = 90);

// A texture of a successful decode; null for a failed one.
std::shared_ptr<Texture> TextureOf(DecodedImage image);

// One decode on the image worker thread (one image at a time, so memory stays bounded by one
// image's limits). Awaitable by routines; result() is read on the owner's thread once IsDone().
class ImageDecodeJob : public Awaitable {
 public:
  static std::shared_ptr<ImageDecodeJob> Start(std::vector<std::uint8_t> bytes, const ImageLimits& limits);

  bool IsDone() const override { return done_.load(std::memory_order_acquire); }
  // Blocks until done or until seconds have passed; true when done (tools and tests).
  bool Wait(double seconds) const;
  const DecodedImage& result() const { return result_; }
  // Moves the pixels of a successful decode into a texture (once); null otherwise.
  std::shared_ptr<Texture> MakeTexture();

  struct Internal;

 private:
  friend struct Internal;
  std::vector<std::uint8_t> bytes_;
  ImageLimits limits_;
  DecodedImage result_;
  std::atomic<bool> done_{false};
};

}  // namespace eng
