// The software renderer's shortcuts (scaled images kept at their drawn size, opaque images copied
// without blending, tinted images blended by the renderer itself, the clear left out under a
// full-screen opaque image) must give exactly the bytes SDL's own software renderer gives for the
// same draw: each case is drawn through SdlRenderer and, beside it, straight through SDL.
#include <SDL.h>

#include <cctype>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/render/SdlRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

enum class Alpha { Mixed, Opaque, OpaqueBand };

// Pixels that vary: a hash of the position, with alpha of every kind (none, full, partial).
std::vector<std::uint8_t> Pattern(int w, int h, Alpha alpha, std::uint32_t seed) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t v = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^ seed;
      v *= 2654435761u;
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(v >> 24);
      p[1] = static_cast<std::uint8_t>(v >> 16);
      p[2] = static_cast<std::uint8_t>(v >> 8);
      const std::uint8_t mixed[4] = {0, 255, 128, static_cast<std::uint8_t>(v)};
      switch (alpha) {
        case Alpha::Mixed: p[3] = mixed[v & 3]; break;
        case Alpha::Opaque: p[3] = 255; break;
        case Alpha::OpaqueBand: p[3] = y < h / 4 || y >= h - h / 4 ? mixed[v & 3] : 255; break;
      }
    }
  return px;
}

struct Case {
  std::string name;
  int texW, texH;
  Alpha alpha;
  SDL_Rect dst;  // SDL's top-left pixels
  std::uint8_t r, g, b, a;
  bool background;       // a mixed image drawn under it first (else it is the frame's first draw)
  const SDL_Rect* clip;  // SDL's top-left pixels, or none
  bool fromFile = false;  // the image an image file whose pixels wait until it is drawn
};

const SDL_Rect kClip{10, 8, 30, 25};

const Case kCases[] = {
    {"shrunk inside the target", 40, 30, Alpha::Mixed, {5, 5, 20, 15}, 255, 255, 255, 255, true, nullptr},
    {"grown past every edge", 16, 12, Alpha::Mixed, {-8, -6, 80, 60}, 255, 255, 255, 255, true, nullptr},
    {"opaque over the whole target, first", 128, 96, Alpha::Opaque, {0, 0, kW, kH}, 255, 255, 255, 255, false, nullptr},
    {"opaque, shrunk, over a background", 50, 40, Alpha::Opaque, {3, 4, 33, 27}, 255, 255, 255, 255, true, nullptr},
    {"opaque band, grown", 20, 16, Alpha::OpaqueBand, {6, 2, 50, 40}, 255, 255, 255, 255, true, nullptr},
    {"tinted at its own size", 20, 10, Alpha::Mixed, {7, 9, 20, 10}, 107, 122, 148, 255, true, nullptr},
    {"tinted and faded, grown", 30, 20, Alpha::Mixed, {4, 4, 45, 30}, 27, 77, 153, 102, true, nullptr},
    {"faded opaque, shrunk", 60, 40, Alpha::Opaque, {2, 2, 40, 27}, 255, 255, 255, 120, true, nullptr},
    {"shrunk inside, cut by the clip", 40, 30, Alpha::Mixed, {5, 5, 30, 22}, 255, 255, 255, 255, true, &kClip},
    {"tinted, past the edge and clipped", 24, 24, Alpha::Mixed, {-4, 20, 24, 24}, 200, 90, 40, 180, true, &kClip},
    {"opaque over the whole target under a clip", 128, 96, Alpha::Opaque, {0, 0, kW, kH}, 255, 255, 255, 255, false, &kClip},
    {"image file, opaque, shrunk over the whole target", 128, 96, Alpha::Opaque, {0, 0, kW, kH}, 255, 255, 255, 255,
     false, nullptr, true},
    {"image file, grown past every edge", 16, 12, Alpha::Mixed, {-8, -6, 80, 60}, 255, 255, 255, 255, true, nullptr,
     true},
    {"image file, shrunk and tinted", 40, 30, Alpha::OpaqueBand, {5, 5, 20, 15}, 27, 77, 153, 102, true, nullptr, true},
    // Kept only for the part on the target: a background wider than the screen, and others cut.
    {"image file, opaque, wider than the target, cut at both sides", 60, 40, Alpha::Opaque, {-11, 0, 86, kH}, 255,
     255, 255, 255, false, nullptr, true},
    {"image file, cut on every side, tinted and faded", 30, 20, Alpha::Mixed, {-7, -5, 81, 61}, 200, 90, 40, 180, true,
     nullptr, true},
    {"image file, opaque band, cut at the left and bottom, clipped", 40, 30, Alpha::OpaqueBand, {-12, 9, 61, 45}, 255,
     255, 255, 255, true, &kClip, true},
};

class SdlRendererParityTest : public test::EngineTest, public ::testing::WithParamInterface<Case> {};

// SDL's own software renderer, drawing the case the plain way.
std::vector<std::uint8_t> DrawBySdl(const Case& c, const std::vector<std::uint8_t>& image,
                                    const std::vector<std::uint8_t>& background, int frames) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  auto texture = [&](const std::vector<std::uint8_t>& px, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  };
  SDL_Texture* img = texture(image, c.texW, c.texH);
  SDL_Texture* bg = texture(background, kW, kH);
  for (int f = 0; f < frames; ++f) {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 33, 43, 71, 255);
    SDL_RenderClear(r);
    if (c.background) SDL_RenderCopy(r, bg, nullptr, nullptr);
    if (c.clip != nullptr) SDL_RenderSetClipRect(r, c.clip);
    SDL_SetTextureColorMod(img, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(img, c.a);
    SDL_RenderCopy(r, img, nullptr, &c.dst);
    SDL_RenderFlush(r);
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kW) * kH * 4);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  return out;
}

// The engine's quad over SDL's rectangle (our origin is the bottom-left).
void Quad(eng::Renderer& r, const eng::Texture& t, const SDL_Rect& d, const eng::Color& c) {
  const float x0 = static_cast<float>(d.x), x1 = static_cast<float>(d.x + d.w);
  const float y0 = static_cast<float>(kH - (d.y + d.h)), y1 = static_cast<float>(kH - d.y);
  const eng::Vertex v[4] = {{{x0, y0}, {0, 1}, c}, {{x1, y0}, {1, 1}, c}, {{x1, y1}, {1, 0}, c}, {{x0, y1}, {0, 0}, c}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.DrawTriangles(&t, v, 4, idx, 6);
}

TEST_P(SdlRendererParityTest, GivesSdlsOwnBytes) {
  const Case& c = GetParam();
  const std::vector<std::uint8_t> image = Pattern(c.texW, c.texH, c.alpha, 7);
  const std::vector<std::uint8_t> background = Pattern(kW, kH, Alpha::Mixed, 99);
  eng::Texture img, bg;
  img.SetPixels(c.texW, c.texH, image);
  bg.SetPixels(kW, kH, background);
  // An image file is drawn from its file each frame: its pixels never come into memory.
  std::shared_ptr<eng::Texture> file;
  const std::filesystem::path dir = test::MakeTempDir("parity");
  if (c.fromFile) {
    ASSERT_TRUE(img.SavePng(dir / "image.png"));
    file = eng::Texture::LoadFileDeferred(dir / "image.png");
    ASSERT_TRUE(file && file->pixelsPending());
  }
  const eng::Texture& drawn = file ? *file : img;
  auto renderer = eng::SdlRenderer::Offscreen(kW, kH);
  ASSERT_NE(renderer, nullptr);
  const eng::Color tint{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
  const eng::Rect clip{static_cast<float>(kClip.x), static_cast<float>(kH - (kClip.y + kClip.h)),
                       static_cast<float>(kClip.w), static_cast<float>(kClip.h)};
  // The first frame makes what is kept; the second draws from it.
  for (int frames = 1; frames <= 2; ++frames) {
    renderer->BeginFrame(eng::Color{33 / 255.f, 43 / 255.f, 71 / 255.f, 1});
    if (c.background) Quad(*renderer, bg, SDL_Rect{0, 0, kW, kH}, eng::Color::White());
    if (c.clip != nullptr) renderer->SetClipRect(&clip);
    Quad(*renderer, drawn, c.dst, tint);
    renderer->SetClipRect(nullptr);
    renderer->EndFrame();
    eng::Texture frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    const std::vector<std::uint8_t> expected = DrawBySdl(c, image, background, frames);
    ASSERT_EQ(frame.pixels().size(), expected.size());
    int differ = 0, first = -1;
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (frame.pixels()[i] != expected[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++differ;
      }
    EXPECT_EQ(differ, 0) << c.name << ", frame " << frames << ": first at pixel " << first / 4 << " (x "
                         << (first / 4) % kW << ", y " << (first / 4) / kW << ")";
    if (file) {
      EXPECT_FALSE(file->pixelsResident()) << c.name;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// A copy cut to the target holds only that part; an image that then moves (another part of the
// same stretch on the target) gives SDL's bytes there too, and is kept whole from then on.
TEST(SdlRendererCutCopyTest, KeepsOnlyThePartOnTheTargetAndFollowsAMove) {
  Case c{"moving", 60, 40, Alpha::Mixed, {-11, -3, 86, 57}, 255, 255, 255, 255, true, nullptr, true};
  const std::vector<std::uint8_t> image = Pattern(c.texW, c.texH, c.alpha, 7);
  const std::vector<std::uint8_t> background = Pattern(kW, kH, Alpha::Mixed, 99);
  eng::Texture img, bg;
  img.SetPixels(c.texW, c.texH, image);
  bg.SetPixels(kW, kH, background);
  const std::filesystem::path dir = test::MakeTempDir("parity-cut");
  ASSERT_TRUE(img.SavePng(dir / "image.png"));
  auto file = eng::Texture::LoadFileDeferred(dir / "image.png");
  ASSERT_TRUE(file && file->pixelsPending());
  auto renderer = eng::SdlRenderer::Offscreen(kW, kH);
  ASSERT_NE(renderer, nullptr);
  const std::size_t target = std::size_t{kW} * kH * 4;  // the background's upload, and a cut copy
  const int moves[][2] = {{-11, -3}, {-11, -3}, {-4, -3}, {-20, -9}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    const int* m = moves[i];
    if (i == 2) {
      EXPECT_EQ(renderer->residentTextureBytes(), 2 * target) << "only the part on the target";
    }
    c.dst.x = m[0];
    c.dst.y = m[1];
    renderer->BeginFrame(eng::Color{33 / 255.f, 43 / 255.f, 71 / 255.f, 1});
    Quad(*renderer, bg, SDL_Rect{0, 0, kW, kH}, eng::Color::White());
    Quad(*renderer, *file, c.dst, eng::Color::White());
    renderer->EndFrame();
    eng::Texture frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    EXPECT_EQ(frame.pixels(), DrawBySdl(c, image, background, 1)) << "at " << m[0] << ", " << m[1];
    EXPECT_FALSE(file->pixelsResident());
  }
  EXPECT_EQ(renderer->residentTextureBytes(), target + std::size_t{86} * 57 * 4) << "whole once it moved";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// An image whose drawn size changes every frame (scaled by an animation) is soon stretched by SDL
// itself each frame, with SDL's bytes all along, and the copies made at the sizes it has left are
// given up as that starts, not kept beside its upload.
TEST(SdlRendererCutCopyTest, AnImageScaledFrameAfterFrameLeavesNoCopiesBehind) {
  Case c{"growing", 20, 16, Alpha::Mixed, {10, 8, 20, 16}, 255, 255, 255, 255, true, nullptr};
  const std::vector<std::uint8_t> image = Pattern(c.texW, c.texH, c.alpha, 3);
  const std::vector<std::uint8_t> background = Pattern(kW, kH, Alpha::Mixed, 42);
  eng::Texture img, bg;
  img.SetPixels(c.texW, c.texH, image);
  bg.SetPixels(kW, kH, background);
  auto renderer = eng::SdlRenderer::Offscreen(kW, kH);
  ASSERT_NE(renderer, nullptr);
  const std::size_t uploads = std::size_t{kW} * kH * 4 + std::size_t{20} * 16 * 4;
  for (int f = 0; f < eng::SdlRenderer::kCopyStreakFrames + 3; ++f) {
    c.dst.w = 22 + 3 * f;
    c.dst.h = 17 + 2 * f;
    renderer->BeginFrame(eng::Color{33 / 255.f, 43 / 255.f, 71 / 255.f, 1});
    Quad(*renderer, bg, SDL_Rect{0, 0, kW, kH}, eng::Color::White());
    Quad(*renderer, img, c.dst, eng::Color::White());
    renderer->EndFrame();
    eng::Texture frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    EXPECT_EQ(frame.pixels(), DrawBySdl(c, image, background, 1)) << "frame " << f;
    if (f < eng::SdlRenderer::kCopyStreakFrames) {
      EXPECT_EQ(renderer->sizedCopiesMade(), f + 1);
    } else {
      EXPECT_EQ(renderer->sizedCopiesMade(), eng::SdlRenderer::kCopyStreakFrames) << "frame " << f;
      EXPECT_EQ(renderer->residentTextureBytes(), uploads) << "frame " << f << ": only the two uploads";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Draws, SdlRendererParityTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string n;
                           for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

}  // namespace
