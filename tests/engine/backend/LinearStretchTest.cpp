// Scaling by rows as they arrive gives the bytes of SDL's own linear stretch of the whole picture:
// shrunk, grown, one side kept, tiny pictures, the game's background sizes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/assets/LinearStretch.h"

namespace {

struct Case {
  int srcW, srcH, dstW, dstH;
};

// The surfaces wrap the two vectors without copying, so SDL writes straight into out, and freeing
// the surfaces leaves its bytes to be returned. The source is taken by value because SDL wants a
// pointer it may write through.
std::vector<std::uint8_t> SdlStretch(std::vector<std::uint8_t> src, const Case& c) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(c.dstW) * c.dstH * 4, 0);
  SDL_Surface* from =
      SDL_CreateRGBSurfaceWithFormatFrom(src.data(), c.srcW, c.srcH, 32, c.srcW * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* to =
      SDL_CreateRGBSurfaceWithFormatFrom(out.data(), c.dstW, c.dstH, 32, c.dstW * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect whole{0, 0, c.srcW, c.srcH}, target{0, 0, c.dstW, c.dstH};
  EXPECT_EQ(SDL_SoftStretchLinear(from, &whole, to, &target), 0) << SDL_GetError();
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return out;
}

TEST(LinearStretchTest, RowsAsTheyArriveGiveSdlsStretchOfTheWholePicture) {
  const Case cases[] = {{1080, 1920, 720, 1280}, {1080, 1920, 1316, 2340}, {1080, 1920, 1080, 2340},
                        {1080, 1920, 540, 960},  {7, 5, 3, 9},             {2, 2, 5, 5},
                        {13, 17, 13, 4},         {64, 3, 1, 1},            {300, 200, 299, 201}};
  // A fixed seed gives the same pixels on every run. Alpha is random too, which is why opaque()
  // must be false below.
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    std::vector<std::uint8_t> src(static_cast<std::size_t>(c.srcW) * c.srcH * 4);
    for (auto& b : src) b = static_cast<std::uint8_t>(rng());
    const std::vector<std::uint8_t> expected = SdlStretch(src, c);

    // For the 3 pixel wide target a row is 12 bytes of pixels and the pitch 20.
    const int pitch = c.dstW * 4 + 8;  // rows apart by more than their width
    std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * c.dstH, 0);
    eng::LinearStretch stretch(c.srcW, c.srcH, c.dstW, c.dstH, out.data(), pitch);
    for (int y = 0; y < c.srcH; ++y) {
      // Each source row is put in the buffer for its number and then reported done, from the top
      // down; the whole picture is never handed over.
      std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(y) * c.srcW * 4, c.srcW * 4, stretch.RowBuffer(y));
      stretch.RowDone(y);
    }
    EXPECT_TRUE(stretch.finished());
    EXPECT_FALSE(stretch.opaque());
    std::size_t differ = 0;
    // Only the pixels are compared: the 8 spare bytes of a row have no counterpart in SDL's
    // tightly packed result.
    for (int y = 0; y < c.dstH; ++y)
      for (int x = 0; x < c.dstW * 4; ++x)
        differ += out[static_cast<std::size_t>(y) * pitch + x] != expected[static_cast<std::size_t>(y) * c.dstW * 4 + x];
    EXPECT_EQ(differ, 0u) << c.srcW << "x" << c.srcH << " -> " << c.dstW << "x" << c.dstH;
  }
}

TEST(LinearStretchTest, KnowsWhetherEverySourcePixelHadFullAlpha) {
  std::vector<std::uint8_t> out(4 * 4 * 4);
  // Both write to the same output, which does no harm as only their alpha verdicts are read.
  eng::LinearStretch opaque(3, 3, 4, 4, out.data(), 16), faded(3, 3, 4, 4, out.data(), 16);
  for (int y = 0; y < 3; ++y) {
    std::fill_n(opaque.RowBuffer(y), 12, std::uint8_t{255});
    std::fill_n(faded.RowBuffer(y), 12, std::uint8_t{255});
    // Byte 7 is the alpha of the second pixel (1 * 4 + 3). One step below full, in the last row,
    // must be enough to change the answer.
    if (y == 2) faded.RowBuffer(y)[7] = 254;
    opaque.RowDone(y);
    faded.RowDone(y);
  }
  EXPECT_TRUE(opaque.opaque());
  EXPECT_FALSE(faded.opaque());
}

}  // namespace
