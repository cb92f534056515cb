// Board geometry: cell size, conversions, snapping, exit cell and frame pieces per board side.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/puzzle/GridManager.h"
#include "tests/support/EngineFixture.h"

namespace {

// Checks GridManager's geometry on a board object with three child pieces that SetWHSize places
// and sizes. The tests call SetWHSize first, since the conversions and the exit cell depend on the
// side it stores, then convert between data cells (x to the right, y downwards) and display
// positions (y upwards). Expected values are literal numbers, so a change of layout shows up here.
class GridManagerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    board_ = eng::GameObject::Create("board", nullptr, true);
    grid_ = board_->AddComponent<GridManager>();
    grid_->up = Piece("up");
    grid_->down = Piece("down");
    grid_->exit = Piece("exit");
  }
  eng::RectTransform* Piece(const char* name) {
    return eng::GameObject::Create(name, board_->transform(), true)->rectTransform();
  }
  static void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
  }

  eng::GameObject* board_ = nullptr;
  GridManager* grid_ = nullptr;
};

// The numbers fit a board 500 wide. Side 6 gives 500 / 6 cut to 83, and cell (0, 0) is centred at
// -250 + 41.5 = -208.5. Exit cell (5, 2) is then at -208.5 + 5 * 83 = 206.5 across and 208.5 - 2 *
// 83 = 42.5 up. The frame pieces cover the rows above and below the exit plus 20: 2 * 83 + 20 =
// 186 and 3 * 83 + 20 = 269.
TEST_F(GridManagerTest, NumbersPerSide) {
  struct Case {
    int side;
    float unit;
    glm::vec3 cell0;
    glm::vec3 exitCellData;
    glm::vec3 exitCellDisplay;
    glm::vec3 exitMarker;
    glm::vec2 up, down;
  } cases[] = {
      {4, 125, {-187.5f, 187.5f, 0}, {3, 1, 0}, {187.5f, 62.5f, 0}, {254, 62.5f, 0}, {145, 20}, {270, 20}},
      {5, 100, {-200, 200, 0}, {4, 2, 0}, {200, 0, 0}, {254, 0, 0}, {220, 20}, {220, 20}},
      {6, 83, {-208.5f, 208.5f, 0}, {5, 2, 0}, {206.5f, 42.5f, 0}, {254, 41.5f, 0}, {186, 20}, {269, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    ASSERT_TRUE(grid_->SetWHSize(c.side));
    EXPECT_EQ(grid_->unitSize, c.unit);
    EXPECT_EQ(grid_->whSize, c.side);
    ExpectVec(grid_->DataToDisplayPos({0, 0, 0}), c.cell0, "cell (0, 0)");
    ExpectVec(grid_->DataToDisplayPos(c.exitCellData), c.exitCellDisplay, "exit cell");
    EXPECT_TRUE(grid_->IsEndPos(c.exitCellData));
    ExpectVec(grid_->exit->localPosition(), c.exitMarker, "exit marker");
    EXPECT_EQ(grid_->exit->size(), glm::vec2(20, c.unit));
    EXPECT_EQ(grid_->up->size(), c.up);
    EXPECT_EQ(grid_->down->size(), c.down);
  }
}

// The offset is added to every cell: -208.5 + 10 = -198.5 and 208.5 - 20 = 188.5. Row 5 lies 5 *
// 83 = 415 lower, at -226.5.
TEST_F(GridManagerTest, StartPosShiftsTheWholeBoard) {
  grid_->startPos = {10, -20, 0};
  grid_->SetWHSize(6);
  ExpectVec(grid_->DataToDisplayPos({0, 0, 0}), {-198.5f, 188.5f, 0}, "cell (0, 0)");
  ExpectVec(grid_->DataToDisplayPos({0, 5, 0}), {-198.5f, -226.5f, 0}, "cell (0, 5)");
}

TEST_F(GridManagerTest, ConversionsRoundTripOnWholeCells) {
  for (int side : {4, 5, 6}) {
    grid_->SetWHSize(side);
    for (int x = 0; x < side; ++x)
      for (int y = 0; y < side; ++y) {
        const glm::vec3 p(x, y, 0);
        // Exact equality on purpose: a whole cell must come back without any rounding error.
        EXPECT_EQ(grid_->DisplayToDataPos(grid_->DataToDisplayPos(p)), p) << side << ": " << x << "," << y;
        EXPECT_EQ(grid_->AmendDataPos(grid_->DataToDisplayPos(p)), p);
      }
  }
}

// Halves go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4. Snapping does not clamp
// either, so -1.5 gives -2 and 5.5 gives 6, both outside a board of side 6; callers must check the
// range themselves.
TEST_F(GridManagerTest, SnapsHalvesToTheEvenNeighbour) {
  grid_->SetWHSize(6);
  struct Case {
    glm::vec3 data, snapped;
  } cases[] = {
      {{2.5f, 1.5f, 0}, {2, 2, 0}},  {{3.49f, -0.5f, 0}, {3, 0, 0}}, {{3.5f, 0.51f, 0}, {4, 1, 0}},
      {{-1.5f, 5.5f, 0}, {-2, 6, 0}}, {{0.49f, 4.6f, 0}, {0, 5, 0}},
  };
  for (const auto& c : cases) {
    const glm::vec3 s = grid_->AmendDataPos(grid_->DataToDisplayPos(c.data));
    EXPECT_EQ(s.x, c.snapped.x) << c.data.x;
    EXPECT_EQ(s.y, c.snapped.y) << c.data.y;
  }
  const glm::vec3 withZ = grid_->AmendDataPos(grid_->DataToDisplayPos({1.2f, 1.7f, 0.5f}));
  EXPECT_FLOAT_EQ(withZ.z, 0.5f) << "z is kept, not rounded";
}

TEST_F(GridManagerTest, ExitCellIsExactAndIgnoresZ) {
  grid_->SetWHSize(6);
  EXPECT_TRUE(grid_->IsEndPos({5, 2, 7}));
  EXPECT_FALSE(grid_->IsEndPos({4, 2, 0}));
  EXPECT_FALSE(grid_->IsEndPos({5, 2.01f, 0}));
  // The exit moves with the side: row 2 on a board of 6, row 1 on a board of 4.
  grid_->SetWHSize(4);
  EXPECT_FALSE(grid_->IsEndPos({3, 2, 0}));
  EXPECT_TRUE(grid_->IsEndPos({3, 1, 0}));
}

// A refused side changes neither unitSize nor whSize and logs one error, hence two errors for two
// calls.
TEST_F(GridManagerTest, ASideBelowOneIsRefusedAndKeepsTheBoard) {
  grid_->SetWHSize(5);
  for (int side : {0, -3}) {
    EXPECT_FALSE(grid_->SetWHSize(side));
    EXPECT_EQ(grid_->unitSize, 100);
    EXPECT_EQ(grid_->whSize, 5);
  }
  EXPECT_EQ(log_->Count(eng::LogType::Error), 2);
}

}  // namespace
