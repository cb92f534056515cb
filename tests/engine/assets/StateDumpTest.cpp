/*
 * Checks the state dump that the engine writes to a JSON file. Tests register a writer callback
 * that adds its own keys, write the dump into the fixture's data folder and read the file back. A
 * registered writer stays in place until it is removed by the number it was given, so each test
 * removes its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/StateDump.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

class StateDumpTest : public test::EngineTest {};

TEST_F(StateDumpTest, ReplacesTheFileWholeAndLeavesNothingBeside) {
  const std::filesystem::path file = dataDir() / "state.json";
  {
    // Old text that is not JSON: if any of it were left in the file, the strict parse below would
    // throw.
    std::ofstream old(file);
    old << "an older dump that is much longer than nothing";
  }
  const int writer = eng::AddStateWriter([](nlohmann::json& d) { d["marker"] = 7; });
  ASSERT_TRUE(eng::WriteStateDump(file));
  eng::RemoveStateWriter(writer);
  std::ifstream in(file);
  const nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["marker"], 7);
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "state.json.part"));
}

TEST_F(StateDumpTest, AFolderThatIsNotThereIsAnErrorNotAFile) {
  const std::filesystem::path file = dataDir() / "missing" / "state.json";
  // The missing parent folder must not be created on the way; the call only reports failure.
  EXPECT_FALSE(eng::WriteStateDump(file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "missing"));
}

// The file is written an object at a time, yet holds exactly the text of the whole dump: nested
// objects and components, leaves, an inactive object, names that need escaping, several roots.
TEST_F(StateDumpTest, TheFileIsTheWholeDumpsText) {
  const std::filesystem::path file = dataDir() / "state.json";
  auto expectSameText = [&](const char* what) {
    ASSERT_TRUE(eng::WriteStateDump(file)) << what;
    // Binary mode, so that no newline translation can hide a difference in bytes.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, eng::DumpState().dump(2) + "\n") << what;
  };
  expectSameText("no objects");
  auto* canvas = eng::GameObject::Create("canvas", nullptr, true);
  auto* panel = eng::GameObject::Create("panel \"one\"\n\u4e00", canvas->transform(), true);
  eng::GameObject::Create("leaf", panel->transform(), true);
  eng::GameObject::Create("hidden", panel->transform())->SetActive(false);
  eng::GameObject::Create("second", canvas->transform());
  eng::GameObject::Create("another root");
  const int writer = eng::AddStateWriter([](nlohmann::json& d) {
    // Gives an object holding the array [1, 2] and an empty object, which prints as {} on one line
    // even when indented.
    d["extra"] = {{"list", {1, 2}}, {"empty", nlohmann::json::object()}};
  });
  expectSameText("a scene");
  eng::RemoveStateWriter(writer);
}

}  // namespace
