#pragma once
// The rules every part of the game agrees on about a level record: which cells a car covers,
// which car is the main car, where the exit is, how a car's look is named, and how a level is
// found in the catalogue. Plain functions of plain records; nothing here touches the engine.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "game/puzzle/model/CarData.h"
#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/ModelList.h"

// Facing of a car, stored as a small whole number in CarData::dir. Values below 2 lie along x.
enum class CarDir : int { Left = 0, Right = 1, Up = 2, Down = 3 };

// A cell of the board: x is the column from the left, y the row from the top.
struct Cell {
  int x = 0;
  int y = 0;
  bool operator==(const Cell& other) const = default;
};

class LevelRules {
 public:
  static constexpr int kMainCarSize = 2;
  static constexpr int kMainCarId = 1;
  // Board sides the puzzle screen lays out: the exit row (row 1 or 2) must exist with room around
  // it, and the board's background shows at most 6 x 6 cells with the exit beside the sixth column.
  static constexpr int kMinSide = 4;
  static constexpr int kMaxSide = 6;
  static bool IsShownSide(int wh) { return wh >= kMinSide && wh <= kMaxSide; }
  // Looks the shipped car art provides: ids 1..8 of size 2 (id 1 is the main car), 1..4 of size 3.
  static constexpr int kLooksOfSize2 = 8;
  static constexpr int kLooksOfSize3 = 4;

  // Left and Right cars move along x; Up and Down cars along y.
  static bool IsHorizontal(int dir) { return dir < static_cast<int>(CarDir::Up); }
  static bool IsValidDir(int dir) { return dir >= 0 && dir <= 3; }

  // Cells the car covers, front first: the anchor, then one and (for size 3) two steps behind it.
  // Any size but 3 gives two cells; a direction outside 0..3 gives the anchor alone.
  static std::vector<glm::vec2> GetCarAllPos(const CarData& cd);
  // A missing record covers nothing.
  static std::vector<glm::vec2> GetCarAllPos(const CarData* cd);

  // The template key of a look: size and id joined by an underscore, "2_1".
  static std::string GetKey(int size, int id);
  static std::string GetKey(const CarData& cd) { return GetKey(cd.size, cd.id); }
  // Empty for a missing record.
  static std::string GetKey(const CarData* cd) { return cd ? GetKey(*cd) : std::string(); }
  // Resource path of a look's template, "car/car_2_1" (without the file ending).
  static std::string TemplatePath(int size, int id);

  static bool IsMainCar(int size, int id) { return size == kMainCarSize && id == kMainCarId; }
  static bool IsMainCar(const CarData& cd) { return IsMainCar(cd.size, cd.id); }

  // The exit cell, always in the rightmost column: (3, 1) on the small board of side 4,
  // (side - 1, 2) on every other side.
  static Cell ExitCell(int wh);
  // Exact comparison of a data position with the exit cell.
  static bool IsEndPos(int wh, glm::vec2 dataPos);

  // The anchor cell of a car whose cells start at `topLeft` (its leftmost or topmost cell).
  static Cell AnchorFromTopLeft(Cell topLeft, int size, int dir);
  // The leftmost or topmost cell of a car whose anchor is `anchor`.
  static Cell TopLeftFromAnchor(Cell anchor, int size, int dir);

  // "(x, y)", for messages.
  static std::string CellText(int x, int y);

  // The level at `ind`, or none when out of range.
  static const CarDataList* GetCp(const ModelList& models, int ind);
  // Index of that very record in the catalogue, or -1.
  static int GetCpIndex(const ModelList& models, const CarDataList* cp);
};
