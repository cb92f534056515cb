/*
 * Checks level editing in memory and on disk, plus the table of level names. Adding and deleting
 * work on a plain vector of levels and report a refusal through the return value. Saving is
 * checked by reading the file back with the codec, so writer and reader must agree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelEditor.h"
#include "game/puzzle/model/LevelNameTable.h"

namespace {

TEST(LevelEditorTest, AddsAndDeletesLevels) {
  std::vector<CarDataList> cps(2);
  cps[0].wh = 4;
  cps[1].wh = 5;
  // The result is the new level's index: two levels exist, so the third lands at 2. A refused side
  // gives -1 and leaves the list alone.
  EXPECT_EQ(LevelEditor::AddNewCp(cps, 6), 2);
  ASSERT_EQ(cps.size(), 3u);
  EXPECT_EQ(cps[2], (CarDataList{{}, {}, 6}));
  EXPECT_EQ(LevelEditor::AddNewCp(cps, 0), -1);
  EXPECT_EQ(cps.size(), 3u);

  EXPECT_TRUE(LevelEditor::DeleteCp(cps, 0));
  ASSERT_EQ(cps.size(), 2u);
  EXPECT_EQ(cps[0].wh, 5);
  // Only two levels remain, so index 2 is already one past the end.
  EXPECT_FALSE(LevelEditor::DeleteCp(cps, 2));
  EXPECT_FALSE(LevelEditor::DeleteCp(cps, -1));
  EXPECT_EQ(cps.size(), 2u);
}

TEST(LevelEditorTest, EditorSaveWritesTheCatalogueIntoTheResourcesFolder) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "zemlo-editor-test";
  // Leftovers of an aborted run would otherwise be there before the save.
  std::filesystem::remove_all(root);
  std::vector<CarDataList> cps;
  LevelEditor::AddNewCp(cps, 6);
  cps[0].list.push_back(CarData{2, {1, 2}, 1, 1});
  cps[0].steps.push_back(SolveData{0, 5, 2});
  std::string error;
  ASSERT_TRUE(LevelEditor::EditorSave(cps, root, &error)) << error;
  const std::filesystem::path file = root / "Models" / "models.txt";
  ASSERT_EQ(LevelEditor::CataloguePath(root), file);
  const CatalogueRead read = LevelCodec::ReadFile(file);
  EXPECT_EQ(read.models.cps, cps);
  // Equal sizes rule out extra bytes that a tolerant reader would skip.
  EXPECT_EQ(std::filesystem::file_size(file), LevelCodec::Write(read.models).size());
  std::filesystem::remove_all(root);
}

TEST(LevelNameTableTest, OneRowPerLevelInEveryLanguage) {
  const nlohmann::json table = nlohmann::json::parse(LevelNameTable::Write(3));
  ASSERT_EQ(table["list"].size(), 3u);
  EXPECT_EQ(table["list"][0], (nlohmann::json{{"id", 1}, {"cn", "第1关"}, {"hant", "第1關"}, {"en", "Level 1"}}));
  EXPECT_EQ(table["list"][2]["en"], "Level 3");
  EXPECT_EQ(nlohmann::json::parse(LevelNameTable::Write(0))["list"].size(), 0u);
}

}  // namespace
