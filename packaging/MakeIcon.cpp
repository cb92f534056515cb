// zemlo-icon: draws the desktop icon from the game's own art: the red main car on a rounded navy
// square with lane marks, at every size the desktop asks for.
//   zemlo-icon CAR.png OUT_DIR SIZE...   writes OUT_DIR/SIZExSIZE/apps/zemlo.png for each size
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Half-covered pure red is {0.5, 0, 0, 0.5}. Because colour already carries its alpha, pixels can
// be summed and averaged directly, and transparent ones add no colour.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

// An opaque top (alpha 1) hides what is under it and a transparent one leaves it unchanged. Both
// inputs must be premultiplied, and so is the result.
Rgba Over(const Rgba& top, const Rgba& under) {
  const float k = 1.f - top.a;
  return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

Rgba Solid(int r, int g, int b, float coverage) {
  return {r / 255.f * coverage, g / 255.f * coverage, b / 255.f * coverage, coverage};
}

// Pixels are stored row by row. at does no range check, so callers clip their loops to the image
// first.
class Image {
 public:
  Image(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
  int w() const { return w_; }
  int h() const { return h_; }
  Rgba& at(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  const Rgba& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

// Gives nothing when the file cannot be loaded or converted. Conversion to RGBA32 fixes the byte
// order at red, green, blue, alpha on every platform, which the indexing below depends on.
std::optional<Image> LoadPng(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) return std::nullopt;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (s == nullptr) return std::nullopt;
  std::optional<Image> out(std::in_place, s->w, s->h);
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, since SDL may pad a row beyond four bytes per pixel.
    const auto* row = static_cast<const unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const float a = row[x * 4 + 3] / 255.f;
      out->at(x, y) = {row[x * 4] / 255.f * a, row[x * 4 + 1] / 255.f * a, row[x * 4 + 2] / 255.f * a, a};
    }
  }
  SDL_FreeSurface(s);
  return out;
}

// Area-averaged sample of the source over the box [x0,x1) x [y0,y1) in source pixels, so a
// 500-pixel car shrinks to 20 pixels without sparkle.
Rgba BoxSample(const Image& src, float x0, float y0, float x1, float y1) {
  Rgba sum;
  float weight = 0;
  for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < std::min(src.h(), static_cast<int>(std::ceil(y1)));
       ++y) {
    // The part of this pixel row that lies inside the box. With y0 = 1.25 and a box reaching past
    // 2, row 1 counts 0.75.
    const float wy = std::min(y1, y + 1.f) - std::max(y0, static_cast<float>(y));
    for (int x = std::max(0, static_cast<int>(std::floor(x0))); x < std::min(src.w(), static_cast<int>(std::ceil(x1)));
         ++x) {
      const float wx = std::min(x1, x + 1.f) - std::max(x0, static_cast<float>(x));
      const float k = wx * wy;
      const Rgba& p = src.at(x, y);
      sum = {sum.r + p.r * k, sum.g + p.g * k, sum.b + p.b * k, sum.a + p.a * k};
      weight += k;
    }
  }
  // Zero weight means the box misses the image, which gives a transparent pixel. Otherwise
  // dividing by the weight actually gathered keeps a box that hangs over the edge from turning
  // darker.
  if (weight <= 0) return {};
  return {sum.r / weight, sum.g / weight, sum.b / weight, sum.a / weight};
}

// Share of the pixel (x, y) inside a rounded rectangle, from 4 x 4 samples.
float RoundedCoverage(int x, int y, float left, float top, float right, float bottom, float radius) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      // Samples sit at the centres of a 4 x 4 grid, at offsets 0.125, 0.375, 0.625 and 0.875.
      const float px = x + (sx + 0.5f) / 4.f, py = y + (sy + 0.5f) / 4.f;
      if (px < left || px > right || py < top || py > bottom) continue;
      // The nearest point of the rectangle shrunk by the radius on each side. A sample is inside
      // when it is within one radius of that point, which rounds only the corners. The clamp needs
      // a radius of at most half the shorter side; the lane marks, 0.05 high with radius 0.02,
      // keep to that.
      const float cx = std::clamp(px, left + radius, right - radius);
      const float cy = std::clamp(py, top + radius, bottom - radius);
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius) ++inside;
    }
  return inside / 16.f;
}

// Paints back to front: the square, its lane marks, then the car. Every measure is a fraction of
// n, so all sizes share one layout.
Image Draw(const Image& car, int n) {
  Image out(n, n);
  const float s = static_cast<float>(n);
  const float margin = s * 0.04f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The car park: navy, a little lighter at the top.
      const float t = static_cast<float>(y) / s;
      // The square's own coverage, reused for the lane marks so that they cannot show outside its
      // rounded edge.
      const float cover = RoundedCoverage(x, y, margin, margin, s - margin, s - margin, s * 0.2f);
      // t runs from 0 at the top to just under 1 at the bottom, so the colour goes from (58, 84,
      // 140) towards (38, 56, 100).
      Rgba p =
          Solid(static_cast<int>(58 - 20 * t), static_cast<int>(84 - 28 * t), static_cast<int>(140 - 40 * t), cover);
      // Lane marks above and below the car.
      for (float laneY : {0.2f, 0.8f}) {
        // Each mark is 0.05 of the side high: at n = 100 the upper ones span 17.5 to 22.5.
        const float markTop = s * (laneY - 0.025f), markBottom = s * (laneY + 0.025f);
        for (int i = 0; i < 3; ++i) {
          // The three marks start at 0.16, 0.42 and 0.68 and are 0.16 wide, so the last ends at
          // 0.84 and the row is centred.
          const float markLeft = s * (0.16f + 0.26f * i), markRight = markLeft + s * 0.16f;
          const float c = RoundedCoverage(x, y, markLeft, markTop, markRight, markBottom, s * 0.02f);
          if (c > 0) p = Over(Solid(245, 197, 66, c * cover), p);
        }
      }
      out.at(x, y) = p;
    }
  // The red car across the middle, heading for the exit on the right.
  const float carW = s * 0.84f;
  // The height follows from the car picture's own proportions. A tall picture can make carY
  // negative, which is why the loops below clip to the icon.
  const float carH = carW * static_cast<float>(car.h()) / static_cast<float>(car.w());
  const float carX = (s - carW) / 2.f, carY = (s - carH) / 2.f;
  // Source pixels per icon pixel. A 500-pixel-wide car at n = 24 is drawn 20.16 wide, so each icon
  // pixel averages about 24.8 source columns.
  const float kx = static_cast<float>(car.w()) / carW, ky = static_cast<float>(car.h()) / carH;
  for (int y = std::max(0, static_cast<int>(carY)); y < std::min(n, static_cast<int>(std::ceil(carY + carH))); ++y)
    for (int x = std::max(0, static_cast<int>(carX)); x < std::min(n, static_cast<int>(std::ceil(carX + carW))); ++x) {
      const Rgba c = BoxSample(car, (x - carX) * kx, (y - carY) * ky, (x + 1 - carX) * kx, (y + 1 - carY) * ky);
      out.at(x, y) = Over(c, out.at(x, y));
    }
  return out;
}

// PNG stores colour that is not multiplied by alpha, so each channel is divided by it again on the
// way out.
bool SavePng(const Image& img, const std::filesystem::path& file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w(), img.h(), 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return false;
  for (int y = 0; y < img.h(); ++y) {
    auto* row = static_cast<unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < img.w(); ++x) {
      const Rgba& p = img.at(x, y);
      auto channel = [&](float v) {
        // A fully transparent pixel has no colour to recover; it is written as black instead of
        // dividing by zero.
        const float straight = p.a > 0 ? v / p.a : 0.f;
        return static_cast<unsigned char>(std::lround(std::clamp(straight, 0.f, 1.f) * 255.f));
      };
      row[x * 4] = channel(p.r);
      row[x * 4 + 1] = channel(p.g);
      row[x * 4 + 2] = channel(p.b);
      row[x * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(p.a, 0.f, 1.f) * 255.f));
    }
  }
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

// Exits with 2 for bad usage or a bad size and 1 when reading or writing fails. One failing size
// does not stop the rest, and the last failure decides the status.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: zemlo-icon CAR.png OUT_DIR SIZE...\n", stderr);
    return 2;
  }
  const std::optional<Image> car = LoadPng(argv[1]);
  if (!car) {
    std::fprintf(stderr, "zemlo-icon: cannot read %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  int status = 0;
  for (int i = 3; i < argc; ++i) {
    // Text without a leading number becomes 0 here and is turned away by the range check.
    const int n = std::atoi(argv[i]);
    if (n < 16 || n > 1024) {
      std::fprintf(stderr, "zemlo-icon: bad size %s\n", argv[i]);
      status = 2;
      continue;
    }
    const std::string size = std::to_string(n) + "x" + std::to_string(n);
    const std::filesystem::path dir = std::filesystem::path(argv[2]) / size / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // ec is tested rather than the return value, because create_directories also returns false
    // when the folders already exist.
    if (ec || !SavePng(Draw(*car, n), dir / "zemlo.png")) {
      std::fprintf(stderr, "zemlo-icon: cannot write %s\n", (dir / "zemlo.png").string().c_str());
      status = 1;
    }
  }
  return status;
}
