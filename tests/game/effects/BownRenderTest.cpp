// The shipped effect templates drawn offscreen at 720 x 1280 over the game background, one of each
// in a 2 x 2 grid, at a few moments of their play. Writes <build>/temp/bowns_<ms>.png for a person
// to look at, and checks that each effect is bright at its centre early on, covers a good area
// while it plays, and leaves nothing drawn once it is back in its pool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/effects/BownManager.h"
#include "game/effects/SimpleBownEffect.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Input.h"
#include "engine/backend/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRenderer.h"
#include "game/services/AssetsManager.h"
#include "game/shell/GameObjectPoolManager.h"
#include "tests/support/EngineFixture.h"

namespace {

struct Slot {
  int id;
  int x, y;  // design units from the screen centre, y up
};
constexpr Slot kSlots[] = {{1, -180, 330}, {2, 180, 330}, {3, -180, -330}, {4, 180, -330}};

class BownRenderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetRoot(test::SourceResources());
    eng::Input::SetScreenSize(720, 1280);
    renderer_ = eng::SdlRenderer::Offscreen(720, 1280);
    ASSERT_NE(renderer_, nullptr);
    auto* canvas = eng::GameObject::Create("canvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
    (void)scaler;
    canvas->GetComponent<eng::Canvas>()->UpdateRect();
    auto* bg = eng::GameObject::Create("bg", canvas->transform(), true);
    bg->rectTransform()->SetAnchors({0, 0}, {1, 1});
    bg->rectTransform()->SetSizeDelta({0, 0});
    bg->AddComponent<eng::Image>()->sprite = eng::Resources::Load<eng::Sprite>("Sprite/ui/bg_game");
    auto* layer = eng::GameObject::Create("effects", canvas->transform(), true);
    BownManager::inst().Init(layer->transform(), 0);
    Draw(background_);
  }
  void Draw(eng::Texture& out) {
    renderer_->BeginFrame(eng::Color{0, 0, 0, 1});
    eng::UIRenderer::Render(*renderer_);
    renderer_->EndFrame();
    ASSERT_TRUE(renderer_->ReadPixels(out));
  }
  void Shot(int ms, eng::Texture& out) {
    Draw(out);
    const auto dir = std::filesystem::path(ZEMLO_BINARY_DIR) / "temp";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(
        eng::SaveScreenshot(*renderer_, dir / (ms < 0 ? "bowns_simple.png" : "bowns_" + std::to_string(ms) + ".png")));
  }
  // Pixels of the 360 x 560 cell around a slot that differ clearly from the bare background.
  int Changed(const eng::Texture& frame, const Slot& s) const {
    int n = 0;
    const int cx = 360 + s.x, cy = 640 - s.y;
    for (int y = cy - 280; y < cy + 280; y += 2)
      for (int x = cx - 180; x < cx + 180; x += 2) {
        const eng::Color a = frame.GetPixel(x, y), b = background_.GetPixel(x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.15f) ++n;
      }
    return n;
  }

  std::unique_ptr<eng::SdlRenderer> renderer_;
  eng::Texture background_;
};

TEST_F(BownRenderTest, EffectsPopSpreadAndClearAway) {
  for (const Slot& s : kSlots)
    ASSERT_NE(BownManager::inst().GetBown(s.id, {static_cast<float>(s.x), static_cast<float>(s.y), 0}, true), nullptr);

  eng::Texture frame;
  RunSeconds(0.1);
  Shot(100, frame);
  for (const Slot& s : kSlots) {
    SCOPED_TRACE(s.id);
    const eng::Color c = frame.GetPixel(360 + s.x, 640 - s.y), b = background_.GetPixel(360 + s.x, 640 - s.y);
    EXPECT_GT(std::abs(c.r - b.r) + std::abs(c.g - b.g) + std::abs(c.b - b.b), 0.3f) << "a flash at the centre";
    EXPECT_GT(c.r, 0.9f) << "warm and light, not the sky blue behind";
  }

  RunSeconds(0.2);
  Shot(300, frame);
  for (const Slot& s : kSlots) {
    SCOPED_TRACE(s.id);
    EXPECT_GT(Changed(frame, s), 800) << "sparks spread over the cell";
  }

  RunSeconds(0.3);
  Shot(600, frame);
  // Confetti is still falling at 0.6 s.
  EXPECT_GT(Changed(frame, kSlots[1]), 150);

  RunSeconds(0.3);
  Shot(900, frame);

  RunSeconds(0.45);
  Shot(1350, frame);
  for (const Slot& s : kSlots) {
    SCOPED_TRACE(s.id);
    EXPECT_EQ(Changed(frame, s), 0) << "nothing left once the effect is back in its pool";
    EXPECT_EQ(GameObjectPoolManager::inst()->ParkedCount(BownManager::PoolKey(s.id)), 1);
  }
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

TEST_F(BownRenderTest, TheSparkBurstTemplateThrowsColouredSparksAndFades) {
  eng::GameObject* layer = BownManager::inst().parent->gameObject();
  eng::GameObject* go = AssetsManager::inst().LoadObject("Bowns/simpleBown", true, layer->transform());
  ASSERT_NE(go, nullptr) << ::testing::PrintToString(log_->Errors());
  auto* fx = go->GetComponent<SimpleBownEffect>();
  ASSERT_NE(fx, nullptr);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(fx->effs.size(), 25u * 3);
  int ends = 0;
  fx->OnPlayEnd = [&ends] { ++ends; };
  fx->PlayEff({0, 0, 0});
  eng::Texture frame;
  RunSeconds(0.2);
  Shot(-1, frame);
  const Slot centre{0, 0, 0};
  EXPECT_GT(Changed(frame, centre), 600);
  RunSeconds(0.5);
  EXPECT_EQ(ends, 1);
  Draw(frame);
  // Faded to alpha 0: only the bare background is left, although the effect stays shown.
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(Changed(frame, centre), 0);
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

}  // namespace
