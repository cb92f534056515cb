/*
 * Checks LevelRules against small hand-worked cases: the cells a car covers, its key and template
 * path, the exit cell of a board, and lookups between a catalogue's records and their indices,
 * null and out-of-range input included.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/puzzle/model/LevelRules.h"

namespace {

TEST(LevelRulesTest, CellsOfACarStartAtTheAnchorAndTrailBehindIt) {
  struct Case {
    CarData car;
    std::vector<glm::vec2> cells;
  };
  // The anchor is the leading cell and y grows downwards, so the Down truck at (2, 5) trails to y
  // 4 and 3, the Up truck at (4, 1) to y 2 and 3.
  const Case cases[] = {
      {{3, {2, 5}, 1, 3}, {{2, 5}, {2, 4}, {2, 3}}},  // Down truck
      {{2, {5, 2}, 1, 1}, {{5, 2}, {4, 2}}},          // Right car
      {{2, {0, 0}, 2, 0}, {{0, 0}, {1, 0}}},          // Left car
      {{3, {4, 1}, 2, 2}, {{4, 1}, {4, 2}, {4, 3}}},  // Up truck
      {{4, {1, 1}, 2, 1}, {{1, 1}, {0, 1}}},          // size 4 reads as two cells
      {{2, {1, 1}, 2, 7}, {{1, 1}}},                  // unknown direction: the anchor alone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelRules::GetCarAllPos(c.car), c.cells) << "size " << int{c.car.size} << " dir " << int{c.car.dir};
  }
  EXPECT_TRUE(LevelRules::GetCarAllPos(static_cast<const CarData*>(nullptr)).empty());
}

TEST(LevelRulesTest, KeysExitAndCatalogueLookups) {
  EXPECT_EQ(LevelRules::GetKey(CarData{3, {0, 0}, 2, 0}), "3_2");
  EXPECT_EQ(LevelRules::GetKey(static_cast<const CarData*>(nullptr)), "");
  EXPECT_EQ(LevelRules::TemplatePath(2, 1), "car/car_2_1");
  // The exit is in the last column, on row (side - 1) / 2 rounded down: 1 for side 4, 2 for sides
  // 5 and 6.
  EXPECT_EQ(LevelRules::ExitCell(4), (Cell{3, 1}));
  EXPECT_EQ(LevelRules::ExitCell(6), (Cell{5, 2}));
  EXPECT_TRUE(LevelRules::IsEndPos(5, {4, 2}));
  EXPECT_FALSE(LevelRules::IsEndPos(4, {3, 2}));

  ModelList models;
  models.cps.resize(3);
  // Sides 4, 5 and 6 tell the records apart below.
  for (int i = 0; i < 3; ++i) models.cps[static_cast<std::size_t>(i)].wh = 4 + i;
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(LevelRules::GetCp(models, i), nullptr);
    EXPECT_EQ(LevelRules::GetCp(models, i)->wh, 4 + i);
    EXPECT_EQ(LevelRules::GetCpIndex(models, LevelRules::GetCp(models, i)), i);
  }
  EXPECT_EQ(LevelRules::GetCp(models, -1), nullptr);
  EXPECT_EQ(LevelRules::GetCp(models, 3), nullptr);
  const CarDataList copy = models.cps[1];  // an equal record that is not in the catalogue
  // Records are matched by address; comparing contents would give 1 here.
  EXPECT_EQ(LevelRules::GetCpIndex(models, &copy), -1);
  EXPECT_EQ(LevelRules::GetCpIndex(models, nullptr), -1);
}

}  // namespace
