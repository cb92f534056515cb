/*
 * Checks where the layout groups put their children and which minimum and preferred sizes they
 * report. The fixture builds a fresh 600 x 300 group under a canvas for the tests, which add a
 * layout component and children, set plain fields, force a rebuild and then read the results.
 * Field changes are followed by another rebuild before anything is read again. Positions are
 * compared in the group's own top-left space, so the expected numbers can be worked out by hand
 * from sizes, spacing and padding.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using eng::GridLayoutGroup;

class LayoutTest : public test::UITest {
 protected:
  void SetUp() override {
    // The base set-up runs first, and the canvas must exist before the group, which is made as its
    // child.
    UITest::SetUp();
    MakeCanvas();
    group = MakeRect("group", canvas, {600, 300});
  }
  // Children are returned in creation order, the order the layout tests index them by.
  std::vector<eng::GameObject*> AddChildren(int n, glm::vec2 size) {
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < n; ++i) out.push_back(MakeRect("c" + std::to_string(i), group, size));
    return out;
  }
  // Lays the group out at once, without drawing a frame, so placements can be read on the next
  // line.
  void Rebuild() { eng::LayoutRebuilder::ForceRebuildLayoutImmediate(group->rectTransform()); }
  // A child's top-left corner measured from the group's top-left corner, y downwards; and its size.
  glm::vec4 Placement(eng::GameObject* child) const {
    // Both rects are relative to their own pivots, and localPosition links the two pivots. The sum
    // holds only for a direct child of the group with no rotation or scale.
    const eng::Rect pr = group->rectTransform()->rect();
    const eng::Rect cr = child->rectTransform()->rect();
    const glm::vec3 lp = child->rectTransform()->localPosition();
    return {lp.x + cr.xMin() - pr.xMin(), pr.yMax() - (lp.y + cr.yMax()), cr.width, cr.height};
  }
  eng::GameObject* group = nullptr;
};

TEST_F(LayoutTest, HorizontalKeepsChildSizesAndReportsItsMinimum) {
  auto* h = group->AddComponent<eng::HorizontalLayoutGroup>();
  h->childControlWidth = h->childControlHeight = false;
  h->childForceExpandWidth = h->childForceExpandHeight = false;
  h->spacing = 10;
  h->padding = {5, 5, 2, 2};
  auto kids = AddChildren(3, {100, 50});
  Rebuild();
  EXPECT_FLOAT_EQ(h->minWidth(), 5 + 100 + 10 + 100 + 10 + 100 + 5);
  EXPECT_FLOAT_EQ(h->minHeight(), 2 + 50 + 2);
  EXPECT_EQ(Placement(kids[0]), glm::vec4(5, 2, 100, 50));
  // Two children and two gaps come before the third: 2 * (100 + 10) = 220, after the left padding
  // of 5.
  EXPECT_EQ(Placement(kids[2]), glm::vec4(5 + 220, 2, 100, 50));

  // Centred: the row of 320 sits in the middle of 600, the 50-high children in the middle of 300.
  h->childAlignment = eng::TextAnchor::MiddleCenter;
  Rebuild();
  // 330 and 54 are the minimum sizes with padding included, so the spare room is split evenly: x =
  // 5 + 135 = 140, y = 2 + 123 = 125.
  EXPECT_EQ(Placement(kids[0]), glm::vec4(5 + (600 - 330) / 2.f, 2 + (300 - 54) / 2.f, 100, 50));
}

TEST_F(LayoutTest, VerticalSharesRoomByMinimumPreferredAndFlexible) {
  auto* v = group->AddComponent<eng::VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  auto kids = AddChildren(3, {10, 10});
  // The group controls child heights here, so these minimum and preferred values decide the result
  // and the children's own height of 10 does not.
  for (auto* k : kids) {
    auto* e = k->AddComponent<eng::LayoutElement>();
    e->minHeightValue = 50;
    e->preferredHeightValue = 80;
  }
  Rebuild();
  EXPECT_FLOAT_EQ(v->minHeight(), 150);
  EXPECT_FLOAT_EQ(v->preferredHeight(), 240);
  // Room beyond preferred and nothing flexible: preferred sizes from the top; widths stretched.
  EXPECT_EQ(Placement(kids[1]), glm::vec4(0, 80, 600, 80));
  // Everyone flexible: the 60 spare units are shared.
  v->childForceExpandHeight = true;
  Rebuild();
  // The three preferred heights use 240 of 300. Each child gets 60 / 3 = 20 more, so it is 100
  // high and the third starts at 200.
  EXPECT_EQ(Placement(kids[2]), glm::vec4(0, 200, 600, 100));
  // Between minimum and preferred: a third of the way.
  group->rectTransform()->SetSizeDelta({600, 180});
  Rebuild();
  // (180 - 150) / (240 - 150) = 1/3, so each height is 50 + 30 / 3 = 60 and the second child
  // starts at 60.
  EXPECT_EQ(Placement(kids[1]), glm::vec4(0, 60, 600, 60));
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoPlace) {
  auto* v = group->AddComponent<eng::VerticalLayoutGroup>();
  v->childControlHeight = v->childForceExpandHeight = false;
  auto kids = AddChildren(3, {10, 40});
  kids[0]->SetActive(false);
  kids[1]->AddComponent<eng::LayoutElement>()->ignoreLayout = true;
  Rebuild();
  // Only the third child counts. With height control off, its own 40 is the minimum.
  EXPECT_FLOAT_EQ(v->minHeight(), 40);
  EXPECT_EQ(Placement(kids[2]).y, 0);
}

// One row of the grid table: the constraint, the number of children, the group's width, and the
// minimum sizes expected from them.
struct GridCase {
  GridLayoutGroup::Constraint constraint;
  int count;
  float width;
  float minWidth, minHeight;
};

class GridSizes : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridSizes, MinimumsFollowTheConstraint) {
  const GridCase c = GetParam();
  group->rectTransform()->SetSizeDelta({c.width, 300});
  auto* g = group->AddComponent<GridLayoutGroup>();
  g->cellSize = {200, 200};
  g->spacing = {20, 20};
  g->constraint = c.constraint;
  // Set for every case, but the flexible grid's expected sizes do not depend on it.
  g->constraintCount = 4;
  AddChildren(c.count, {10, 10});
  Rebuild();
  EXPECT_FLOAT_EQ(g->minWidth(), c.minWidth);
  EXPECT_FLOAT_EQ(g->minHeight(), c.minHeight);
}

// With 200-unit cells and gaps of 20, n cells in a line take 220n - 20: 3 take 640 and 4 take 860.
// Ten children in 4 columns need 3 rows. A single child still reserves all 4 columns, hence 860 x
// 200.
INSTANTIATE_TEST_SUITE_P(Constraints, GridSizes,
                         ::testing::Values(GridCase{GridLayoutGroup::Constraint::FixedColumnCount, 10, 600, 860, 640},
                                           GridCase{GridLayoutGroup::Constraint::FixedColumnCount, 1, 600, 860, 200},
                                           GridCase{GridLayoutGroup::Constraint::FixedRowCount, 10, 600, 640, 860},
                                           // Flexible: one column at least; rows for as many columns as 700 holds (3).
                                           GridCase{GridLayoutGroup::Constraint::Flexible, 10, 700, 200, 860}));

TEST_F(LayoutTest, GridPlacesCellsFromTheStartCornerAlongTheStartAxis) {
  group->rectTransform()->SetSizeDelta({880, 660});
  auto* g = group->AddComponent<GridLayoutGroup>();
  g->cellSize = {200, 200};
  g->spacing = {20, 20};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 4;
  auto kids = AddChildren(10, {10, 10});
  Rebuild();
  EXPECT_EQ(Placement(kids[0]), glm::vec4(0, 0, 200, 200));
  // Cells repeat every 220 units. In rows of 4, child 5 is in row 1, column 1, and child 9 in row
  // 2, column 1.
  EXPECT_EQ(Placement(kids[5]), glm::vec4(220, 220, 200, 200));
  EXPECT_EQ(Placement(kids[9]), glm::vec4(220, 440, 200, 200));

  g->startCorner = GridLayoutGroup::Corner::LowerRight;
  Rebuild();
  // The first child takes the last column and last row: 3 * 220 = 660 and 2 * 220 = 440. The 860 x
  // 640 block itself stays at the group's top left.
  EXPECT_EQ(Placement(kids[0]), glm::vec4(660, 440, 200, 200));

  g->startCorner = GridLayoutGroup::Corner::UpperLeft;
  g->startAxis = GridLayoutGroup::Axis::Vertical;
  g->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  g->constraintCount = 3;
  Rebuild();
  // Filling down columns of 3, child 1 is below child 0 and child 3 starts the second column.
  EXPECT_EQ(Placement(kids[1]), glm::vec4(0, 220, 200, 200));
  EXPECT_EQ(Placement(kids[3]), glm::vec4(220, 0, 200, 200));
}

TEST_F(LayoutTest, ContentSizeFitterTakesTheGroupsPreferredSize) {
  auto* v = group->AddComponent<eng::VerticalLayoutGroup>();
  v->childControlHeight = v->childForceExpandHeight = false;
  v->spacing = 5;
  group->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
  AddChildren(4, {10, 30});
  Rebuild();
  // The fitter replaces the group's height of 300 with 120 + 15 = 135.
  EXPECT_FLOAT_EQ(group->rectTransform()->rect().height, 4 * 30 + 3 * 5);
  // Drawing runs the same rebuild on every canvas.
  AddChildren(1, {10, 30});
  Render();
  EXPECT_FLOAT_EQ(group->rectTransform()->rect().height, 5 * 30 + 4 * 5);
}

}  // namespace
