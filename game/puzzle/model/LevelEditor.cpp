/*
 * Adding and deleting change only the caller's list in memory; nothing reaches disk until
 * EditorSave copies that list into a ModelList and hands it to LevelCodec::WriteFile.
 */
#include "game/puzzle/model/LevelEditor.h"

#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelRules.h"

int LevelEditor::AddNewCp(std::vector<CarDataList>& cps, int wh) {
  if (!LevelRules::IsShownSide(wh)) return -1;
  CarDataList level;
  level.wh = wh;
  cps.push_back(std::move(level));
  return static_cast<int>(cps.size()) - 1;
}

bool LevelEditor::DeleteCp(std::vector<CarDataList>& cps, int ind) {
  if (ind < 0 || static_cast<std::size_t>(ind) >= cps.size()) return false;
  // Later levels move down one: deleting index 1 of four turns old 2 and 3 into 1 and 2, so
  // indices held past `ind` go stale.
  cps.erase(cps.begin() + ind);
  return true;
}

std::filesystem::path LevelEditor::CataloguePath(const std::filesystem::path& resourcesRoot) {
  return resourcesRoot / kCatalogueFolder / kCatalogueFile;
}

bool LevelEditor::EditorSave(const std::vector<CarDataList>& cps, const std::filesystem::path& resourcesRoot,
                             std::string* error) {
  ModelList models;
  models.cps = cps;
  // Compact matches the shipped one-line form; LevelPerLine would hold the same data.
  return LevelCodec::WriteFile(CataloguePath(resourcesRoot), models, LevelCodec::Layout::Compact, error);
}
