/*
 * Turns PNG and JPEG bytes into RGBA pixels, on the calling thread or through a queue served by
 * one worker thread, and encodes a Texture as JPEG. DecodeImage picks the decoder by the first
 * bytes; the decoder checks the size against ImageLimits before it allocates pixels, and the
 * result is then shrunk to the fitted size. While decoding, both C libraries report failure by a
 * long jump, so the message is left in an object the caller owns and becomes DecodedImage::error.
 * ImageDecodeJob stores its result before it sets done_, and MakeTexture hands the pixels on only
 * after that.
 */
#include "engine/net/ImageDecoder.h"


// libjpeg's header uses FILE without including stdio.h itself.
#include <stdio.h>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/assets/Texture.h"
#include "engine/core/Compat.h"

namespace eng {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores numbers with the high byte first. The bytes are widened before the shift, since a
// promoted int would overflow for a first byte of 0x80 or more.
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// Refuses dimensions over the limits; "" when they are within.
std::string CheckSize(std::uint64_t w, std::uint64_t h, const ImageLimits& limits) {
  if (w == 0 || h == 0) return "has no pixels (" + std::to_string(w) + "x" + std::to_string(h) + ")";
  // The sides are tested first, so the product is formed only for sides already within maxSide,
  // and in 64 bits.
  if (w > std::uint64_t(limits.maxSide) || h > std::uint64_t(limits.maxSide) || w * h * 4 > limits.maxBytes)
    return std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(limits.maxSide) + "x" +
           std::to_string(limits.maxSide) + " pixels or " + std::to_string(limits.maxBytes) + " bytes";
  return {};
}

// Scales a decoded picture down to w x h: each new pixel is the alpha-weighted mean of the
// source pixels under it, so transparent pixels lend no colour to the edges.
void ScaleDown(DecodedImage& img, int w, int h) {
  const int sw = img.width, sh = img.height;
  // Nothing to do when neither side gets smaller; the picture is left as it is.
  if (w <= 0 || h <= 0 || (w >= sw && h >= sh)) return;
  std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
  for (int dy = 0; dy < h; ++dy) {
    // Source rows y0 to y1 - 1 fall under new row dy. Shrinking 10 rows to 4 gives 0-1, 2-4, 5-6
    // and 7-9, without gap or overlap. The product is 64-bit so that large sides do not overflow,
    // and max() keeps at least one source row when only the other side shrinks.
    const int y0 = static_cast<int>(std::int64_t(dy) * sh / h);
    const int y1 = std::max(y0 + 1, static_cast<int>(std::int64_t(dy + 1) * sh / h));
    for (int dx = 0; dx < w; ++dx) {
      const int x0 = static_cast<int>(std::int64_t(dx) * sw / w);
      const int x1 = std::max(x0 + 1, static_cast<int>(std::int64_t(dx + 1) * sw / w));
      std::uint64_t r = 0, g = 0, b = 0, a = 0;
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* p = img.rgba.data() + (std::size_t(y) * sw + x0) * 4;
        for (int x = x0; x < x1; ++x, p += 4) {
          // Weighting by alpha: one opaque red pixel and one fully transparent one give r = 255 *
          // 255 and a = 255, so red stays 255 while alpha becomes (255 + 1) / 2 = 128.
          r += std::uint64_t(p[0]) * p[3];
          g += std::uint64_t(p[1]) * p[3];
          b += std::uint64_t(p[2]) * p[3];
          a += p[3];
        }
      }
      const std::uint64_t n = std::uint64_t(y1 - y0) * std::uint64_t(x1 - x0);
      std::uint8_t* q = out.data() + (std::size_t(dy) * w + dx) * 4;
      // When all source pixels are transparent there is no weight to divide by; the colour stays
      // at the zeros the vector was filled with.
      if (a > 0) {
        q[0] = static_cast<std::uint8_t>((r + a / 2) / a);
        q[1] = static_cast<std::uint8_t>((g + a / 2) / a);
        q[2] = static_cast<std::uint8_t>((b + a / 2) / a);
      }
      // Alpha is a plain mean over the n pixels; adding n / 2 rounds to nearest.
      q[3] = static_cast<std::uint8_t>((a + n / 2) / n);
    }
  }
  img.rgba = std::move(out);
  img.width = w;
  img.height = h;
}

// ---- PNG -----------------------------------------------------------------------------------

struct PngContext {
  // What the libpng callbacks share, reached through the error and read pointers given to libpng.
  // DecodePng owns it, so it outlives a jump out of DecodePngInto.
  const std::vector<std::uint8_t>* bytes = nullptr;
  // Stays at or below bytes->size(), which PngRead's subtraction relies on.
  std::size_t pos = 0;
  int warnings = 0;
  int maxWarnings = 0;
  std::string error;
};

// libpng requires that this does not return. A message already recorded is kept in favour of the
// later one.
void PngError(png_structp png, png_const_charp message) {
  auto* c = static_cast<PngContext*>(png_get_error_ptr(png));
  if (c->error.empty()) c->error = message != nullptr ? message : "damaged PNG";
  png_longjmp(png, 1);
}

void PngWarning(png_structp png, png_const_charp) {
  auto* c = static_cast<PngContext*>(png_get_error_ptr(png));
  // Up to maxWarnings are tolerated: with a limit of 20 the 21st stops the decode.
  if (++c->warnings > c->maxWarnings) {
    c->error = "too many decoder warnings";
    png_longjmp(png, 1);
  }
}

void PngRead(png_structp png, png_bytep out, png_size_t length) {
  auto* c = static_cast<PngContext*>(png_get_io_ptr(png));
  // Comparing with what is left, instead of adding length to pos, cannot wrap around for a huge
  // length.
  if (length > c->bytes->size() - c->pos) {
    c->error = "truncated";
    png_longjmp(png, 1);
  }
  std::memcpy(out, c->bytes->data() + c->pos, length);
  c->pos += length;
}

// The size check's message, made outside DecodePngInto: not even a temporary string may live in
// the function that calls setjmp (g++ warns that its members may be clobbered).
[[gnu::noinline]] bool SizeRefused(PngContext* ctx, png_uint_32 w, png_uint_32 h, const ImageLimits& limits) {
  ctx->error = CheckSize(w, h, limits);
  return !ctx->error.empty();
}

// Kept apart from DecodeImage: nothing with a destructor lives between setjmp and longjmp here,
// and what survives a jump is reached through pointers.
// With a sink, the rows go to it one at a time instead of into out->rgba.
bool DecodePngInto(PngContext* ctx, DecodedImage* out, std::vector<png_bytep>* rows, const ImageLimits& limits,
                   PngRowSink* sink) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx, PngError, PngWarning);
  if (png == nullptr) {
    ctx->error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Jumps made after this point land here. png and info are not changed between setjmp and a jump,
  // so their values are still defined. The null test comes first because info may have failed to
  // allocate.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    if (ctx->error.empty()) ctx->error = "damaged PNG";
    return false;
  }
  png_set_read_fn(png, ctx, PngRead);
  png_set_user_limits(png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
  png_set_chunk_malloc_max(png, limits.maxBytes);  // text and profile chunks inflate no further
  // Limits how many extra chunks, such as texts, libpng stores from one file.
  png_set_chunk_cache_max(png, 128);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, color = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &color, &interlace, nullptr, nullptr);
  if (SizeRefused(ctx, w, h, limits)) png_longjmp(png, 1);  // a jump must not skip a string's destructor
  // These transforms bring the colour types to 8-bit RGBA: palettes and low bit depths are
  // expanded, 16-bit samples cut to 8, grey spread to three channels, and opaque alpha added where
  // there is none. They must be set before png_read_update_info, which works out the row size from
  // them.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Rows are given w * 4 bytes of room, so a longer row would be written past its end.
  if (png_get_rowbytes(png, info) != std::size_t(w) * 4) {
    ctx->error = "unexpected PNG layout";
    png_longjmp(png, 1);
  }
  if (sink != nullptr) {
    // An interlaced image's rows are whole only after its last pass.
    if (interlace != PNG_INTERLACE_NONE) {
      ctx->error = "interlaced";
      png_longjmp(png, 1);
    }
    // The sink learns the size before the first row and may decline it; the caller then sees an
    // error.
    if (!sink->Begin(static_cast<int>(w), static_cast<int>(h))) {
      ctx->error = "refused by the reader";
      png_longjmp(png, 1);
    }
    for (png_uint_32 y = 0; y < h; ++y) {
      // The memory RowFor returns must hold w * 4 bytes. If a later row is damaged, the sink has
      // already been given the earlier ones.
      png_read_row(png, sink->RowFor(static_cast<int>(y)), nullptr);
      sink->RowDone(static_cast<int>(y));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    // On this path only the size is filled in; out->rgba stays empty.
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    return true;
  }
  // Both vectors belong to the caller, so a jump skips no destructor. The row pointers point into
  // rgba, which must not be resized until the image is read.
  out->rgba.resize(std::size_t(w) * h * 4);
  rows->resize(h);
  for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = out->rgba.data() + std::size_t(y) * w * 4;
  png_read_image(png, rows->data());
  // The end of the file (and whatever follows the pixels) is not read: nothing there is needed.
  png_destroy_read_struct(&png, &info, nullptr);
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  return true;
}

void DecodePng(const std::vector<std::uint8_t>& bytes, const ImageLimits& limits, DecodedImage& out,
               PngRowSink* sink = nullptr) {
  // The header first: signature, then IHDR (length 13) with width and height.
  if (bytes.size() < 8 + 8 + 13) {
    out.error = "truncated";
    return;
  }
  const std::uint8_t* ihdr = bytes.data() + 8;
  if (Be32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) {
    out.error = "damaged PNG (no IHDR header)";
    return;
  }
  const std::uint32_t w = Be32(ihdr + 8), h = Be32(ihdr + 12);
  // Stored before the size check, so a refused picture still reports its size. The clamp keeps a
  // width such as 0xffffffff from turning negative as an int.
  out.width = static_cast<int>(std::min<std::uint32_t>(w, 0x7fffffff));
  out.height = static_cast<int>(std::min<std::uint32_t>(h, 0x7fffffff));
  // Refuses by the header alone, before libpng is set up.
  if (std::string tooLarge = CheckSize(w, h, limits); !tooLarge.empty()) {
    out.error = tooLarge;
    return;
  }
  PngContext ctx;
  ctx.bytes = &bytes;
  ctx.maxWarnings = limits.maxWarnings;
  std::vector<png_bytep> rows;
  // On failure the partly filled pixels are freed, while the width and height read from the header
  // stay.
  if (!DecodePngInto(&ctx, &out, &rows, limits, sink)) {
    out.rgba.clear();
    out.rgba.shrink_to_fit();
    out.error = ctx.error;
  }
}

// ---- JPEG ----------------------------------------------------------------------------------

struct JpegError {
  // Must stay the first member: the callbacks get a pointer to mgr and cast it back to JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  int warnings = 0;
  int maxWarnings = 0;
  // A plain array, because format_message writes into a buffer of this size; it also needs no
  // destructor when a jump leaves a callback.
  char message[JMSG_LENGTH_MAX] = {};
};

// Replaces libjpeg's default handler, which ends the process. libjpeg does not expect it to
// return, so it jumps back to DecodeJpegInto.
void JpegExit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegError*>(cinfo->err);
  if (e->message[0] == '\0') (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

// libjpeg reports damaged data with level -1 and traces with 0 or more. By default it carries on
// after a warning; here a premature end stops at once and other warnings are counted.
void JpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  auto* e = reinterpret_cast<JpegError*>(cinfo->err);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
    // The library would make up the rest of the picture; a cut-off download is an error here.
    std::snprintf(e->message, sizeof e->message, "truncated");
    std::longjmp(e->jump, 1);
  }
  if (++e->warnings > e->maxWarnings) {
    std::snprintf(e->message, sizeof e->message, "too many decoder warnings");
    std::longjmp(e->jump, 1);
  }
}

// A progressive file may hold any number of scans; past this many the decode is stopped.
constexpr int kMaxJpegScans = 100;

// libjpeg calls this repeatedly while it works. Without it a small progressive file could ask for
// a great many passes over a large picture. The cast holds because only decompressors are given
// this monitor.
void JpegProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxJpegScans) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "too many JPEG scans");
    std::longjmp(e->jump, 1);
  }
}

bool DecodeJpegInto(jpeg_decompress_struct* cinfo, JpegError* err, const std::vector<std::uint8_t>* bytes,
                    DecodedImage* out, const ImageLimits& limits) {
  // Fills mgr with the defaults, so the two handlers must be set after it.
  cinfo->err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = JpegExit;
  err->mgr.emit_message = JpegMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegProgress;
  // Set before jpeg_create_decompress, which can already fail. The caller zeroed cinfo, so
  // destroying it that early finds nothing to free.
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_create_decompress(cinfo);
  // jpeg_create_decompress clears the struct, so the monitor can only be attached after it.
  cinfo->progress = &progress;
  cinfo->mem->max_memory_to_use = static_cast<long>(limits.maxBytes * 4);
  // Reads straight from the vector, which must stay alive and unchanged until the decode ends.
  jpeg_mem_src(cinfo, bytes->data(), static_cast<unsigned long>(bytes->size()));
  jpeg_read_header(cinfo, TRUE);
  out->width = static_cast<int>(cinfo->image_width);
  out->height = static_cast<int>(cinfo->image_height);
  // Tests the full size from the header, so a picture over the limits is refused even if fitting
  // would have shrunk it enough.
  if (std::string tooLarge = CheckSize(cinfo->image_width, cinfo->image_height, limits); !tooLarge.empty()) {
    std::snprintf(err->message, sizeof err->message, "%s", tooLarge.c_str());
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  // A libjpeg-turbo extension: four bytes a pixel with alpha set to 255, the same layout the PNG
  // path gives.
  cinfo->out_color_space = JCS_EXT_RGBA;
  // The decoder itself shrinks by 1/2, 1/4 or 1/8 on the way, as far as the fitted size allows.
  int fitW = 0, fitH = 0;
  FittedSize(static_cast<int>(cinfo->image_width), static_cast<int>(cinfo->image_height), limits, fitW, fitH);
  // Tries the strongest reduction first and takes one only if neither side falls below the fitted
  // size. For 4000x3000 fitted to 1000x750, 1/8 gives 500x375, too small, and 1/4 gives exactly
  // 1000x750. The division rounds up, as libjpeg does for its output size.
  for (unsigned denom : {8u, 4u, 2u}) {
    if ((cinfo->image_width + denom - 1) / denom >= unsigned(fitW) &&
        (cinfo->image_height + denom - 1) / denom >= unsigned(fitH)) {
      cinfo->scale_num = 1;
      cinfo->scale_denom = denom;
      break;
    }
  }
  jpeg_start_decompress(cinfo);
  const std::size_t w = cinfo->output_width, h = cinfo->output_height;
  // The size after scaling is what the buffer is made from, so it is checked as well.
  if (cinfo->output_components != 4 || !CheckSize(w, h, limits).empty()) {
    std::snprintf(err->message, sizeof err->message, "unexpected JPEG layout");
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  out->rgba.resize(w * h * 4);
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and picks the next
  // row's place.
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = out->rgba.data() + std::size_t(cinfo->output_scanline) * w * 4;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_destroy_decompress(cinfo);  // the end marker is not waited for
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  return true;
}

void DecodeJpeg(const std::vector<std::uint8_t>& bytes, const ImageLimits& limits, DecodedImage& out) {
  // The zeroing matters: DecodeJpegInto may destroy cinfo before it was fully created.
  jpeg_decompress_struct cinfo{};
  JpegError err;
  err.maxWarnings = limits.maxWarnings;
  if (!DecodeJpegInto(&cinfo, &err, &bytes, &out, limits)) {
    out.rgba.clear();
    out.rgba.shrink_to_fit();
    out.error = err.message[0] != '\0' ? err.message : "damaged JPEG";
  }
}

// ---- worker --------------------------------------------------------------------------------

class DecodeWorker {
 public:
  static DecodeWorker& Get() {
    static DecodeWorker worker;
    return worker;
  }
  // The thread starts with the first job, under the mutex, so two callers cannot both start it.
  void Submit(std::shared_ptr<ImageDecodeJob> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    cv_.notify_one();
  }
  // One pair serves all jobs: a finished job wakes all waiters, and each tests its own job's
  // done_.
  std::condition_variable doneCv;
  std::mutex doneMutex;

 private:
  ~DecodeWorker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex, so the worker cannot miss it between testing its condition and going
      // to sleep. The join below waits for the job in progress; jobs still queued are not run.
      stop_ = true;
    }
    cv_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  void Run();

  // Guards queue_, stop_ and the start of thread_; finished jobs are signalled through doneMutex
  // instead.
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<ImageDecodeJob>> queue_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

// Nested in ImageDecodeJob to reach its private members. The worker calls Run, and so does Start
// where there are no threads.
struct ImageDecodeJob::Internal {
  static void Run(ImageDecodeJob& job) {
    job.result_ = DecodeImage(job.bytes_, job.limits_);
    job.bytes_.clear();
    job.bytes_.shrink_to_fit();
    {
      // Without this lock a waiter could find the job unfinished, miss the notification and sleep
      // on until its time runs out. The release store comes after result_ is written, so a thread
      // that sees done_ through an acquire load also sees the result.
      std::lock_guard<std::mutex> lock(DecodeWorker::Get().doneMutex);
      job.done_.store(true, std::memory_order_release);
    }
    DecodeWorker::Get().doneCv.notify_all();
  }
};

// The mutex is held only while a job is taken out, so Submit does not wait for a decode.
void DecodeWorker::Run() {
  while (true) {
    std::shared_ptr<ImageDecodeJob> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // A job nobody waits for any more is skipped.
    if (job.use_count() > 1) ImageDecodeJob::Internal::Run(*job);
  }
}

// Lengths are tested before the bytes are read, so short or empty input gives Unknown. Only the
// start is looked at; damage further on is for the decoder to find.
ImageKind SniffImage(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return ImageKind::Png;
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

const char* ImageKindName(ImageKind kind) {
  switch (kind) {
    case ImageKind::Png:
      return "PNG";
    case ImageKind::Jpeg:
      return "JPEG";
    case ImageKind::Unknown:
      break;
  }
  return "unknown";
}

// Keeps the aspect ratio and does not enlarge: 1600x900 in 800x800 scales by min(0.5, 0.89) and
// gives 800x450. Without both fit limits the size is returned unchanged.
void FittedSize(int w, int h, const ImageLimits& limits, int& outW, int& outH) {
  outW = w;
  outH = h;
  if (limits.fitWidth <= 0 || limits.fitHeight <= 0 || w <= 0 || h <= 0) return;
  if (w <= limits.fitWidth && h <= limits.fitHeight) return;
  const double scale = std::min(double(limits.fitWidth) / w, double(limits.fitHeight) / h);
  // A very long, thin picture would round to 0 on its short side: 5000x1 in 100x100 gives 0.02 +
  // 0.5, cut to 0, so 1 is used.
  outW = std::max(1, static_cast<int>(w * scale + 0.5));
  outH = std::max(1, static_cast<int>(h * scale + 0.5));
}

DecodedImage DecodeImage(const std::vector<std::uint8_t>& bytes, const ImageLimits& limits) {
  DecodedImage out;
  out.kind = SniffImage(bytes);
  switch (out.kind) {
    case ImageKind::Png:
      DecodePng(bytes, limits, out);
      break;
    case ImageKind::Jpeg:
      DecodeJpeg(bytes, limits, out);
      break;
    case ImageKind::Unknown:
      out.error = bytes.empty() ? "no data" : "not a PNG or JPEG image";
      break;
  }
  // A JPEG may arrive here partly reduced: 3000x2000 fitted to 1000x1000 is decoded at 1500x1000,
  // and this step takes it to 1000x667.
  if (out.ok() && limits.fitWidth > 0 && limits.fitHeight > 0) {
    int w = 0, h = 0;
    FittedSize(out.width, out.height, limits, w, h);
    ScaleDown(out, w, h);
  }
  return out;
}

// Streams the rows to the sink without holding the whole picture. The fit limits are not applied,
// and interlaced files are refused. After a failure the sink may hold some of the rows.
bool DecodePngRows(const std::vector<std::uint8_t>& bytes, const ImageLimits& limits, PngRowSink& sink,
                   std::string& error) {
  if (SniffImage(bytes) != ImageKind::Png) {
    error = "not a PNG image";
    return false;
  }
  DecodedImage header;
  DecodePng(bytes, limits, header, &sink);
  error = header.error;
  return header.ok();
}

std::vector<std::uint8_t> EncodeJpeg(const Texture& picture, int quality) {
  if (picture.width() <= 0 || picture.height() <= 0) return {};
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);  // our own pictures: a failure here is a bug, and exits
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates one and enlarges it as needed; mem and size are final
  // only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.width());
  cinfo.image_height = static_cast<JDIMENSION>(picture.height());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBX;
  // The defaults depend on in_color_space, so it is set first, and the quality is set after them
  // because they include a quality of their own.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<std::uint8_t> row(std::size_t(picture.width()) * 4);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint8_t* src = picture.pixels().data() + std::size_t(cinfo.next_scanline) * row.size();
    for (std::size_t i = 0; i < row.size(); i += 4) {
      const unsigned a = src[i + 3];
      // JPEG has no alpha, so the colour is blended onto black: 200 at alpha 128 becomes 25600 /
      // 255 = 100.
      for (int c = 0; c < 3; ++c) row[i + c] = static_cast<std::uint8_t>(src[i + c] * a / 255);
      row[i + 3] = 255;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<std::uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&cinfo);
  // jpeg_destroy_compress does not release the output buffer; it came from malloc and belongs to
  // the caller.
  std::free(mem);
  return out;
}

std::shared_ptr<Texture> TextureOf(DecodedImage image) {
  // Pixels are also empty after a rows-only decode or once they were moved out, and there is
  // nothing to make a texture of then.
  if (!image.ok() || image.rgba.empty()) return nullptr;
  auto t = std::make_shared<Texture>();
  t->SetPixels(image.width, image.height, std::move(image.rgba));
  return t;
}

std::shared_ptr<ImageDecodeJob> ImageDecodeJob::Start(std::vector<std::uint8_t> bytes, const ImageLimits& limits) {
  auto job = std::make_shared<ImageDecodeJob>();
  // The fields are filled before Submit, since the worker may take the job at once.
  job->bytes_ = std::move(bytes);
  job->limits_ = limits;
  if constexpr (kThreads) {
    DecodeWorker::Get().Submit(job);
  } else {
    // Without threads the decode happens here, and the job is already done when it is returned.
    Internal::Run(*job);
  }
  return job;
}

bool ImageDecodeJob::Wait(double seconds) const {
  auto& w = DecodeWorker::Get();
  std::unique_lock<std::mutex> lock(w.doneMutex);
  // The condition is tested before sleeping, so a finished job returns at once, and it is tested
  // again after each wake-up because another job may have caused it.
  return w.doneCv.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return IsDone(); });
}

std::shared_ptr<Texture> ImageDecodeJob::MakeTexture() {
  if (!IsDone() || !result_.ok()) return nullptr;  // the error stays readable
  // Moves the pixels out, so they are held once; a second call returns null.
  return TextureOf(std::move(result_));
}

}  // namespace eng
