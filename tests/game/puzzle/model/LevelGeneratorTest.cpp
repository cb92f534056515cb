#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>
#include <vector>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCheck.h"
#include "game/puzzle/model/LevelCluster.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelGenerator.h"
#include "game/puzzle/model/SlideGraph.h"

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

// Threads search several climbing steps at once and throw away what a one-thread climb would
// never have made: the levels must be the very same (with two threads the caller searches
// too, with more it only decides).
TEST(LevelGeneratorTest, TheLevelsDoNotDependOnTheNumberOfThreads) {
  auto make = [](int jobs) {
    LevelGenerator generator(20251223);
    generator.SetJobs(jobs);
    ModelList models;
    models.cps = generator.Many(GenerateBand{6, 14, 18}, 3, nullptr);
    for (CarDataList& level : generator.Many(GenerateBand{5, 6, 9}, 3, nullptr)) models.cps.push_back(level);
    return LevelCodec::Write(models);
  };
  const std::string one = make(1);
  for (const int jobs : {2, 3, 4, 8}) EXPECT_EQ(make(jobs), one) << jobs << " threads";
}

// The cluster search gives, for each set of cars it settles on, the board farthest from every
// won board of theirs; the same levels for any number of threads.
TEST(LevelGeneratorTest, ClusterSearchGivesTheHardestBoardOfItsCars) {
  const GenerateBand band{5, 8, 40};
  std::string error;
  const std::vector<CarDataList> levels = LevelGenerator::ManyHardest(9, band, 2, 1, 20, &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(levels.size(), 2u);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const CarDataList& level = levels[i];
    SCOPED_TRACE(BoardText::Format(level, "/"));
    SolveResult solved;
    EXPECT_TRUE(LevelCheck::Verify(level, static_cast<int>(i), LookSet{}, &solved).empty());
    EXPECT_GE(solved.moves, band.minMoves);
    // No board of the same cars is farther from a win.
    const std::optional<LevelBoard> board = LevelBoard::Make(level, nullptr);
    const LevelCluster all = LevelCluster::FromWon(*SlideGraph::Make(*board, nullptr), 1'000'000);
    EXPECT_EQ(all.maxDist, solved.moves);
  }
  ModelList one, three;
  one.cps = levels;
  three.cps = LevelGenerator::ManyHardest(9, band, 2, 3, 20, nullptr);
  EXPECT_EQ(LevelCodec::Write(three), LevelCodec::Write(one));
  // A band beyond what the cars can reach is reported, not filled with easier levels.
  const std::vector<CarDataList> none = LevelGenerator::ManyHardest(9, GenerateBand{4, 30, 40}, 1, 2, 4, &error);
  EXPECT_TRUE(none.empty());
  EXPECT_NE(error.find("found only 0 of 1"), std::string::npos) << error;
}

// The sets one car away, as (size, horizontal, line) of every car, sorted.
std::multiset<std::tuple<int, bool, int>> CarsOf(const CarDataList& level) {
  std::multiset<std::tuple<int, bool, int>> cars;
  const std::optional<LevelBoard> board = LevelBoard::Make(level, nullptr);
  for (int i = 0; board && i < board->carCount(); ++i) {
    const CarRun& run = board->run(i);
    cars.insert({run.size, run.horizontal, run.horizontal ? run.topLeft.y : run.topLeft.x});
  }
  return cars;
}

TEST(LevelGeneratorTest, AroundAddsACarOnALineThatIsFullOnlyOnTheGivenBoard) {
  // Row 0 has no room for a truck while B stands on it, but B can step down: the set with a truck
  // on row 0 is one car away and must be among the neighbours.
  const std::optional<CarDataList> level = BoardText::Parse("..B./AAB./..../....", nullptr);
  ASSERT_TRUE(level);
  const auto source = CarsOf(*level);
  const std::vector<CarDataList> near = LevelGenerator::Around(*level, GenerateBand{4, 1, 200}, 1);
  bool truckOnRow0 = false;
  for (const CarDataList& n : near) {
    SCOPED_TRACE(BoardText::Format(n, "/"));
    EXPECT_TRUE(LevelCheck::Verify(n, 0, LookSet{}).empty());
    const auto cars = CarsOf(n);
    // One more car, or one fewer: the two sets differ by exactly one car.
    std::vector<std::tuple<int, bool, int>> added, removed;
    std::set_difference(cars.begin(), cars.end(), source.begin(), source.end(), std::back_inserter(added));
    std::set_difference(source.begin(), source.end(), cars.begin(), cars.end(), std::back_inserter(removed));
    EXPECT_EQ(added.size() + removed.size(), 1u);
    if (added.size() == 1 && added[0] == std::tuple<int, bool, int>{3, true, 0}) truckOnRow0 = true;
  }
  EXPECT_TRUE(truckOnRow0);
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
      if (letters[i] == letter) return int{level->list[i].id};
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
