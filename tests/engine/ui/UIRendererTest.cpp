#include <gtest/gtest.h>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using eng::Color;
using eng::Image;

class UIRendererTest : public test::UITest {
 protected:
  Image* AddImage(eng::GameObject* go, Color c) {
    auto* img = go->AddComponent<Image>();
    img->color = c;
    return img;
  }
  static void ExpectRect(const eng::Rect& r, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(r.xMin(), x0, 1e-3);
    EXPECT_NEAR(r.yMin(), y0, 1e-3);
    EXPECT_NEAR(r.xMax(), x1, 1e-3);
    EXPECT_NEAR(r.yMax(), y1, 1e-3);
  }
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST_F(UIRendererTest, PlainImageLandsOnItsScreenPixelsAtEveryScale) {
  eng::Input::SetScreenSize(1080, 1920);  // 1.5 pixels per design unit
  MakeCanvas();
  AddImage(MakeRect("box", canvas, {100, 50}, {10, 20}), kRed);
  Render();
  ASSERT_EQ(renderer.draws.size(), 1u);
  EXPECT_EQ(renderer.draws[0].texture, nullptr);
  // Centre (540 + 15, 960 + 30), half size (75, 37.5).
  ExpectRect(renderer.draws[0].Bounds(), 480, 952.5f, 630, 1027.5f);
  EXPECT_EQ(renderer.draws[0].vertices[0].color, kRed);
}

TEST_F(UIRendererTest, HierarchyOrderSiblingOrderAndCanvasSortingDecideDrawOrder) {
  MakeCanvas("back");
  auto* a = MakeRect("a", canvas, {10, 10});
  AddImage(a, kRed);
  AddImage(MakeRect("child", a, {10, 10}), kGreen);
  auto* b = MakeRect("b", canvas, {10, 10});
  AddImage(b, kBlue);
  auto* front = MakeCanvas("front");
  front->GetComponent<eng::Canvas>()->sortingOrder = 5;
  AddImage(MakeRect("top", front, {10, 10}), Color::White());
  // The sorted-forward canvas comes first in the scene but draws last.
  front->transform()->SetSiblingIndex(0);

  Render();
  ASSERT_EQ(renderer.draws.size(), 4u);
  EXPECT_EQ(renderer.draws[0].vertices[0].color, kRed);
  EXPECT_EQ(renderer.draws[1].vertices[0].color, kGreen);
  EXPECT_EQ(renderer.draws[2].vertices[0].color, kBlue);
  EXPECT_EQ(renderer.draws[3].vertices[0].color, Color::White());

  b->transform()->SetSiblingIndex(0);
  Render();
  EXPECT_EQ(renderer.draws[0].vertices[0].color, kBlue);
  EXPECT_EQ(renderer.draws[1].vertices[0].color, kRed);
}

TEST_F(UIRendererTest, RotationAndScaleComeFromTheWorldMatrix) {
  MakeCanvas();
  auto* box = MakeRect("box", canvas, {100, 50});
  box->transform()->SetLocalEulerAngles({0, 0, 90});
  box->transform()->SetLocalScale({2, 1, 1});
  AddImage(box, kRed);
  Render();
  ASSERT_EQ(renderer.draws.size(), 1u);
  // 200 x 50 after scaling, turned upright: 50 wide and 200 tall around the centre.
  ExpectRect(renderer.draws[0].Bounds(), 360 - 25, 640 - 100, 360 + 25, 640 + 100);
}

TEST_F(UIRendererTest, GroupAlphaMultipliesTheSubtreeAndZeroSkipsIt) {
  MakeCanvas();
  auto* group = MakeRect("group", canvas, {100, 100});
  auto* cg = group->AddComponent<eng::CanvasGroup>();
  cg->alpha = 0.5f;
  auto* inner = MakeRect("inner", group, {10, 10});
  inner->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  AddImage(inner, {1, 1, 1, 0.8f});
  Render();
  ASSERT_EQ(renderer.draws.size(), 1u);
  EXPECT_FLOAT_EQ(renderer.draws[0].vertices[0].color.a, 0.2f);
  cg->alpha = 0;
  Render();
  EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(UIRendererTest, InactiveObjectsAndDisabledGraphicsDrawNothing) {
  MakeCanvas();
  auto* hidden = MakeRect("hidden", canvas, {10, 10});
  AddImage(MakeRect("below", hidden, {10, 10}), kRed);
  hidden->SetActive(false);
  AddImage(MakeRect("off", canvas, {10, 10}), kGreen)->SetEnabled(false);
  Render();
  EXPECT_TRUE(renderer.draws.empty());
}

// A background's mirrored copies beside a phone's screen cost nothing: graphics wholly off the
// target are not drawn, ones that reach onto it are, edge to edge included.
TEST_F(UIRendererTest, GraphicsWhollyOffTheTargetAreNotDrawn) {
  MakeCanvas();
  AddImage(MakeRect("left", canvas, {720, 1280}, {-720, 0}), kRed);       // ends at the left edge
  AddImage(MakeRect("right", canvas, {720, 1280}, {1440, 0}), kRed);      // far right
  AddImage(MakeRect("above", canvas, {100, 100}, {0, 700}), kRed);        // above the top
  AddImage(MakeRect("reaching", canvas, {100, 100}, {-400, 0}), kGreen);  // half on screen
  AddImage(MakeRect("inside", canvas, {100, 100}), kBlue);
  Render();
  ASSERT_EQ(renderer.draws.size(), 2u);
  EXPECT_EQ(renderer.draws[0].vertices[0].color, kGreen);
  EXPECT_EQ(renderer.draws[1].vertices[0].color, kBlue);
}

TEST_F(UIRendererTest, SlicedSpriteKeepsBordersAndShrinksThemWhenTooSmall) {
  MakeCanvas();
  auto tex = std::make_shared<eng::Texture>(30, 30);
  auto sprite = eng::Sprite::Create(tex, {0, 0, 30, 30}, {0.5f, 0.5f}, 100.f, {10, 10, 10, 10});
  auto* panel = MakeRect("panel", canvas, {100, 60});
  auto* img = AddImage(panel, Color::White());
  img->sprite = sprite;
  img->type = Image::Type::Sliced;
  Render();
  ASSERT_EQ(renderer.draws.size(), 1u);
  const auto& d = renderer.draws[0];
  EXPECT_EQ(d.texture, tex.get());
  ASSERT_EQ(d.vertices.size(), 36u);
  ASSERT_EQ(d.indices.size(), 54u);
  // The bottom-left corner piece: 10 x 10 units showing the sprite's bottom-left third.
  ExpectRect(
      test::RecordingRenderer::Draw{nullptr, {d.vertices.begin(), d.vertices.begin() + 4}, {}, false, {}}.Bounds(), 310,
      610, 320, 620);
  EXPECT_NEAR(d.vertices[0].uv.x, 0, 1e-5);
  EXPECT_NEAR(d.vertices[0].uv.y, 1, 1e-5);
  EXPECT_NEAR(d.vertices[2].uv.x, 1.f / 3, 1e-5);
  EXPECT_NEAR(d.vertices[2].uv.y, 2.f / 3, 1e-5);

  // In a 10 x 10 rect the 10 + 10 borders share it: 5 units each, no middle.
  panel->rectTransform()->SetSizeDelta({10, 10});
  Render();
  ASSERT_EQ(renderer.draws.size(), 1u);
  EXPECT_EQ(renderer.draws[0].vertices.size(), 16u);
  ExpectRect(renderer.draws[0].Bounds(), 355, 635, 365, 645);
}

TEST_F(UIRendererTest, PreserveAspectFillAndRawImageUv) {
  MakeCanvas();
  auto tex = std::make_shared<eng::Texture>(200, 100);
  auto* img = AddImage(MakeRect("icon", canvas, {100, 100}), Color::White());
  img->sprite = eng::Sprite::Create(tex, {0, 0, 200, 100});
  img->preserveAspect = true;
  Render();
  ASSERT_EQ(renderer.draws.size(), 1u);
  ExpectRect(renderer.draws[0].Bounds(), 310, 615, 410, 665);

  img->preserveAspect = false;
  img->type = Image::Type::Filled;
  img->fillAmount = 0.25f;
  Render();
  ExpectRect(renderer.draws[0].Bounds(), 310, 590, 335, 690);
  EXPECT_NEAR(renderer.draws[0].vertices[2].uv.x, 0.25f, 1e-5);

  // Native size: sprite pixels at the canvas's 100 reference pixels per unit (a 200 ppu sprite is half).
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->rect().size(), glm::vec2(200, 100));
  img->sprite = eng::Sprite::Create(tex, {0, 0, 200, 100}, {0.5f, 0.5f}, 200.f);
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->rect().size(), glm::vec2(100, 50));

  img->SetEnabled(false);
  auto* raw = MakeRect("raw", canvas, {10, 10})->AddComponent<eng::RawImage>();
  raw->texture = tex;
  raw->uvRect = {0.5f, 0, 0.5f, 0.5f};  // the bottom-right quarter
  Render();
  ASSERT_EQ(renderer.draws.size(), 1u);
  const auto& v = renderer.draws[0].vertices;
  EXPECT_EQ(renderer.draws[0].texture, tex.get());
  EXPECT_FLOAT_EQ(v[0].uv.x, 0.5f);  // bottom-left corner of the rect
  EXPECT_FLOAT_EQ(v[0].uv.y, 1.f);   // texture rows count from the top
  EXPECT_FLOAT_EQ(v[2].uv.x, 1.f);
  EXPECT_FLOAT_EQ(v[2].uv.y, 0.5f);
}

// A list of 300 rows under a 200-unit mask draws only the rows that show, each clipped.
TEST_F(UIRendererTest, MaskClipsAndCullsWhatLiesOutside) {
  MakeCanvas();
  auto* viewport = MakeRect("viewport", canvas, {200, 200});
  viewport->AddComponent<eng::RectMask2D>();
  auto* content = MakeRect("content", viewport, {200, 300 * 50});
  auto* rt = content->rectTransform();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  rt->SetAnchoredPosition({0, 0});
  auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
  layout->childForceExpandHeight = false;
  layout->childControlHeight = false;
  for (int i = 0; i < 300; ++i) AddImage(MakeRect("row" + std::to_string(i), content, {200, 50}), kRed);
  Render();
  EXPECT_EQ(renderer.draws.size(), 4u);
  EXPECT_EQ(eng::UIRenderer::lastStats().graphicsCulled, 296);
  for (auto& d : renderer.draws) {
    EXPECT_TRUE(d.clipped);
    ExpectRect(d.clip, 260, 540, 460, 740);
  }

  // Half a row scrolled: five rows touch the viewport.
  rt->SetAnchoredPosition({0, 25});
  Render();
  EXPECT_EQ(renderer.draws.size(), 5u);
  // Far down the list, still five.
  rt->SetAnchoredPosition({0, 200 * 50 + 25});
  Render();
  EXPECT_EQ(renderer.draws.size(), 5u);
  // Graphics after the masked subtree are not clipped.
  AddImage(MakeRect("after", canvas, {10, 10}), kGreen);
  Render();
  ASSERT_EQ(renderer.draws.size(), 6u);
  EXPECT_FALSE(renderer.draws.back().clipped);
}

TEST_F(UIRendererTest, NestedMasksIntersect) {
  MakeCanvas();
  auto* outer = MakeRect("outer", canvas, {200, 200});
  outer->AddComponent<eng::RectMask2D>();
  auto* inner = MakeRect("inner", outer, {200, 200}, {150, 0});
  inner->AddComponent<eng::RectMask2D>();
  AddImage(MakeRect("img", inner, {300, 300}), kRed);
  Render();
  ASSERT_EQ(renderer.draws.size(), 1u);
  ExpectRect(renderer.draws[0].clip, 410, 540, 460, 740);
  // Moved out of the outer mask entirely: nothing drawn.
  inner->rectTransform()->SetAnchoredPosition({400, 0});
  Render();
  EXPECT_TRUE(renderer.draws.empty());
}

}  // namespace

namespace {

// What lies under a graphic that covers the whole screen with opaque pixels cannot show and is not
// drawn; anything that lets the layer below through keeps it drawn.
TEST_F(UIRendererTest, OnlyAnOpaqueCoverOfTheWholeScreenHidesWhatIsBelow) {
  auto opaque = std::make_shared<eng::Texture>(2, 2);
  opaque->Fill(Color::White());
  auto holed = std::make_shared<eng::Texture>(2, 2);
  holed->Fill(Color::White());
  holed->SetPixel(1, 1, {1, 1, 1, 0.5f});
  struct Case {
    const char* name;
    std::shared_ptr<eng::Texture> texture;  // null: plain colour
    Color color;
    glm::vec2 size;  // design units; the screen is 720 x 1280
    float angle;
    bool hidesBelow;
  };
  const Case cases[] = {
      {"plain colour over the screen", nullptr, kBlue, {720, 1280}, 0, true},
      {"opaque texture larger than the screen", opaque, Color::White(), {900, 1500}, 0, true},
      {"see-through colour", nullptr, {0, 0, 1, 0.99f}, {720, 1280}, 0, false},
      {"texture with a translucent pixel", holed, Color::White(), {720, 1280}, 0, false},
      {"one pixel short of the screen", nullptr, kBlue, {719, 1280}, 0, false},
      {"rotated a little", nullptr, kBlue, {1000, 1600}, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (canvas != nullptr) eng::Destroy(canvas);
    canvas = nullptr;
    MakeCanvas();
    AddImage(MakeRect("below", canvas, {100, 100}), kRed);
    auto* coverGo = MakeRect("cover", canvas, c.size);
    coverGo->transform()->SetLocalEulerAngles({0, 0, c.angle});
    Image* cover = AddImage(coverGo, c.color);
    if (c.texture) cover->sprite = eng::Sprite::Create(c.texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 100.f);
    AddImage(MakeRect("above", canvas, {100, 100}), kGreen);
    Render();
    EXPECT_EQ(renderer.CountColor(kRed), c.hidesBelow ? 0 : 1);
    EXPECT_EQ(renderer.CountColor(kGreen), 1) << "what is drawn over the cover stays";
    EXPECT_EQ(renderer.draws.size(), c.hidesBelow ? 2u : 3u);
  }
}

}  // namespace
