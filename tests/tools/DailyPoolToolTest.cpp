// zemlo-levels' daily pool: the shipped pool proven by `verify`, apart from the catalogue, and the
// `daily` command that makes it, the same pool for the same seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelCodec.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(ZEMLO_SOURCE_DIR) / "resources";

// Puts the tool's path in front, so a test writes just the command and its options.
test::RunResult Tool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{test::LevelsToolBinary().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::Run(argv);
}

// Reduces a catalogue to its board texts. Equal texts fall together in the set, so a set smaller
// than the level count means that a board is repeated.
std::set<std::string> Boards(const ModelList& models) {
  std::set<std::string> out;
  for (const CarDataList& level : models.cps) out.insert(BoardText::Format(level, "/"));
  return out;
}

TEST(DailyPoolToolTest, ShippedPoolIsProvenAndHoldsNoCatalogueBoard) {
  const fs::path pool = kResources / "Models" / "daily.txt";
  // The exit code alone would not tell that the looks were checked as well, so the report is
  // searched for both phrases.
  const test::RunResult verify = Tool({"verify", pool.string()});
  EXPECT_EQ(verify.exitCode, 0) << verify.output;
  EXPECT_NE(verify.output.find("levels, looks checked against templates in"), std::string::npos) << verify.output;
  EXPECT_NE(verify.output.find(": all well"), std::string::npos) << verify.output;

  const CatalogueRead daily = LevelCodec::ReadFile(pool);
  const CatalogueRead catalogue = LevelCodec::ReadFile(kResources / "Models" / "models.txt");
  // Both reads must succeed first: an empty catalogue would let the search for shared boards pass
  // with nothing to compare.
  ASSERT_TRUE(daily.error.empty() && catalogue.error.empty());
  // 365 days and 366 of a leap year make 731.
  ASSERT_GE(daily.models.cps.size(), 731u) << "two years of days";
  const std::set<std::string> shipped = Boards(catalogue.models);
  std::map<int, int> sides;
  std::set<std::size_t> pars;
  for (const CarDataList& level : daily.models.cps) {
    EXPECT_EQ(shipped.count(BoardText::Format(level, "/")), 0u) << BoardText::Format(level, "/") << " is a level";
    EXPECT_GE(level.steps.size(), 8u);
    EXPECT_LE(level.steps.size(), 30u);
    ++sides[level.wh];
    pars.insert(level.steps.size());
  }
  EXPECT_EQ(Boards(daily.models).size(), daily.models.cps.size()) << "no board twice";
  // A side that never occurred reads as 0 from the map, so its absence fails the check like any
  // low count.
  EXPECT_GT(sides[5], 100);
  EXPECT_GT(sides[6], 300);
  // Lengths from 8 to 30 allow 23 different pars, of which at least 15 must occur.
  EXPECT_GE(pars.size(), 15u) << "a spread of pars";
}

TEST(DailyPoolToolTest, DailyCommandMakesTheSamePoolFromTheSameSeedAndChecksIt) {
  const fs::path dir = test::MakeTempDir("daily-tool");
  fs::create_directories(dir / "Models");
  // The command works on a copy of the catalogue in a directory of its own, so the shipped
  // daily.txt is not written over.
  fs::copy_file(kResources / "Models" / "models.txt", dir / "Models" / "models.txt");
  const std::vector<std::string> make{"daily", "--resources", dir.string(), "--count", "10", "--seed", "7"};
  const test::RunResult made = Tool(make);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_NE(made.output.find("10 daily boards written to"), std::string::npos) << made.output;
  const fs::path pool = dir / "Models" / "daily.txt";
  const test::RunResult verify = Tool({"verify", pool.string()});
  EXPECT_EQ(verify.exitCode, 0) << verify.output;

  const CatalogueRead read = LevelCodec::ReadFile(pool);
  const CatalogueRead catalogue = LevelCodec::ReadFile(dir / "Models" / "models.txt");
  ASSERT_EQ(read.models.cps.size(), 10u);
  for (const std::string& board : Boards(read.models)) EXPECT_EQ(Boards(catalogue.models).count(board), 0u);

  // The check repeats the count and seed of the first run, since the rebuild it compares with is
  // made from them.
  std::vector<std::string> check = make;
  check.push_back("--check");
  const test::RunResult same = Tool(check);
  EXPECT_EQ(same.exitCode, 0) << same.output;
  EXPECT_NE(same.output.find("matches its rebuild"), std::string::npos) << same.output;
  // A pool edited by hand is told apart.
  std::ofstream(pool, std::ios::app) << " ";
  // One space added at the end is enough to make the check fail.
  const test::RunResult differs = Tool(check);
  EXPECT_EQ(differs.exitCode, 1) << differs.output;
  EXPECT_NE(differs.output.find("differs from its rebuild"), std::string::npos) << differs.output;

  // Exit code 2 stands for a request that cannot be carried out, apart from the 1 of a pool that
  // differs.
  EXPECT_EQ(Tool({"daily", "--resources", dir.string(), "--count", "0"}).exitCode, 2);
  EXPECT_EQ(Tool({"daily", "--resources", (dir / "none").string()}).exitCode, 2) << "no catalogue to keep apart from";
  fs::remove_all(dir);
}

}  // namespace
