/*
 * Takes one sound 4x4 level, damages a fresh copy of it in one way per table row, and expects the
 * checker to report the matching kind of issue with the right text. Two further tests check that
 * issues found in a whole catalogue point at the right level, and that the set of car looks is
 * read correctly from a folder of template files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelCheck.h"

namespace {

// A sound level: one blocker, two moves, its optimal solution stored.
CarDataList Sound() {
  // A becomes car 0 on (0, 1) and (1, 1), B becomes car 1 on (2, 0) and (2, 1); the table below
  // relies on these indices.
  std::optional<CarDataList> level = BoardText::Parse("..B./AAB./..../....", nullptr);
  // Targets are anchors. B goes down to anchor (2, 3), covering (2, 2) and (2, 3), which clears
  // row 1; A then slides right until its right end is on the exit cell (3, 1).
  level->steps = {{1, 2, 3}, {0, 3, 1}};
  return *level;
}

using Kind = LevelIssue::Kind;

TEST(LevelCheckTest, ASoundLevelHasNoIssue) {
  SolveResult solved;
  EXPECT_TRUE(LevelCheck::Verify(Sound(), 0, LookSet{}, &solved).empty());
  EXPECT_EQ(solved.moves, 2);
  EXPECT_EQ(LevelCheck::LoadProblem(Sound()), "");
}

TEST(LevelCheckTest, NamesEachKindOfProblem) {
  struct Case {
    const char* name;
    std::function<void(CarDataList&)> spoil;
    Kind kind;
    const char* text;
  };
  // Several rows keep the rest of the level legal. The second main car takes the free cells (0, 3)
  // and (1, 3), and the Left-facing one still covers (0, 1) and (1, 1). In the unsolvable row a
  // truck in column 3 can stand only on rows 0 to 2 or 1 to 3, so it covers (3, 1) either way.
  const Case cases[] = {
      {"side 3", [](CarDataList& l) { l.wh = 3; }, Kind::Side, "board side 3 is not one the game shows"},
      {"side 9", [](CarDataList& l) { l.wh = 9; }, Kind::Side, "board side 9"},
      {"size 4", [](CarDataList& l) { l.list[1].size = 4; }, Kind::CarSize, "car 1 (size 4, id 2) has size 4"},
      {"direction 5", [](CarDataList& l) { l.list[1].dir = 5; }, Kind::CarDirection, "has direction 5"},
      {"between cells", [](CarDataList& l) { l.list[1].pos.x = 2.5f; }, Kind::CarPosition, "anchored between cells"},
      {"off the board", [](CarDataList& l) { l.list[1].pos = {2, 4}; }, Kind::CarOutside, "covers (2, 4), outside"},
      {"overlap", [](CarDataList& l) { l.list.push_back(CarData{2, {2, 2}, 3, 3}); }, Kind::CarOverlap,
       "car 2 (size 2, id 3) overlaps car 1 at (2, 1)"},
      {"look without template", [](CarDataList& l) { l.list[1].id = 9; }, Kind::Look, "no template car/car_2_9"},
      {"no main car", [](CarDataList& l) { l.list[0].id = 2; }, Kind::MainCarCount, "no main car"},
      {"two main cars", [](CarDataList& l) { l.list.push_back(CarData{2, {1, 3}, 1, 1}); }, Kind::MainCarCount,
       "2 main cars"},
      {"main car facing Left", [](CarDataList& l) { l.list[0] = CarData{2, {0, 1}, 1, 0}; }, Kind::MainCarPlacement,
       "it must face Right"},
      {"main car off the exit row", [](CarDataList& l) { l.list[0].pos.y = 3; }, Kind::MainCarPlacement,
       "must be on the exit row 1"},
      {"main car already out",
       [](CarDataList& l) {
         // B leaves row 1 as well, because a main car anchored at (3, 1) also covers (2, 1) and
         // would overlap it.
         l.list[1].pos = {2, 3};
         l.list[0].pos = {3, 1};
       },
       Kind::MainCarPlacement, "starts on the exit cell (3, 1)"},
      {"no steps", [](CarDataList& l) { l.steps.clear(); }, Kind::NoSolution, "no stored solution"},
      {"step through a car", [](CarDataList& l) { l.steps = {{0, 3, 1}}; }, Kind::IllegalStep,
       "step 0 (car 0 to (3, 1)) passes through another car (car 1)"},
      {"step off the axis", [](CarDataList& l) { l.steps = {{1, 1, 3}, {0, 3, 1}}; }, Kind::IllegalStep,
       "moves the car off its axis"},
      {"step off the board", [](CarDataList& l) { l.steps = {{1, 2, 4}, {0, 3, 1}}; }, Kind::IllegalStep,
       "moves the car off the board"},
      {"step naming no car", [](CarDataList& l) { l.steps = {{7, 2, 3}, {0, 3, 1}}; }, Kind::IllegalStep,
       "names a car the level does not have"},
      {"steps stop short", [](CarDataList& l) { l.steps.pop_back(); }, Kind::NotWinning, "do not end with the main car"},
      {"steps go on after the win", [](CarDataList& l) { l.steps.push_back({1, 2, 2}); }, Kind::NotWinning,
       "reaches the exit at step 1 of 3"},
      {"longer than the optimum",
       [](CarDataList& l) { l.steps = {{1, 2, 3}, {0, 2, 1}, {0, 3, 1}}; }, Kind::NotOptimal,
       "has 3 moves; the fewest possible is 2"},
      {"cannot be solved", [](CarDataList& l) { l.list.push_back(CarData{3, {3, 2}, 1, 3}); }, Kind::Unsolvable,
       "no sequence of moves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarDataList level = Sound();
    c.spoil(level);
    const std::vector<LevelIssue> issues = LevelCheck::Verify(level, 7, LookSet{});
    // One edit may raise several issues, so the wanted kind is searched for rather than expected
    // first.
    const auto it = std::find_if(issues.begin(), issues.end(), [&](const LevelIssue& i) { return i.kind == c.kind; });
    ASSERT_NE(it, issues.end()) << (issues.empty() ? std::string("no issue") : issues.front().text);
    EXPECT_EQ(it->level, 7);
    EXPECT_NE(it->text.find(c.text), std::string::npos) << it->text;
    EXPECT_EQ(LevelCheck::Format(*it).rfind("index 7 (level 8): ", 0), 0u);
  }
}

TEST(LevelCheckTest, CatalogueVerifyKeepsLevelIndices) {
  ModelList models;
  models.cps = {Sound(), Sound(), Sound()};
  // Only the last level is spoiled, so an index counted over issues instead of levels would show
  // up as 0.
  models.cps[2].steps.clear();
  const std::vector<LevelIssue> issues = LevelCheck::Verify(models, LookSet{});
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].level, 2);
  EXPECT_EQ(issues[0].kind, Kind::NoSolution);
}

TEST(LevelCheckTest, LooksComeFromTheTemplatesTheCarManagerWouldLoad) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zemlo-looks-test";
  // Leftovers of an interrupted run would change the counts below.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Size 2: ids 1 to 3, then a gap before 5, which is never loaded. Size 3: id 1 only.
  for (const char* name : {"car_2_1", "car_2_2", "car_2_3", "car_2_5", "car_3_1"}) {
    std::ofstream(dir / (std::string(name) + ".prefab.json")) << "{}";
  }
  std::ofstream(dir / "car_3_2.png") << "";
  const LookSet looks = LookSet::FromTemplateFolder(dir);
  // Each count is the unbroken run of ids from 1, so id 5 is refused although its file exists, and
  // a picture alone adds nothing to size 3.
  EXPECT_EQ(looks.size2, 3);
  EXPECT_EQ(looks.size3, 1);
  EXPECT_TRUE(looks.Has(2, 3));
  EXPECT_FALSE(looks.Has(2, 5));
  EXPECT_FALSE(looks.Has(3, 2));
  EXPECT_FALSE(looks.Has(4, 1));
  std::filesystem::remove_all(dir);
}

}  // namespace
