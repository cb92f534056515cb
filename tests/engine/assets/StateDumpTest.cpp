/*
 * Checks that a state dump, filled in by registered writer callbacks, replaces an existing file
 * completely, and that a missing folder makes the call fail without creating anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/StateDump.h"
#include "tests/support/EngineFixture.h"

namespace {

class StateDumpTest : public test::EngineTest {};

TEST_F(StateDumpTest, ReplacesTheFileWholeAndLeavesNothingBeside) {
  const std::filesystem::path file = dataDir() / "state.json";
  {
    // The inner block closes this stream, so the old text is on disk before the dump replaces it.
    std::ofstream old(file);
    old << "an older dump that is much longer than nothing";
  }
  const int writer = eng::AddStateWriter([](nlohmann::json& d) { d["marker"] = 7; });
  ASSERT_TRUE(eng::WriteStateDump(file));
  eng::RemoveStateWriter(writer);
  std::ifstream in(file);
  // Any old text left after the new JSON would make parse throw.
  const nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["marker"], 7);
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "state.json.part"));
}

TEST_F(StateDumpTest, AFolderThatIsNotThereIsAnErrorNotAFile) {
  const std::filesystem::path file = dataDir() / "missing" / "state.json";
  EXPECT_FALSE(eng::WriteStateDump(file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "missing"));
}

}  // namespace
