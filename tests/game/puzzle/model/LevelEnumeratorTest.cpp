#include "game/puzzle/model/LevelEnumerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCluster.h"
#include "game/puzzle/model/LevelRules.h"
#include "game/puzzle/model/LevelSolver.h"
#include "game/puzzle/model/SlideGraph.h"

namespace {

// A set of cars written out: per row the lengths of its horizontal cars, per column those of its
// vertical cars, each sorted; the main car left out (every set has it on the exit row).
std::string SetKey(int side, const std::vector<std::vector<int>>& rows, const std::vector<std::vector<int>>& columns) {
  std::string key;
  for (int line = 0; line < 2 * side; ++line) {
    std::vector<int> lengths =
        line < side ? rows[static_cast<std::size_t>(line)] : columns[static_cast<std::size_t>(line - side)];
    std::sort(lengths.begin(), lengths.end());
    key += line < side ? 'r' : 'c';
    for (int length : lengths) key += static_cast<char>('0' + length);
  }
  return key;
}

std::string SetKeyOf(const CarDataList& level) {
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(level.wh));
  std::vector<std::vector<int>> columns(static_cast<std::size_t>(level.wh));
  int mains = 0;
  for (const CarData& car : level.list) {
    if (LevelRules::IsMainCar(car)) {
      ++mains;
      EXPECT_EQ(static_cast<int>(car.pos.y), LevelRules::ExitCell(level.wh).y) << "main car off the exit row";
      continue;
    }
    const glm::vec2 cell = LevelRules::GetCarAllPos(car).front();
    if (LevelRules::IsHorizontal(car.dir)) {
      rows[static_cast<std::size_t>(cell.y)].push_back(car.size);
    } else {
      columns[static_cast<std::size_t>(cell.x)].push_back(car.size);
    }
  }
  EXPECT_EQ(mains, 1);
  return SetKey(level.wh, rows, columns);
}

// What a search cell by cell finds: every board of the side with the main car somewhere on the
// exit row and a number of empty cells in range, grouped by set of cars; for each set that can
// be won, its farthest distance from a win and how many boards it has that can be won.
struct BruteForce {
  std::map<std::string, int> farthest;
  std::map<std::string, std::size_t> boards;
  std::vector<long long> histogram;
};

class CellByCell {
 public:
  CellByCell(int side, int minEmpty, int maxEmpty)
      : side_(side),
        exitRow_(LevelRules::ExitCell(side).y),
        minCars_(side * side - maxEmpty),
        maxCars_(side * side - minEmpty),
        grid_(static_cast<std::size_t>(side * side), '.') {}

  BruteForce Run() {
    Fill(0, 0, false);
    BruteForce out;
    for (const auto& [key, text] : firstBoard_) {
      std::string why;
      const std::optional<CarDataList> level = BoardText::Parse(text, &why);
      EXPECT_TRUE(level) << text << ": " << why;
      const std::optional<LevelBoard> board = LevelBoard::Make(*level, &why);
      const std::optional<SlideGraph> graph = SlideGraph::Make(*board, &why);
      const LevelCluster cluster = LevelCluster::FromWon(*graph, 100'000'000);
      EXPECT_FALSE(cluster.truncated);
      if (cluster.maxDist < 0) continue;  // no won board holds these cars
      out.farthest[key] = cluster.maxDist;
      out.boards[key] = cluster.states.size();
      if (out.histogram.size() <= static_cast<std::size_t>(cluster.maxDist)) {
        out.histogram.resize(static_cast<std::size_t>(cluster.maxDist) + 1, 0);
      }
      ++out.histogram[static_cast<std::size_t>(cluster.maxDist)];
    }
    return out;
  }

 private:
  bool Free(int x, int y) const {
    return x < side_ && y < side_ && grid_[static_cast<std::size_t>(y * side_ + x)] == '.';
  }
  void Put(int x, int y, int length, bool horizontal, char letter) {
    for (int k = 0; k < length; ++k) {
      grid_[static_cast<std::size_t>(horizontal ? y * side_ + x + k : (y + k) * side_ + x)] = letter;
    }
  }

  // Every way to fill the cells from `cell` on: each free cell stays empty, or a car starts on it
  // (across or down, 2 or 3 long), or on the exit row the main car starts there.
  void Fill(int cell, int carCells, bool main) {
    if (carCells > maxCars_) return;
    if (cell == side_ * side_) {
      if (main && carCells >= minCars_) Record();
      return;
    }
    const int x = cell % side_;
    const int y = cell / side_;
    if (!Free(x, y)) {
      Fill(cell + 1, carCells, main);
      return;
    }
    Fill(cell + 1, carCells, main);
    if (y == exitRow_ && !main && Free(x + 1, y)) {
      Put(x, y, 2, true, 'A');
      Fill(cell + 1, carCells + 2, true);
      Put(x, y, 2, true, '.');
    }
    for (int length = 2; length <= 3; ++length) {
      for (bool horizontal : {true, false}) {
        bool room = true;
        for (int k = 1; k < length; ++k) room = room && (horizontal ? Free(x + k, y) : Free(x, y + k));
        if (!room) continue;
        const char letter = NextLetter();
        Put(x, y, length, horizontal, letter);
        cars_.push_back({horizontal ? y : x, length, horizontal});
        Fill(cell + 1, carCells + length, main);
        cars_.pop_back();
        Put(x, y, length, horizontal, '.');
      }
    }
  }

  struct Car {
    int line = 0;
    int length = 2;
    bool horizontal = true;
  };

  char NextLetter() const {
    char letter = 'B';
    for (std::size_t i = 0; i < cars_.size(); ++i) {
      ++letter;
      if (letter == 'O' || letter == 'X') ++letter;
    }
    return letter;
  }

  void Record() {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(side_));
    std::vector<std::vector<int>> columns(static_cast<std::size_t>(side_));
    for (const Car& car : cars_) {
      (car.horizontal ? rows : columns)[static_cast<std::size_t>(car.line)].push_back(car.length);
    }
    const std::string key = SetKey(side_, rows, columns);
    if (firstBoard_.count(key)) return;
    std::string text;
    for (int row = 0; row < side_; ++row) {
      if (row) text += '/';
      text.append(grid_, static_cast<std::size_t>(row * side_), static_cast<std::size_t>(side_));
    }
    firstBoard_[key] = text;
  }

  int side_;
  int exitRow_;
  int minCars_;
  int maxCars_;
  std::string grid_;
  std::vector<Car> cars_;
  std::map<std::string, std::string> firstBoard_;
};

struct CrossCheckCase {
  int side;
  int minEmpty;
  int maxEmpty;
};

class LevelEnumeratorCrossCheck : public ::testing::TestWithParam<CrossCheckCase> {};

// Side 4 whole; side 5 with few cars, where a row or column can hold a 2 and a 3; side 6 with
// fewer, where a line can hold 3 + 3 or 2 + 2 + 2.
INSTANTIATE_TEST_SUITE_P(Boards, LevelEnumeratorCrossCheck,
                         ::testing::Values(CrossCheckCase{4, 0, 14}, CrossCheckCase{5, 12, 23},
                                           CrossCheckCase{6, 26, 34}),
                         [](const auto& info) {
                           return "Side" + std::to_string(info.param.side) + "Empty" +
                                  std::to_string(info.param.minEmpty) + "To" + std::to_string(info.param.maxEmpty);
                         });

TEST_P(LevelEnumeratorCrossCheck, FindsExactlyTheSetsAndDistancesOfASearchCellByCell) {
  const CrossCheckCase c = GetParam();
  const BruteForce expected = CellByCell(c.side, c.minEmpty, c.maxEmpty).Run();
  ASSERT_FALSE(expected.farthest.empty());

  EnumerateRequest request;
  request.side = c.side;
  request.minEmpty = c.minEmpty;
  request.maxEmpty = c.maxEmpty;
  request.minMoves = 0;
  request.jobs = 2;
  const EnumerateResult all = LevelEnumerator::Run(request);
  ASSERT_TRUE(all.error.empty()) << all.error;
  EXPECT_EQ(all.givenUp, 0);
  EXPECT_EQ(all.placed, static_cast<long long>(expected.farthest.size()));
  EXPECT_GE(all.tried, all.placed);
  EXPECT_EQ(all.histogram, expected.histogram);

  std::map<std::string, int> got;
  for (const EnumeratedSet& set : all.found) {
    EXPECT_EQ(set.board, BoardText::Format(set.level, "/"));
    const std::string key = SetKeyOf(set.level);
    EXPECT_TRUE(got.emplace(key, set.moves).second) << "set listed twice: " << set.board;
  }
  EXPECT_EQ(got, expected.farthest);

  // The listed board is itself that far from a win, and the list runs hardest first.
  int solvedChecks = 0;
  for (std::size_t i = 0; i < all.found.size(); ++i) {
    const EnumeratedSet& set = all.found[i];
    if (i > 0) {
      const EnumeratedSet& before = all.found[i - 1];
      EXPECT_TRUE(before.moves > set.moves || (before.moves == set.moves && before.board < set.board))
          << before.board << " before " << set.board;
    }
    if (set.moves >= 5 && solvedChecks++ < 50) {
      EXPECT_EQ(LevelSolver::Solve(set.level).moves, set.moves) << set.board;
    }
  }

  // A higher bar lists just the sets at or above it.
  const int bar = all.found.front().moves - 2;
  request.minMoves = bar;
  const EnumerateResult hard = LevelEnumerator::Run(request);
  std::vector<EnumeratedSet> expectedHard;
  for (const EnumeratedSet& set : all.found) {
    if (set.moves >= bar) expectedHard.push_back(set);
  }
  EXPECT_EQ(hard.found, expectedHard);
  EXPECT_EQ(hard.histogram, all.histogram);
}

// Too dense for the search cell by cell: row 0's 3 and 2 leave a gap in column 3 only in that
// order, and column 3's two cars of 3 fill it whole, so no other order of row 0 stands.
TEST(LevelEnumeratorTest, FindsASetThatStandsInOneOrderOfItsLineOnly) {
  const std::string won = "EEEFDD/...F../...FAA/...G../...G../...G..";
  const std::optional<CarDataList> level = BoardText::Parse(won, nullptr);
  ASSERT_TRUE(level);
  const LevelCluster cluster =
      LevelCluster::FromWon(*SlideGraph::Make(*LevelBoard::Make(*level, nullptr), nullptr), 1'000'000);
  ASSERT_GE(cluster.maxDist, 0);

  EnumerateRequest request;
  request.side = 6;
  request.minEmpty = 23;  // the fixture's
  request.maxEmpty = 23;
  request.minMoves = cluster.maxDist;
  request.jobs = 2;
  const EnumerateResult result = LevelEnumerator::Run(request);
  ASSERT_TRUE(result.error.empty()) << result.error;
  const std::string key = SetKeyOf(*level);
  int listed = 0;
  for (const EnumeratedSet& set : result.found) {
    if (SetKeyOf(set.level) != key) continue;
    ++listed;
    EXPECT_EQ(set.moves, cluster.maxDist) << set.board;
  }
  EXPECT_EQ(listed, 1);
}

TEST(LevelEnumeratorTest, SetsPastTheStateLimitAreCountedAsGivenUpAndNotListed) {
  const BruteForce expected = CellByCell(4, 0, 14).Run();
  constexpr std::size_t kLimit = 40;
  long long big = 0;
  std::vector<long long> histogram;
  for (const auto& [key, boards] : expected.boards) {
    if (boards > kLimit) {
      ++big;
      continue;
    }
    const std::size_t d = static_cast<std::size_t>(expected.farthest.at(key));
    if (histogram.size() <= d) histogram.resize(d + 1, 0);
    ++histogram[d];
  }
  ASSERT_GT(big, 0);

  EnumerateRequest request;
  request.side = 4;
  request.minEmpty = 0;
  request.maxEmpty = 14;
  request.minMoves = 0;
  request.maxStates = kLimit;
  const EnumerateResult result = LevelEnumerator::Run(request);
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.placed, static_cast<long long>(expected.boards.size()));
  EXPECT_EQ(result.givenUp, big);
  EXPECT_EQ(result.histogram, histogram);
  EXPECT_EQ(static_cast<long long>(result.found.size()), result.placed - big);
  ASSERT_EQ(static_cast<long long>(result.givenUpBoards.size()), big);
  for (const std::string& text : result.givenUpBoards) {
    const std::optional<CarDataList> level = BoardText::Parse(text, nullptr);
    ASSERT_TRUE(level) << text;
    EXPECT_TRUE(LevelBoard::Make(*level, nullptr)->IsWon()) << text;
    EXPECT_GT(expected.boards.at(SetKeyOf(*level)), kLimit) << text;
  }
}

TEST(LevelEnumeratorTest, TheResultIsTheSameForAnyNumberOfJobs) {
  EnumerateRequest request;
  request.side = 5;
  request.minEmpty = 8;
  request.maxEmpty = 14;
  request.minMoves = 15;
  request.maxStates = 2'000;  // some sets are given up, and their list must not depend on jobs either
  request.jobs = 1;
  const EnumerateResult one = LevelEnumerator::Run(request);
  request.jobs = 3;
  const EnumerateResult three = LevelEnumerator::Run(request);
  ASSERT_TRUE(one.error.empty()) << one.error;
  EXPECT_FALSE(one.found.empty());
  EXPECT_GT(one.givenUp, 0);
  EXPECT_EQ(one, three);
}

TEST(LevelEnumeratorTest, RefusesSidesAndRangesItCannotSearch) {
  struct Case {
    int side;
    int minEmpty;
    int maxEmpty;
  };
  for (const Case c : {Case{3, 0, 5}, Case{7, 0, 5}, Case{6, 10, 9}, Case{6, -1, 4}, Case{6, 4, 35}, Case{4, 0, 15}}) {
    SCOPED_TRACE("side " + std::to_string(c.side) + ", " + std::to_string(c.minEmpty) + "-" +
                 std::to_string(c.maxEmpty));
    EnumerateRequest request;
    request.side = c.side;
    request.minEmpty = c.minEmpty;
    request.maxEmpty = c.maxEmpty;
    std::string error;
    EXPECT_FALSE(LevelEnumerator::Valid(request, &error));
    EXPECT_FALSE(error.empty());
    const EnumerateResult result = LevelEnumerator::Run(request);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.tried, 0);
  }
  EnumerateRequest whole;
  whole.side = 4;
  whole.minEmpty = 0;
  whole.maxEmpty = 14;
  EXPECT_TRUE(LevelEnumerator::Valid(whole, nullptr));
}

}  // namespace
