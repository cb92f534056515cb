// The images of a start-up wait for the frames: those the first frame draws decode just before it,
// the rest when they are wanted, and every one of them ends with the pixels of its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRenderer.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using eng::Color;

class StartupDecodeTest : public test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    dir_ = test::MakeTempDir("startup-decode");
    eng::Resources::SetRoot(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    UITest::TearDown();
  }
  // An opaque image of one colour, 6 x 4, written as a PNG; its pixels as a texture keeps them.
  std::vector<std::uint8_t> WriteImage(const std::string& name, Color c) {
    eng::Texture t(6, 4);
    t.Fill(c);
    EXPECT_TRUE(t.SavePng(dir_ / (name + ".png")));
    return t.pixels();
  }
  eng::Image* Show(const std::string& name, glm::vec2 at) {
    auto* img = MakeRect(name, canvas, {100, 100}, at)->AddComponent<eng::Image>();
    img->sprite = eng::Resources::Load<eng::Sprite>(name);
    return img;
  }
  std::filesystem::path dir_;
};

TEST_F(StartupDecodeTest, TheFirstFrameDecodesWhatItDrawsAndTheRestWaitsUntilWanted) {
  MakeCanvas();
  const auto red = WriteImage("shown", {1, 0, 0, 1});
  const auto blue = WriteImage("hidden", {0, 0, 1, 1});
  const auto green = WriteImage("offscreen", {0, 1, 0, 1});

  eng::Resources::BeginDecodeBatch();
  eng::Image* shown = Show("shown", {0, 0});
  eng::Image* hidden = Show("hidden", {0, 200});
  hidden->gameObject()->SetActive(false);
  eng::Image* offscreen = Show("offscreen", {5000, 0});
  eng::Resources::EndDecodeBatchWhenShown();
  const eng::Texture* shownTex = shown->sprite->texture().get();
  const eng::Texture* hiddenTex = hidden->sprite->texture().get();
  const eng::Texture* offscreenTex = offscreen->sprite->texture().get();
  // Nothing decodes with the batch.
  EXPECT_TRUE(shownTex->pixelsPending());
  EXPECT_TRUE(hiddenTex->pixelsPending());
  EXPECT_TRUE(eng::Resources::ImagesWaiting());

  // The first frame: the drawn image has its pixels before it is drawn (the recording renderer
  // reads nothing, so the pixels are what the decode left); the others still wait.
  Render();
  EXPECT_TRUE(shownTex->pixelsResident());
  EXPECT_EQ(shownTex->pixels(), red);
  ASSERT_EQ(renderer.draws.size(), 1u);
  EXPECT_EQ(renderer.draws[0].texture, shownTex);

  // The images no frame has drawn hold no pixels however many frames go by...
  for (int frame = 0; frame < 70; ++frame) Render();
  EXPECT_FALSE(eng::Resources::ImagesWaiting());
  EXPECT_TRUE(hiddenTex->pixelsPending());
  EXPECT_TRUE(offscreenTex->pixelsPending());
  // ...and have the pixels of their files once something wants them.
  hidden->gameObject()->SetActive(true);
  Render();
  EXPECT_EQ(hiddenTex->pixels(), blue);
  EXPECT_EQ(offscreenTex->pixels(), green);
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

// Waiting images that a later frame shows reach that frame's draws, whose upload decodes them.
TEST_F(StartupDecodeTest, AWaitingImageAFrameShowsDecodesForThatFrame) {
  MakeCanvas();
  WriteImage("first", {1, 0, 0, 1});
  std::vector<std::vector<std::uint8_t>> expected;
  eng::Resources::BeginDecodeBatch();
  Show("first", {0, 0});
  std::vector<eng::Image*> later;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "later" + std::to_string(i);
    expected.push_back(WriteImage(name, {0, 0, static_cast<float>(i) / 8.f, 1}));
    later.push_back(Show(name, {0, 200}));
    later.back()->gameObject()->SetActive(false);
  }
  eng::Resources::EndDecodeBatchWhenShown();
  Render();
  for (eng::Image* img : later) img->gameObject()->SetActive(true);
  renderer.draws.clear();
  Render();
  for (std::size_t i = 0; i < later.size(); ++i) {
    const eng::Texture* t = later[i]->sprite->texture().get();
    EXPECT_TRUE(std::any_of(renderer.draws.begin(), renderer.draws.end(),
                            [&](const auto& d) { return d.texture == t; }))
        << i;
    EXPECT_EQ(t->pixels(), expected[i]) << i;
  }
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

}  // namespace
