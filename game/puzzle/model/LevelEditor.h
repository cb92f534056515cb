#pragma once
// The level editor's operations on the catalogue: append a level, delete one, and write the whole
// catalogue back into a resources folder as the file that ships as "Models/models". They work on
// the catalogue list itself, so that whoever holds the catalogue in memory can call them as is.
#include <filesystem>
#include <string>
#include <vector>

#include "game/puzzle/model/CarDataList.h"

class LevelEditor {
 public:
  // The catalogue file, relative to a resources folder.
  static constexpr const char* kCatalogueFolder = "Models";
  static constexpr const char* kCatalogueFile = "models.txt";

  // Appends a level of side `wh` with no cars and no solution and returns its index; a side the
  // game does not show is refused (-1, nothing appended).
  static int AddNewCp(std::vector<CarDataList>& cps, int wh);
  // Removes the level at `ind`; false, with nothing changed, when there is no such level.
  static bool DeleteCp(std::vector<CarDataList>& cps, int ind);
  // Writes the catalogue in the catalogue file format to <resourcesRoot>/Models/models.txt,
  // creating the Models folder first, replacing the file whole. The folder is the caller's
  // setting (the source tree's resources), never a path from outside input.
  static bool EditorSave(const std::vector<CarDataList>& cps, const std::filesystem::path& resourcesRoot,
                         std::string* error);
  static std::filesystem::path CataloguePath(const std::filesystem::path& resourcesRoot);
};
