// The hit-area overlay: in test builds the debug key shows blue outlines around exactly the graphics
// that pointer rays can hit, drawn above everything, following the UI as it changes; a second press
// or a build that is not a test build shows nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "game/services/UGUIColliderShow.h"
#include "game/shell/ProjectEntry.h"
#include "tests/support/EngineFixture.h"

namespace {

const eng::Color kBlue{0, 0, 1, 1};

// Keeps the screen bounds and colour of every quad it is asked to draw.
class BoundsRenderer : public eng::Renderer {
 public:
  struct Quad {
    eng::Color color;
    glm::vec2 min, max;
  };
  std::vector<Quad> quads;
  int width() const override { return 1440; }
  int height() const override { return 2560; }
  void BeginFrame(const eng::Color&) override { quads.clear(); }
  void DrawTriangles(const eng::Texture*, const eng::Vertex* v, int n, const int*, int) override {
    Quad q{v[0].color, v[0].position, v[0].position};
    for (int i = 1; i < n; ++i) {
      q.min = glm::min(q.min, v[i].position);
      q.max = glm::max(q.max, v[i].position);
    }
    quads.push_back(q);
  }
  void SetClipRect(const eng::Rect*) override {}
  void EndFrame() override {}
  bool ReadPixels(eng::Texture&) override { return false; }
};

struct ScreenRect {
  glm::vec2 min, max;
};

class UGUIColliderShowTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Input::SetScreenSize(1440, 2560);  // two pixels a design unit
    canvas_ = eng::GameObject::Create("canvas", nullptr, true);
    canvas_->AddComponent<eng::Canvas>();
    canvas_->AddComponent<eng::CanvasScaler>();
  }
  // The scene's entry holds the build's test flag; kept inactive so that it starts nothing.
  void Entry(bool isTest) {
    auto* go = eng::GameObject::Create("entry");
    go->SetActive(false);
    go->AddComponent<ProjectEntry>()->IsTest = isTest;
  }
  eng::GameObject* Rect(const std::string& name, eng::GameObject* parent, glm::vec2 size, glm::vec2 pos) {
    auto* go = eng::GameObject::Create(name, parent->transform(), true);
    go->rectTransform()->SetSizeDelta(size);
    go->rectTransform()->SetAnchoredPosition(pos);
    return go;
  }
  eng::Image* Target(const std::string& name, eng::GameObject* parent, glm::vec2 size, glm::vec2 pos) {
    auto* image = Rect(name, parent, size, pos)->AddComponent<eng::Image>();
    image->color = eng::Color(1, 0, 0, 1);
    return image;
  }
  void PressDebugKey() {
    eng::Input::PushKey(eng::KeyInput::DebugOverlay);
    eng::Input::BeginFrame();
    RunFrames(1);
    eng::Input::BeginFrame();  // the key is down for that frame only
  }
  // The screen rect of a design-unit rect centred at pos (scale 2, origin at the screen centre).
  static ScreenRect OnScreen(glm::vec2 size, glm::vec2 pos) {
    const glm::vec2 c = pos * 2.f + glm::vec2(720, 1280);
    return {c - size, c + size};
  }
  static std::vector<ScreenRect> Outlined(const UGUIColliderShow& show) {
    std::vector<ScreenRect> out;
    for (const auto& corners : show.outlines()) {
      ScreenRect r{corners[0], corners[0]};
      for (const auto& p : corners) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
      }
      out.push_back(r);
    }
    return out;
  }
  static void ExpectRects(const std::vector<ScreenRect>& got, const std::vector<ScreenRect>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].min.x, want[i].min.x, 1e-3) << i;
      EXPECT_NEAR(got[i].min.y, want[i].min.y, 1e-3) << i;
      EXPECT_NEAR(got[i].max.x, want[i].max.x, 1e-3) << i;
      EXPECT_NEAR(got[i].max.y, want[i].max.y, 1e-3) << i;
    }
  }
  std::vector<BoundsRenderer::Quad> BlueQuads() {
    renderer_.BeginFrame(eng::Color::Black());
    eng::UIRenderer::Render(renderer_);
    std::vector<BoundsRenderer::Quad> blue;
    for (const auto& q : renderer_.quads)
      if (q.color == kBlue) blue.push_back(q);
    return blue;
  }

  eng::GameObject* canvas_ = nullptr;
  BoundsRenderer renderer_;
};

TEST_F(UGUIColliderShowTest, OutlinesExactlyTheHitTargetsOnTop) {
  Entry(true);
  eng::Image* button = Target("button", canvas_, {200, 100}, {100, 200});
  Target("icon", button->gameObject(), {40, 40}, {-50, 0});
  // Not hit by rays: a label that lets them through, an inactive image, a disabled one, images
  // under a group that blocks no rays, and an image outside every canvas.
  Rect("label", canvas_, {300, 50}, {0, -300})->AddComponent<eng::Text>()->raycastTarget = false;
  Target("hidden", canvas_, {80, 80}, {0, 0})->gameObject()->SetActive(false);
  Target("disabled", canvas_, {80, 80}, {0, 0})->SetEnabled(false);
  auto* passive = Rect("passive", canvas_, {500, 500}, {0, 0});
  passive->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
  Target("behind glass", passive, {60, 60}, {0, 0});
  eng::GameObject::Create("loose", nullptr, true)->AddComponent<eng::Image>();
  // A second canvas counts as well.
  auto* popup = eng::GameObject::Create("popup", nullptr, true);
  popup->AddComponent<eng::Canvas>()->sortingOrder = 10;
  popup->AddComponent<eng::CanvasScaler>();
  Target("ok", popup, {120, 60}, {-200, -400});

  UGUIColliderShow* show = UGUIColliderShow::inst();
  ASSERT_NE(show, nullptr);
  RunFrames(1);
  EXPECT_TRUE(BlueQuads().empty());

  PressDebugKey();
  ASSERT_TRUE(show->shown());
  const std::vector<ScreenRect> want = {OnScreen({200, 100}, {100, 200}), OnScreen({40, 40}, {50, 200}),
                                        OnScreen({120, 60}, {-200, -400})};
  ExpectRects(Outlined(*show), want);

  // Four blue lines per target, drawn after everything else, closing on the rect's edges.
  const auto blue = BlueQuads();
  ASSERT_EQ(blue.size(), 4 * want.size());
  EXPECT_TRUE(std::equal(blue.begin(), blue.end(), renderer_.quads.end() - static_cast<std::ptrdiff_t>(blue.size()),
                         [](const auto& a, const auto& b) { return a.min == b.min && a.max == b.max; }));
  const float half = UGUIColliderShow::kLineWidth / 2;
  for (std::size_t k = 0; k < want.size(); ++k) {
    ScreenRect all{blue[4 * k].min, blue[4 * k].max};
    for (std::size_t e = 4 * k; e < 4 * k + 4; ++e) {
      all.min = glm::min(all.min, blue[e].min);
      all.max = glm::max(all.max, blue[e].max);
      // Each line is thin across.
      const glm::vec2 extent = blue[e].max - blue[e].min;
      EXPECT_NEAR(std::min(extent.x, extent.y), UGUIColliderShow::kLineWidth, 1e-3);
    }
    ExpectRects({all}, {{want[k].min - half, want[k].max + half}});
  }
}

TEST_F(UGUIColliderShowTest, FollowsTheUiAndHidesOnTheSecondPress) {
  Entry(true);
  eng::Image* a = Target("a", canvas_, {100, 100}, {0, 0});
  eng::Image* b = Target("b", canvas_, {100, 100}, {200, 0});
  UGUIColliderShow* show = UGUIColliderShow::inst();
  PressDebugKey();
  ASSERT_EQ(show->outlines().size(), 2u);

  a->rectTransform()->SetAnchoredPosition({-100, 50});
  b->gameObject()->SetActive(false);
  RunFrames(1);
  ExpectRects(Outlined(*show), {OnScreen({100, 100}, {-100, 50})});
  EXPECT_EQ(BlueQuads().size(), 4u);  // the lines of the gone target are no longer drawn

  PressDebugKey();
  EXPECT_FALSE(show->shown());
  EXPECT_TRUE(show->outlines().empty());
  EXPECT_TRUE(BlueQuads().empty());
}

TEST_F(UGUIColliderShowTest, TheKeyDoesNothingOutsideTestBuilds) {
  Target("a", canvas_, {100, 100}, {0, 0});
  UGUIColliderShow* show = UGUIColliderShow::inst();
  PressDebugKey();  // no entry in the scene
  EXPECT_FALSE(show->shown());
  Entry(false);
  PressDebugKey();
  EXPECT_FALSE(show->shown());
  EXPECT_TRUE(BlueQuads().empty());
}

}  // namespace
