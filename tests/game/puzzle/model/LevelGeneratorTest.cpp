#include <gtest/gtest.h>

#include <set>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelCheck.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelGenerator.h"

namespace {

TEST(LevelGeneratorTest, MakesSoundLevelsInTheBandWithOptimalSteps) {
  LevelGenerator generator(42);
  std::string error;
  const GenerateBand band{5, 4, 6};
  const std::vector<CarDataList> levels = generator.Many(band, 4, &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(levels.size(), 4u);
  std::set<std::string> boards;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const CarDataList& level = levels[i];
    SCOPED_TRACE(BoardText::Format(level, "/"));
    EXPECT_EQ(level.wh, 5);
    SolveResult solved;
    // Verify also proves the stored steps legal, winning and no longer than the optimum.
    EXPECT_TRUE(LevelCheck::Verify(level, static_cast<int>(i), LookSet{}, &solved).empty());
    EXPECT_EQ(static_cast<int>(level.steps.size()), solved.moves);
    EXPECT_GE(solved.moves, band.minMoves);
    EXPECT_LE(solved.moves, band.maxMoves);
    if (i > 0) {
      EXPECT_LE(levels[i - 1].steps.size(), level.steps.size());
    }
    boards.insert(BoardText::Format(level, "/"));
  }
  EXPECT_EQ(boards.size(), levels.size());
}

TEST(LevelGeneratorTest, TheSameSeedGivesTheSameLevels) {
  auto make = [](std::uint64_t seed) {
    LevelGenerator generator(seed);
    ModelList models;
    models.cps = generator.Many(GenerateBand{4, 2, 4}, 3, nullptr);
    return LevelCodec::Write(models);
  };
  EXPECT_EQ(make(7), make(7));
  EXPECT_NE(make(7), make(8));
}

TEST(LevelGeneratorTest, DressKeepsCarsInPlaceAndGivesTouchingCarsDifferentLooks) {
  std::optional<CarDataList> level = BoardText::Parse("BBC.D./EEC.D./AAC.../FGHH../FGII../......", nullptr);
  ASSERT_TRUE(level);
  const std::string before = BoardText::Format(*level, "/");
  LevelGenerator generator(3);
  generator.Dress(*level);
  // Letters follow list order, and the main car stays first: same cells, same board text.
  EXPECT_EQ(BoardText::Format(*level, "/"), before);
  EXPECT_TRUE(LevelRules::IsMainCar(level->list[0]));
  EXPECT_EQ(level->list[0].dir, static_cast<int>(CarDir::Right));
  // Cars B and E lie side by side, as do F and G, H and I.
  auto idOf = [&](char letter) {
    const std::vector<char> letters = BoardText::Letters(*level);
    for (std::size_t i = 0; i < letters.size(); ++i) {
      if (letters[i] == letter) return level->list[i].id;
    }
    return -1;
  };
  EXPECT_NE(idOf('B'), idOf('E'));
  EXPECT_NE(idOf('F'), idOf('G'));
  EXPECT_NE(idOf('H'), idOf('I'));
  EXPECT_FALSE(level->steps.empty());
}

TEST(LevelGeneratorTest, RefusesBandsItCannotMake) {
  std::string error;
  EXPECT_FALSE(LevelGenerator::ValidBand(GenerateBand{7, 1, 4}, &error));
  EXPECT_FALSE(LevelGenerator::ValidBand(GenerateBand{6, 5, 4}, &error));
  EXPECT_FALSE(LevelGenerator::ValidBand(GenerateBand{6, 0, 4}, &error));
  EXPECT_TRUE(LevelGenerator::ValidBand(GenerateBand{4, 1, 1}, &error));
}

}  // namespace
