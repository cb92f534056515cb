// Runs the built zemlo-levels enumerate on small boards.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelEnumerator.h"
#include "game/puzzle/model/LevelSolver.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTool = test::LevelsToolBinary();

struct Split {
  int code = -1;
  std::vector<std::string> out;  // standard output, line by line
  std::string err;               // standard error
};

// A final newline adds no empty entry, so the size is the number of lines the tool printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The tool run twice, once for each stream (it is deterministic).
Split Enumerate(const std::vector<std::string>& args) {
  std::vector<std::string> argv{kTool.string(), "enumerate"};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string command = test::CommandLine(argv);
  const test::RunResult out = test::RunShell(command + " 2>/dev/null");
  // The order of the redirections matters: standard error is first pointed at the pipe, then
  // standard output is dropped. The other way round, both would go to /dev/null.
  const test::RunResult err = test::RunShell(command + " 2>&1 >/dev/null");
  EXPECT_EQ(out.exitCode, err.exitCode);
  return {out.exitCode, Lines(out.output), err.output};
}

// Compares the tool's text with the same search run in this process, entry by entry, so the order
// counts as well as the content. The solver then confirms each move count from the printed board
// alone.
TEST(LevelsEnumerateTest, ListsTheHardSetsOfASmallBoardHardestFirst) {
  ASSERT_TRUE(fs::exists(kTool)) << kTool << " is not built";
  // Two jobs are asked of the tool while the search below is given no job count, so the result and
  // its order must not depend on the threads.
  const Split run = Enumerate({"--side", "5", "--empty", "0-8", "--min-moves", "16", "--jobs", "2"});
  ASSERT_EQ(run.code, 0) << run.err;

  const EnumerateResult expected = LevelEnumerator::Run({.side = 5, .minEmpty = 0, .maxEmpty = 8, .minMoves = 16});
  // Without this, two empty lists would agree and the loop would check nothing.
  ASSERT_FALSE(expected.found.empty());
  ASSERT_EQ(run.out.size(), expected.found.size()) << run.err;

  for (std::size_t i = 0; i < run.out.size(); ++i) {
    // "N moves: BOARD", the board as five rows of five cells.
    const std::string& text = run.out[i];
    const std::size_t words = text.find(" moves: ");
    ASSERT_NE(words, std::string::npos) << text;
    const std::string count = text.substr(0, words);
    // The separator " moves: " is 8 characters long, so the board starts right behind it.
    const std::string board = text.substr(words + 8);
    ASSERT_FALSE(count.empty()) << text;
    // Checked before std::stoi, which throws on text without a number and silently ignores
    // anything after the digits.
    ASSERT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << text;
    // Five rows of 5 cells and 4 slashes between them make 29 characters. The slashes stand at
    // positions 5, 11, 17 and 23, which is where k % 6 is 5.
    ASSERT_EQ(board.size(), 29u) << text;
    for (std::size_t k = 0; k < board.size(); ++k) {
      const char ch = board[k];
      ASSERT_TRUE(k % 6 == 5 ? ch == '/' : (ch == '.' || (ch >= 'A' && ch <= 'Z'))) << text;
    }
    const int moves = std::stoi(count);
    EXPECT_EQ(moves, expected.found[i].moves);
    EXPECT_EQ(board, expected.found[i].board);
    const std::optional<CarDataList> level = BoardText::Parse(board, nullptr);
    ASSERT_TRUE(level) << text;
    EXPECT_EQ(LevelSolver::Solve(*level).moves, moves) << text;
  }
  // The counts go to standard error, beside the output rather than in it.
  EXPECT_NE(run.err.find(std::to_string(expected.tried) + " sets tried, " + std::to_string(expected.placed) +
                         " placed, 0 given up"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("hardest boards by moves: 0:"), std::string::npos) << run.err;

  // The same search printed as recipe lines: the word `hardest`, the board, and the move count
  // behind a #, the form in which the catalogue command reads its entries.
  const Split recipe =
      Enumerate({"--side", "5", "--empty", "0-8", "--min-moves", "16", "--jobs", "2", "--recipe-lines"});
  ASSERT_EQ(recipe.code, 0) << recipe.err;
  ASSERT_EQ(recipe.out.size(), expected.found.size());
  for (std::size_t i = 0; i < recipe.out.size(); ++i) {
    EXPECT_EQ(recipe.out[i],
              "hardest " + expected.found[i].board + "  # " + std::to_string(expected.found[i].moves) + " moves");
  }
}

TEST(LevelsEnumerateTest, SetsGivenUpAreReportedNotDropped) {
  // A limit of 40 states is small enough that some boards exceed it. On 16 cells, up to 14 empty
  // ones still leave room for a car of two.
  const Split run = Enumerate({"--side", "4", "--empty", "0-14", "--min-moves", "0", "--max-states", "40"});
  ASSERT_EQ(run.code, 0) << run.err;
  const EnumerateResult expected =
      LevelEnumerator::Run({.side = 4, .minEmpty = 0, .maxEmpty = 14, .minMoves = 0, .maxStates = 40});
  // Makes sure the limit really was hit, and that front() below has an element to return.
  ASSERT_GT(expected.givenUp, 0);
  EXPECT_NE(run.err.find(" " + std::to_string(expected.givenUp) + " given up"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("given up: " + expected.givenUpBoards.front()), std::string::npos) << run.err;
  // With a minimum of 0 moves no set is too easy to list, so each placed set is either printed or
  // counted as given up.
  EXPECT_EQ(static_cast<long long>(run.out.size()), expected.placed - expected.givenUp);
}

TEST(LevelsEnumerateTest, BadArgumentsExitWithUsageAndAMessage) {
  // Each row has one thing wrong: a side outside 4 to 6, a range that runs backwards, a range that
  // leaves a single cell for cars, a range that is no pair of numbers, a missing --min-moves, a
  // negative job count, a state limit of zero, or an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {"--side", "7", "--empty", "4-16", "--min-moves", "46"},
      {"--side", "3", "--empty", "0-5", "--min-moves", "1"},
      {"--side", "6", "--empty", "16-4", "--min-moves", "46"},
      {"--side", "6", "--empty", "4-35", "--min-moves", "46"},
      {"--side", "6", "--empty", "-4", "--min-moves", "46"},
      {"--side", "6", "--empty", "four", "--min-moves", "46"},
      {"--side", "6", "--empty", "4-16"},
      {"--side", "6", "--empty", "4-16", "--min-moves", "46", "--jobs", "-1"},
      {"--side", "6", "--empty", "4-16", "--min-moves", "46", "--max-states", "0"},
      {"--side", "6", "--empty", "4-16", "--min-moves", "46", "--fast"},
  };
  for (const auto& args : cases) {
    const Split run = Enumerate(args);
    SCOPED_TRACE(test::CommandLine(args));
    EXPECT_EQ(run.code, 2);
    // Usage and message belong on standard error, so a script reading the boards from standard
    // output gets nothing rather than text it might take for a board.
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("zemlo-levels: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
  }
}

}  // namespace
