// Where a texture's pixels live: an image file's texture gives its pixels to the renderer and
// reads them again from the file when something asks; a texture made in memory keeps its own; a
// prefab's images are decoded by the time its load returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/backend/render/SdlRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Color;

class TexturePixelsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = test::MakeTempDir("texture-pixels");
    eng::Resources::SetRoot(dir_);
    r_ = eng::SdlRenderer::Offscreen(8, 8);
    ASSERT_NE(r_, nullptr);
  }
  void TearDown() override {
    r_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    EngineTest::TearDown();
  }
  // A 4 x 2 image: red, green, blue, white on the top row, then their halves of alpha.
  void WriteImage(const std::string& name) {
    eng::Texture t(4, 2);
    const Color top[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    for (int x = 0; x < 4; ++x) {
      t.SetPixel(x, 0, top[x]);
      t.SetPixel(x, 1, {top[x].r, top[x].g, top[x].b, 0.5f});
    }
    ASSERT_TRUE(t.SavePng(dir_ / (name + ".png")));
    expected_ = t.pixels();
  }
  void Draw(eng::SdlRenderer& r, const eng::Texture* t) {
    const eng::Vertex v[4] = {{{0, 0}, {0, 1}, Color::White()},
                              {{8, 0}, {1, 1}, Color::White()},
                              {{8, 8}, {1, 0}, Color::White()},
                              {{0, 8}, {0, 0}, Color::White()}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.BeginFrame(Color::Black());
    r.DrawTriangles(t, v, 4, idx, 6);
    r.EndFrame();
  }
  // The top-left pixel of the frame: the image's red corner when it was drawn.
  Color TopLeft(eng::SdlRenderer& r) {
    eng::Texture frame;
    EXPECT_TRUE(r.ReadPixels(frame));
    return frame.GetPixel(0, 0);
  }

  std::filesystem::path dir_;
  std::unique_ptr<eng::SdlRenderer> r_;
  std::vector<std::uint8_t> expected_;
};

TEST_F(TexturePixelsTest, AnImageFileGivesItsPixelsToTheRendererAndReadsThemAgainWhenAsked) {
  WriteImage("img");
  auto tex = eng::Resources::Load<eng::Texture>("img");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 4);
  EXPECT_EQ(tex->height(), 2);
  EXPECT_TRUE(tex->pixelsResident());  // decoded as it loads
  Draw(*r_, tex.get());
  EXPECT_FALSE(tex->pixelsResident()) << "the renderer holds the only copy";
  EXPECT_EQ(TopLeft(*r_), (Color{1, 0, 0, 1}));

  // Readers get the image back, exactly.
  EXPECT_EQ(tex->GetPixel(2, 0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(tex->pixels(), expected_);

  // A second renderer (a new window, say) uploads it again from the file.
  tex->ReleasePixels();
  auto other = eng::SdlRenderer::Offscreen(8, 8);
  ASSERT_NE(other, nullptr);
  Draw(*other, tex.get());
  EXPECT_EQ(TopLeft(*other), (Color{1, 0, 0, 1}));
  EXPECT_FALSE(tex->pixelsResident());
}

TEST_F(TexturePixelsTest, ATextureChangedInMemoryKeepsItsPixels) {
  WriteImage("img");
  auto tex = eng::Resources::Load<eng::Texture>("img");
  ASSERT_NE(tex, nullptr);
  Draw(*r_, tex.get());
  tex->SetPixel(0, 0, {0, 0, 0, 1});  // the file no longer says what it holds
  Draw(*r_, tex.get());
  EXPECT_TRUE(tex->pixelsResident());
  EXPECT_EQ(tex->GetPixel(0, 0), (Color{0, 0, 0, 1}));
  EXPECT_EQ(tex->GetPixel(1, 0), (Color{0, 1, 0, 1}));
  EXPECT_EQ(TopLeft(*r_), (Color{0, 0, 0, 1}));

  eng::Texture made(2, 2);
  made.Fill({0, 1, 0, 1});
  Draw(*r_, &made);
  EXPECT_TRUE(made.pixelsResident());
}

// A line of text keeps no pixels beside its upload: it is drawn again from its font, the same
// bytes, whenever something reads it or a renderer uploads it again; changed in memory, it keeps
// its own.
TEST_F(TexturePixelsTest, ALineOfTextGivesItsPixelsToTheRendererAndIsDrawnAgainWhenAsked) {
  eng::Resources::SetRoot(test::SourceResources());
  auto font = eng::Resources::Load<eng::Font>("Fonts/zemlo");
  if (!font) GTEST_SKIP() << "no game font in resources";
  auto line = font->RenderLine("Level 1", 6);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->redrawable());
  const std::vector<std::uint8_t> drawn = line->pixels();
  const bool opaque = line->opaque();
  auto wide = eng::SdlRenderer::Offscreen(64, 16);
  ASSERT_NE(wide, nullptr);
  const float w = static_cast<float>(line->width()), h = static_cast<float>(line->height());
  const eng::Vertex v[4] = {{{0, 0}, {0, 1}, Color::White()},
                            {{w, 0}, {1, 1}, Color::White()},
                            {{w, h}, {1, 0}, Color::White()},
                            {{0, h}, {0, 0}, Color::White()}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  auto drawLine = [&](eng::SdlRenderer& r) {
    r.BeginFrame(Color::Black());
    r.DrawTriangles(line.get(), v, 4, idx, 6);
    r.EndFrame();
    eng::Texture frame;
    EXPECT_TRUE(r.ReadPixels(frame));
    return frame.pixels();
  };
  const auto first = drawLine(*wide);
  EXPECT_FALSE(line->pixelsResident()) << "the renderer holds the only copy";
  EXPECT_EQ(line->opaque(), opaque);

  EXPECT_EQ(line->pixels(), drawn) << "drawn again, the same";
  line->ReleasePixels();
  auto other = eng::SdlRenderer::Offscreen(64, 16);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(drawLine(*other), first) << "uploaded again to another renderer";
  EXPECT_FALSE(line->pixelsResident());

  line->SetPixel(0, 0, {1, 0, 0, 1});
  EXPECT_FALSE(line->redrawable());
  line->ReleasePixels();
  EXPECT_TRUE(line->pixelsResident()) << "changed in memory: nothing could draw it again";
  EXPECT_EQ(line->GetPixel(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

TEST_F(TexturePixelsTest, APrefabsImagesAreDecodedWhenItsLoadReturns) {
  std::vector<std::string> names;
  for (int i = 0; i < 6; ++i) {
    names.push_back("img" + std::to_string(i));
    WriteImage(names.back());
  }
  std::string children;
  for (const auto& n : names) {
    if (!children.empty()) children += ",";
    children += R"({"name": ")" + n + R"(", "rect": {}, "components": [{"type": "Image", "sprite": ")" + n + R"("}]})";
  }
  std::ofstream(dir_ / "screen.prefab.json") << R"({"name": "screen", "rect": {}, "children": [)" + children + "]}";
  auto prefab = eng::Resources::Load<eng::Prefab>("screen");
  ASSERT_NE(prefab, nullptr) << ::testing::PrintToString(log_->Errors());
  for (const auto& n : names) {
    auto tex = eng::Resources::Load<eng::Texture>(n);
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->pixelsResident()) << n;
    EXPECT_EQ(tex->pixels(), expected_) << n;
  }
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

TEST_F(TexturePixelsTest, AnImageThatDoesNotDecodeIsRefusedOutsideABatchAndBlankInside) {
  // A PNG signature and header, then nothing a decoder can use.
  const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0,    0,   0,   4,   0,    0,    0,    2,    8, 6, 0, 0,  0,   0,   0,   0};
  for (const char* n : {"bad", "badInBatch"}) {
    std::ofstream out(dir_ / (std::string(n) + ".png"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(head), sizeof head);
  }
  EXPECT_EQ(eng::Resources::Load<eng::Texture>("bad"), nullptr);
  EXPECT_TRUE(log_->HasError("bad.png"));

  log_->Clear();
  eng::Resources::BeginDecodeBatch();
  auto blank = eng::Resources::Load<eng::Texture>("badInBatch");
  eng::Resources::EndDecodeBatch();
  ASSERT_NE(blank, nullptr);
  EXPECT_TRUE(log_->HasError("badInBatch.png"));
  EXPECT_EQ(blank->GetPixel(0, 0), Color::Clear());
  Draw(*r_, blank.get());  // draws nothing, and does not read past what it has
}

// Over its budget the renderer gives up the textures drawn longest ago, never one still being
// drawn, and draws a given-up texture as before: an image file's decoded again, one made in memory
// from the pixels it keeps.
TEST_F(TexturePixelsTest, TexturesOverTheBudgetGoLongestUnusedFirstAndComeBackWhenDrawn) {
  WriteImage("img");
  auto file = eng::Resources::Load<eng::Texture>("img");
  ASSERT_NE(file, nullptr);
  eng::Texture made(4, 2);
  made.Fill({0, 1, 0, 1});
  eng::Texture other(4, 2);
  other.Fill({0, 0, 1, 1});
  const std::size_t one = 8 * 8 * 4;  // each is kept at the 8 x 8 it is drawn at
  r_->SetTextureBudget(one);

  // Both drawn every frame: over the budget, yet both stay.
  for (std::uint64_t i = 0; i < eng::SdlRenderer::kTextureKeepFrames + 2; ++i) {
    Draw(*r_, file.get());
    Draw(*r_, &made);
  }
  EXPECT_EQ(r_->textureEvictions(), 0);
  EXPECT_EQ(r_->textureUploads(), 2);

  // Only the made one drawn from now on: the file's goes once it has not been drawn for a while.
  for (std::uint64_t i = 0; i < eng::SdlRenderer::kTextureKeepFrames + 2; ++i) Draw(*r_, &made);
  EXPECT_EQ(r_->textureEvictions(), 1);
  EXPECT_LE(r_->residentTextureBytes(), one);
  EXPECT_EQ(TopLeft(*r_), (Color{0, 1, 0, 1}));

  Draw(*r_, file.get());
  EXPECT_EQ(TopLeft(*r_), (Color{1, 0, 0, 1})) << "decoded again from its file";
  EXPECT_FALSE(file->pixelsResident());
  EXPECT_EQ(r_->textureUploads(), 3);

  // Now the one made in memory ages out, and comes back from its own pixels.
  for (std::uint64_t i = 0; i < eng::SdlRenderer::kTextureKeepFrames + 2; ++i) Draw(*r_, &other);
  EXPECT_GE(r_->textureEvictions(), 2);
  Draw(*r_, &made);
  EXPECT_EQ(TopLeft(*r_), (Color{0, 1, 0, 1}));
  EXPECT_TRUE(made.pixelsResident());
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

// An image loaded but never drawn (a frame of an animation behind another screen) does not keep
// its pixels for long; one made in memory keeps its own.
TEST_F(TexturePixelsTest, PixelsThatNothingDrawsAreGivenUpAfterASecond) {
  WriteImage("idle");
  auto idle = eng::Resources::Load<eng::Texture>("idle");
  ASSERT_NE(idle, nullptr);
  eng::Texture made(2, 2);
  made.Fill({0, 1, 0, 1});
  EXPECT_TRUE(idle->pixelsResident());
  RunFrames(static_cast<int>(eng::SdlRenderer::kTextureKeepFrames) / 2);
  eng::Resources::ReleaseUndrawnPixels(static_cast<int>(eng::SdlRenderer::kTextureKeepFrames));
  EXPECT_TRUE(idle->pixelsResident()) << "too soon";
  RunFrames(static_cast<int>(eng::SdlRenderer::kTextureKeepFrames));
  eng::Resources::ReleaseUndrawnPixels(static_cast<int>(eng::SdlRenderer::kTextureKeepFrames));
  EXPECT_FALSE(idle->pixelsResident());
  EXPECT_TRUE(made.pixelsResident());
  // Wanted again, they come back whole.
  EXPECT_EQ(idle->pixels(), expected_);
  Draw(*r_, idle.get());
  EXPECT_EQ(TopLeft(*r_), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

// The renderer gives up such pixels within a few frames of the load: an animation playing behind
// another screen loads a frame after another and holds about one of them.
TEST_F(TexturePixelsTest, TheRendererGivesUpUndrawnPixelsAFewFramesAfterTheLoad) {
  WriteImage("frame0");
  WriteImage("frame1");
  eng::Texture shown(4, 2);
  shown.Fill({0, 1, 0, 1});
  auto first = eng::Resources::Load<eng::Texture>("frame0");
  ASSERT_NE(first, nullptr);
  Draw(*r_, &shown);
  EXPECT_TRUE(first->pixelsResident()) << "too soon";
  RunFrames(eng::SdlRenderer::kUndrawnPixelFrames);
  auto second = eng::Resources::Load<eng::Texture>("frame1");
  ASSERT_NE(second, nullptr);
  Draw(*r_, &shown);
  EXPECT_FALSE(first->pixelsResident());
  EXPECT_TRUE(second->pixelsResident());
  // Drawn later, it comes back from its file.
  Draw(*r_, first.get());
  EXPECT_EQ(TopLeft(*r_), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

// A screen about to load makes room: over the budget, what the last frame did not draw goes at
// once, what it drew stays.
TEST_F(TexturePixelsTest, ANewScreenMakesRoomFromWhatTheLastFrameDidNotDraw) {
  eng::Texture old(4, 2), current(4, 2);
  old.Fill({0, 0, 1, 1});
  current.Fill({0, 1, 0, 1});
  r_->SetTextureBudget(8 * 8 * 4);  // one texture at the 8 x 8 it is drawn at
  Draw(*r_, &old);
  Draw(*r_, &current);
  r_->MakeRoomForNewTextures();
  EXPECT_EQ(r_->textureEvictions(), 1);
  EXPECT_LE(r_->residentTextureBytes(), std::size_t{8 * 8 * 4});
  Draw(*r_, &current);
  EXPECT_EQ(r_->textureUploads(), 2) << "the drawn one stayed";
  Draw(*r_, &old);
  EXPECT_EQ(r_->textureUploads(), 3);
  EXPECT_EQ(TopLeft(*r_), (Color{0, 0, 1, 1}));
}

// Within the budget too, a screen that loads lets go of the screen left behind; a texture given up
// and drawn again is kept track of as before, so it can be given up again when it is left again.
TEST_F(TexturePixelsTest, ANewScreenLetsGoOfTheScreenLeftWithinTheBudget) {
  WriteImage("menu");
  auto menu = eng::Resources::Load<eng::Texture>("menu");
  ASSERT_NE(menu, nullptr);
  eng::Texture game(4, 2);
  game.Fill({0, 1, 0, 1});
  ASSERT_GT(r_->textureBudget(), std::size_t{1} << 20);
  const std::size_t one = 8 * 8 * 4;
  for (int round = 0; round < 2; ++round) {
    Draw(*r_, menu.get());
    EXPECT_EQ(TopLeft(*r_), (Color{1, 0, 0, 1}));
    Draw(*r_, &game);
    r_->MakeRoomForNewTextures();
    EXPECT_EQ(r_->textureEvictions(), round + 1) << "round " << round;
    EXPECT_EQ(r_->residentTextureBytes(), one) << "round " << round;
    EXPECT_FALSE(menu->pixelsResident());
  }
  Draw(*r_, &game);
  EXPECT_EQ(TopLeft(*r_), (Color{0, 1, 0, 1}));
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

}  // namespace
