// The wide placement of a screen element: taken while the parent is wide enough, given back (the
// template's own rect and scale) as soon as it is not.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "game/screens/ZemloWideLayout.h"
#include "tests/support/EngineFixture.h"

namespace {

// The element's own placement and the wide one differ in anchors, position, size and scale, so a
// value left over from the other placement shows up in the checks.
class ZemloWideLayoutTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    parent_ = eng::GameObject::Create("screen", nullptr, true)->rectTransform();
    parent_->SetSizeDelta({720, 1280});
    eng::GameObject* go = eng::GameObject::Create("logo", parent_, true);
    rt_ = go->rectTransform();
    // This rect is set before the component is added, and it is what the tests expect back once
    // the parent is narrow again.
    rt_->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt_->SetAnchoredPosition({0, -270});
    rt_->SetSizeDelta({540, 234});
    layout_ = go->AddComponent<ZemloWideLayout>();
    layout_->wideAnchorMin = layout_->wideAnchorMax = {0, 1};
    layout_->widePosition = {200, -90};
    layout_->wideSize = {300, 130};
    layout_->wideScale = 0.6f;
  }
  eng::RectTransform* parent_ = nullptr;
  eng::RectTransform* rt_ = nullptr;
  ZemloWideLayout* layout_ = nullptr;
};

TEST_F(ZemloWideLayoutTest, TurningTheScreenSwitchesPlacementsBothWays) {
  RunFrames(1);
  EXPECT_FALSE(layout_->isWide());
  EXPECT_EQ(rt_->anchoredPosition(), glm::vec2(0, -270));

  // 720 / 450 is an aspect of 1.6, against about 0.56 for the first size and 0.46 for the last.
  parent_->SetSizeDelta({720, 450});  // 1280 x 800 at the design width
  RunFrames(1);
  EXPECT_TRUE(layout_->isWide());
  EXPECT_EQ(rt_->anchorMin(), glm::vec2(0, 1));
  EXPECT_EQ(rt_->anchoredPosition(), glm::vec2(200, -90));
  EXPECT_EQ(rt_->sizeDelta(), glm::vec2(300, 130));
  EXPECT_FLOAT_EQ(rt_->localScale().x, 0.6f);

  parent_->SetSizeDelta({720, 1560});
  RunFrames(1);
  EXPECT_FALSE(layout_->isWide());
  EXPECT_EQ(rt_->anchorMin(), glm::vec2(0.5f, 1));
  EXPECT_EQ(rt_->anchoredPosition(), glm::vec2(0, -270));
  EXPECT_EQ(rt_->sizeDelta(), glm::vec2(540, 234));
  EXPECT_FLOAT_EQ(rt_->localScale().x, 1.f);
}

TEST_F(ZemloWideLayoutTest, ASquareParentCountsAsWideAtTheDefaultAspect) {
  parent_->SetSizeDelta({720, 720});
  // Apply is called directly, so no frame has to run. 720 / 720 is exactly 1, which the default
  // limit must still accept.
  EXPECT_TRUE(layout_->Apply());
  layout_->minAspect = 1.2f;
  // The parent changes size and returns to the same square, so only the raised limit differs from
  // the first call: 1 is below 1.2, and the wide placement taken before must not hold.
  parent_->SetSizeDelta({720, 719});
  parent_->SetSizeDelta({720, 720});
  EXPECT_FALSE(layout_->Apply());
}

}  // namespace
