// Runs the built zemlo-levels on the shipped catalogue and on small fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCluster.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/SlideGraph.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTool = test::LevelsToolBinary();
const fs::path kResources = fs::path(ZEMLO_SOURCE_DIR) / "resources";
// Must stay below kResources: constants of one file are initialised in the order they are written.
const fs::path kCatalogue = kResources / "Models" / "models.txt";

struct ToolRun {
  int code = -1;
  std::string out;  // standard output and standard error together
};

// Prepends the tool's path and runs it. Both streams come back in one string, so a test can look
// for a message without caring which stream carried it.
ToolRun Tool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{kTool.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const test::RunResult r = test::Run(argv);
  return {r.exitCode, r.output};
}

// Reads the bytes as they are, for comparing rebuilt files. A file that cannot be opened gives an
// empty string, which the recipe tests below rely on telling from a catalogue.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets an empty directory of its own, so recipes and catalogues made by one cannot reach
// another.
class LevelsToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Failing here skips the test body, so a tool that was not built gives one clear message.
    ASSERT_TRUE(fs::exists(kTool)) << kTool << " is not built";
    dir_ = fs::temp_directory_path() /
           ("zemlo-levels-tool-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run of the same test may have left; an old catalogue could
    // otherwise pass for a new one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Verifies the catalogue, then has the tool solve each level afresh and compares its move counts
// with the stored solutions. The same walk over the levels checks the order of difficulty.
TEST_F(LevelsToolTest, TheShippedCatalogueVerifiesAndItsStoredSolutionsAreOptimal) {
  const ToolRun verify = Tool({"verify", kCatalogue.string()});
  EXPECT_EQ(verify.code, 0) << verify.out;
  EXPECT_NE(verify.out.find("all well"), std::string::npos) << verify.out;

  const ToolRun solve = Tool({"solve", kCatalogue.string(), "--json"});
  // The output is parsed whole as JSON next, so a failed run must stop the test here and show its
  // message.
  ASSERT_EQ(solve.code, 0) << solve.out;
  const nlohmann::json answer = nlohmann::json::parse(solve.out);
  // Read as plain JSON and not through LevelCodec, so the checks below are about the file's own
  // fields.
  const nlohmann::json catalogue = nlohmann::json::parse(Slurp(kCatalogue));
  const auto& levels = answer["levels"];
  const auto& cps = catalogue["cps"];
  // The loop reads both lists at the same index, so their lengths must agree first.
  ASSERT_EQ(levels.size(), cps.size());
  ASSERT_GE(cps.size(), 1000u);
  // The learning curve: sides grow 4, 5, 6; a gentle start; no level much easier than the
  // hardest before it (a player who got through that one should not meet a trivial one later);
  // a long hard end.
  constexpr int kDip = 6;
  int previousSide = 4;
  int hardestSoFar = 0;
  int atLeast48 = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    SCOPED_TRACE("index " + std::to_string(i));
    EXPECT_EQ(levels[i]["index"], i);
    EXPECT_EQ(levels[i]["wh"], cps[i]["wh"]);
    // The solver's count equal to the stored number of steps is what shows the stored solution to
    // be a shortest one.
    EXPECT_EQ(levels[i]["moves"], cps[i]["steps"].size());
    const int side = cps[i]["wh"];
    const int moves = levels[i]["moves"];
    // Starting from 4, this also refuses a first board smaller than that.
    EXPECT_GE(side, previousSide);
    // With a hardest level of 30 so far, 24 moves still pass and 23 fail. At the first level the
    // bound is -6, so it asks nothing.
    EXPECT_GE(moves, hardestSoFar - kDip);
    if (i < 10) {
      EXPECT_LE(side, 5);
      EXPECT_GE(moves, 1);
      EXPECT_LE(moves, 6);
    }
    // Picks the last hundred levels: with 1000 of them the first is index 900. Adding to i avoids
    // an unsigned subtraction, which would wrap if the list were shorter than 100.
    if (i + 100 >= cps.size()) {
      EXPECT_GE(moves, 40);
      EXPECT_EQ(side, 6);
    }
    if (moves >= 48) ++atLeast48;
    // Updated after the checks, so that each level is measured against those before it and not
    // against itself.
    previousSide = side;
    hardestSoFar = std::max(hardestSoFar, moves);
  }
  // Searched whole, the boards of side 6 hold nine clusters whose farthest board is 48 moves or
  // more; the catalogue starts a level of 48 or more in every one (see the next test).
  EXPECT_GE(atLeast48, 9);
  EXPECT_GE(hardestSoFar, 50);
  EXPECT_EQ(levels[0]["moves"], 1);
  EXPECT_EQ(cps[0]["list"].size(), 2u);  // the tutorial: the main car and one car out of the way
  EXPECT_EQ(cps.back()["wh"], 6);

  // One name row per level.
  const nlohmann::json names = nlohmann::json::parse(Slurp(kResources / "table" / "LvlNames.json"));
  // The names table is a separate file, and a level added to one file alone would show here as a
  // difference in length.
  ASSERT_EQ(names["list"].size(), cps.size());
  EXPECT_EQ(names["list"][0]["cn"], "第1关");
  EXPECT_EQ(names["list"][0]["hant"], "第1關");
  EXPECT_EQ(names["list"].back()["en"], "Level " + std::to_string(cps.size()));
}

// Two hard levels in one cluster would be one puzzle met twice: whatever board a player starts
// from, every board of the cluster is one the other level can reach.
TEST_F(LevelsToolTest, EveryLevelOf48MovesOrMoreStartsInAClusterOfItsOwn) {
  const CatalogueRead read = LevelCodec::ReadFile(kCatalogue);
  ASSERT_TRUE(read.error.empty()) << read.error;
  // A board as text with its cars lettered in reading order, so that two boards that differ only
  // in which of two like cars stands where read the same.
  auto shape = [](const CarDataList& level) {
    std::string text = BoardText::Format(level, "/");
    std::map<char, char> letter;
    // Letters are handed out from B in order of first appearance, while A, the dots and the
    // slashes stay. "..C/AAC/BB." becomes "..B/AAB/CC.": C is met first and takes B, then the old
    // B takes C. emplace leaves a known letter's entry as it was, so all cells of one car get the
    // same new letter.
    for (char& c : text) {
      if (c == '.' || c == '/' || c == 'A') continue;
      c = letter.emplace(c, static_cast<char>('B' + letter.size())).first->second;
    }
    return text;
  };
  std::map<std::string, std::size_t> hard;  // board shape -> level index
  for (std::size_t i = 0; i < read.models.cps.size(); ++i) {
    if (read.models.cps[i].steps.size() >= 48) hard.emplace(shape(read.models.cps[i]), i);
  }
  // Guards the loop below, which would prove nothing if hardly any hard level had been found.
  ASSERT_GE(hard.size(), 9u);
  for (const auto& [text, index] : hard) {
    SCOPED_TRACE("level index " + std::to_string(index));
    std::string why;
    // The level passes through three stages, each needing the one before: a checked board, the
    // graph of its slides, and the cluster of boards explored from it. why carries the reason when
    // one of the first two fails.
    const std::optional<LevelBoard> board = LevelBoard::Make(read.models.cps[index], &why);
    ASSERT_TRUE(board) << why;
    const std::optional<SlideGraph> graph = SlideGraph::Make(*board, &why);
    ASSERT_TRUE(graph) << why;
    const LevelCluster cluster = LevelCluster::Explore(*graph, 1'000'000);
    // A search stopped by its limit of a million boards could have missed the other level's board,
    // so a cut cluster proves nothing.
    ASSERT_FALSE(cluster.truncated);
    // The level's own board belongs to the cluster, so the farthest distance cannot be less than
    // its stored number of moves.
    EXPECT_GE(cluster.maxDist, static_cast<int>(read.models.cps[index].steps.size()));
    // Turns each board of the cluster back into its shape and looks it up among the hard levels.
    // The level's own board is found too, which is why the index is compared.
    for (const SlideGraph::State s : cluster.states) {
      const auto other = hard.find(shape(graph->LevelAt(s)));
      if (other != hard.end() && other->second != index) {
        ADD_FAILURE() << "level index " << other->second << " is a board of the same cluster";
      }
    }
  }
}

TEST_F(LevelsToolTest, SolveABoardTextAndRefuseABadOne) {
  // Four moves are needed. B is three long and leaves the third row only by going to the bottom; C
  // stands in its way and can clear that column only to the right, where D blocks it. So D moves,
  // then C, then B, and last A drives to the edge.
  const ToolRun solve = Tool({"solve", "--board", "..B.../..B.../AAB.../..CCCD/.....D/......", "--json"});
  ASSERT_EQ(solve.code, 0) << solve.out;
  const nlohmann::json answer = nlohmann::json::parse(solve.out);
  EXPECT_EQ(answer["levels"][0]["moves"], 4);
  EXPECT_EQ(answer["levels"][0]["wh"], 6);
  EXPECT_EQ(answer["levels"][0]["solution"].size(), 4u);
  // The last step is the main car's, index 0 in the list. Its target (5, 2) is the last column of
  // the third row, counted from 0.
  EXPECT_EQ(answer["levels"][0]["solution"][3], (nlohmann::json{{"index", 0}, {"targetX", 5}, {"targetY", 2}}));

  // B lies along the main car's own row and can never leave it, so no win exists. The answer then
  // is -1 moves, still given as valid JSON.
  const ToolRun stuck = Tool({"solve", "--board", "..../AABB/..../....", "--json"});
  EXPECT_EQ(nlohmann::json::parse(stuck.out)["levels"][0]["moves"], -1);

  // Cells are named x first and from 0, so the third sign of the top row is (2, 0).
  const ToolRun wall = Tool({"solve", "--board", "..x./AA../..../...."});
  EXPECT_EQ(wall.code, 2);
  EXPECT_NE(wall.out.find("wall 'x' at (2, 0): the game has no walls"), std::string::npos) << wall.out;
}

TEST_F(LevelsToolTest, VerifyNamesEveryProblemWithItsLevelIndex) {
  const fs::path file = dir_ / "bad.txt";
  // Four levels, of which the first is sound. The second has side 0 and no cars, the third takes
  // two steps where one slide reaches the exit, and the fourth gives its side as a word. The
  // faults are of different kinds, so a verify that stopped at the first of them would miss the
  // later messages.
  std::ofstream(file)
      << R"({"cps":[)"
      << R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1}],"steps":[{"index":0,"targetX":3,"targetY":1}],"wh":4},)"
      << R"({"list":[],"wh":0},)"
      << R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1}],"steps":[{"index":0,"targetX":2,"targetY":1},{"index":0,"targetX":3,"targetY":1}],"wh":4},)"
      << R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1}],"wh":"four"})"
      << "]}";
  const ToolRun run = Tool({"verify", file.string()});
  EXPECT_EQ(run.code, 1) << run.out;
  // The sound level must not be named at all.
  EXPECT_EQ(run.out.find("index 0 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("index 1 (level 2): board side 0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("index 2 (level 3): the stored solution has 2 moves; the fewest possible is 1"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("index 3 (level 4) rejected: cps[3].wh is not a number"), std::string::npos) << run.out;

  std::ofstream(dir_ / "junk.txt") << "not a catalogue";
  // Text that is no JSON at all has no levels to name, yet must still end with 1 and a reason.
  const ToolRun junk = Tool({"verify", (dir_ / "junk.txt").string()});
  EXPECT_EQ(junk.code, 1);
  EXPECT_NE(junk.out.find("not valid JSON"), std::string::npos) << junk.out;
}

TEST_F(LevelsToolTest, VerifyAcceptsOnlyTheBoardSidesTheGameDraws) {
  struct Case {
    int side;
    bool shown;
  };
  // Takes in the sides just outside both ends of the range from 4 to 6, so a limit moved by one is
  // noticed.
  for (const Case c : {Case{3, false}, Case{4, true}, Case{5, true}, Case{6, true}, Case{7, false}, Case{8, false}}) {
    // The row that holds the exit: 1 on a board of side 4, 2 on sides 5 and 6. With the lone car
    // there and its one step ending at x = side - 1, the accepted sides have nothing else wrong.
    const int row = c.side <= 4 ? 1 : 2;
    const fs::path file = dir_ / ("side" + std::to_string(c.side) + ".txt");
    std::ofstream(file) << R"({"cps":[{"list":[{"size":2,"pos":{"x":1.0,"y":)" << row
                        << R"(.0},"id":1,"dir":1}],"steps":[{"index":0,"targetX":)" << c.side - 1 << R"(,"targetY":)"
                        << row << R"(}],"wh":)" << c.side << "}]}";
    const ToolRun run = Tool({"verify", file.string()});
    const std::string problem =
        "index 0 (level 1): board side " + std::to_string(c.side) + " is not one the game shows (4 to 6)";
    EXPECT_EQ(run.code, c.shown ? 0 : 1) << "side " << c.side << ": " << run.out;
    // The message must appear for the refused sides and be absent for the shown ones, so a failure
    // for some other reason does not pass.
    EXPECT_EQ(run.out.find(problem) != std::string::npos, !c.shown) << "side " << c.side << ": " << run.out;
  }
}

TEST_F(LevelsToolTest, CatalogueRebuildsTheSameBytesFromARecipe) {
  const fs::path recipe = dir_ / "recipe.txt";
  // One board and bands of three and two levels make the six levels expected below.
  std::ofstream(recipe) << "seed 11\nboard ..../AA../..../BB..\nband 4 2 3 3\nband 5 3 5 2\n";
  std::string first;
  for (int run = 0; run < 2; ++run) {
    const fs::path out = dir_ / ("out" + std::to_string(run));
    const ToolRun r = Tool({"catalogue", "--recipe", recipe.string(), "--resources", out.string()});
    ASSERT_EQ(r.code, 0) << r.out;
    // Both written files are joined, so a difference in the names table counts as much as one in
    // the levels.
    const std::string bytes = Slurp(out / "Models" / "models.txt") + Slurp(out / "table" / "LvlNames.json");
    if (run == 0) {
      first = bytes;
      const ToolRun verify = Tool({"verify", (out / "Models" / "models.txt").string()});
      EXPECT_EQ(verify.code, 0) << verify.out;
      EXPECT_EQ(nlohmann::json::parse(Slurp(out / "Models" / "models.txt"))["cps"].size(), 6u);
    } else {
      EXPECT_EQ(bytes, first);
    }
  }
  // The check rebuilds from the recipe and compares with the first run's files, which should still
  // match.
  const ToolRun check =
      Tool({"catalogue", "--recipe", recipe.string(), "--resources", (dir_ / "out0").string(), "--check"});
  EXPECT_EQ(check.code, 0) << check.out;
}

// A 'hardest' entry ships the board of its cars farthest from every won board, whatever board of
// them the recipe names; the catalogue is the same bytes for any number of threads.
TEST_F(LevelsToolTest, HardestEntriesAndThreadsGiveTheSameCatalogue) {
  const fs::path recipe = dir_ / "recipe.txt";
  std::ofstream(recipe) << "seed 4\nband 5 4 6 2\n"
                        << "hardest .BCCDD/.BEEEF/AAGH.F/I.GHJJ/I.KKLM/..NNLM\n"
                        << "hardest .BCCDD/.BEEEF/AAGH.F/..GHJJ/I.KKLM/I.NNLM  # the same cars standing elsewhere\n"
                        << "band 6 10 14 2\n";
  std::string first;
  for (const char* jobs : {"1", "3"}) {
    const fs::path out = dir_ / (std::string("out") + jobs);
    const ToolRun r = Tool({"catalogue", "--recipe", recipe.string(), "--resources", out.string(), "--jobs", jobs});
    const std::string bytes = Slurp(out / "Models" / "models.txt");
    // While first stays empty, as it does when a refused build leaves no catalogue, the refusal is
    // checked again for the next number of jobs.
    if (first.empty()) {
      first = bytes;
      // The second entry names the same cars: refused, or two levels would be one puzzle.
      EXPECT_EQ(r.code, 1) << r.out;
      EXPECT_NE(r.out.find("recipe line 4: an earlier level has the same cars"), std::string::npos) << r.out;
    }
  }
  // Opening the file again replaces the old recipe. With the second hardest line gone the build
  // must succeed.
  std::ofstream(recipe) << "seed 4\nband 5 4 6 2\nhardest .BCCDD/.BEEEF/AAGH.F/..GHJJ/I.KKLM/I.NNLM\nband 6 10 14 2\n";
  // Emptied so that the first run of the new recipe becomes the one the others are compared with.
  first.clear();
  for (const char* jobs : {"1", "3", "0"}) {
    const fs::path out = dir_ / (std::string("ok") + jobs);
    const ToolRun r = Tool({"catalogue", "--recipe", recipe.string(), "--resources", out.string(), "--jobs", jobs});
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string bytes = Slurp(out / "Models" / "models.txt");
    if (first.empty()) {
      first = bytes;
      EXPECT_EQ(Tool({"verify", (out / "Models" / "models.txt").string()}).code, 0);
      const nlohmann::json cps = nlohmann::json::parse(bytes)["cps"];
      // Two levels from each band and one hardest board make five; the hardest follows the first
      // band and so has index 2.
      ASSERT_EQ(cps.size(), 5u);
      EXPECT_EQ(cps[2]["steps"].size(), 31u);  // the farthest board of these cars, not the one named
    } else {
      EXPECT_EQ(bytes, first);
    }
  }
  // A bad entry ends the rebuild while the searches of the entries after it may still be under
  // way on other threads: it says why, and ends cleanly.
  std::ofstream(recipe) << "hardest ...B/AA.B/...B/....\n"
                        << "hardest .BCCDD/.BEEEF/AAGH.F/..GHJJ/I.KKLM/I.NNLM\nband 6 10 14 2\n";
  for (const char* jobs : {"1", "3"}) {
    const ToolRun stuck = Tool({"catalogue", "--recipe", recipe.string(), "--resources",
                                (dir_ / (std::string("stuck") + jobs)).string(), "--jobs", jobs});
    EXPECT_EQ(stuck.code, 1) << jobs;
    // B is three long on a board of side 4, so it covers rows 0 to 2 or 1 to 3. Both include row
    // 1, where A must pass, and no order of moves can help.
    EXPECT_NE(stuck.out.find("recipe line 1: the cars can never win"), std::string::npos) << stuck.out;
  }
}

TEST_F(LevelsToolTest, GenerateAndEdit) {
  const fs::path out = dir_ / "gen.txt";
  // The band is narrow and the seed fixed, so the request is the same on each run. The result is
  // then handed to verify, which solves the levels for itself.
  const ToolRun gen = Tool({"generate", "--side", "4", "--min-moves", "2", "--max-moves", "3", "--count", "2", "--seed",
                            "5", "--out", out.string()});
  ASSERT_EQ(gen.code, 0) << gen.out;
  EXPECT_EQ(Tool({"verify", out.string()}).code, 0);

  const fs::path res = dir_ / "res";
  // Several edits go in one command and are carried out on a resources directory that starts out
  // missing.
  ToolRun edit = Tool({"edit", "--resources", res.string(), "add-board", "..B./AAB./..../....", "add", "5", "add-board",
                       "..../AA../..../...."});
  ASSERT_EQ(edit.code, 0) << edit.out;
  edit = Tool({"edit", "--resources", res.string(), "delete", "1"});
  ASSERT_EQ(edit.code, 0) << edit.out;
  const nlohmann::json saved = nlohmann::json::parse(Slurp(res / "Models" / "models.txt"));
  ASSERT_EQ(saved["cps"].size(), 2u);
  // The two boards given as text need 2 moves and 1: in the first, B must slide down before A can
  // pass. Finding 2 and then 1 here means that the level added between them is the one deleted,
  // and that the others kept their order.
  EXPECT_EQ(saved["cps"][0]["steps"].size(), 2u);
  EXPECT_EQ(saved["cps"][1]["steps"].size(), 1u);
  // Deleting a level must shorten the names table too, or names and levels would no longer pair
  // up.
  EXPECT_EQ(nlohmann::json::parse(Slurp(res / "table" / "LvlNames.json"))["list"].size(), 2u);
  // Two levels are left, so 9 names none of them and is refused as a bad request.
  EXPECT_EQ(Tool({"edit", "--resources", res.string(), "delete", "9"}).code, 2);
  EXPECT_EQ(
      Tool({"generate", "--side", "9", "--min-moves", "1", "--max-moves", "2", "--count", "1", "--seed", "1"}).code, 2);
}

}  // namespace
