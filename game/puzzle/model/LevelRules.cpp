/*
 * Converts between the two ways a car's place is given, the anchor stored in its record and the
 * leftmost or topmost cell of its run, and lists the cells it covers. The anchor is the car's
 * front, so the facing decides which end of the run it is. The exit test and the catalogue lookups
 * stand apart from this and keep no state.
 */
#include "game/puzzle/model/LevelRules.h"

std::vector<glm::vec2> LevelRules::GetCarAllPos(const CarData& cd) {
  std::vector<glm::vec2> cells;
  cells.push_back(cd.pos);
  glm::vec2 back{0.0f, 0.0f};  // one step from the front towards the tail
  switch (cd.dir) {
    case static_cast<int>(CarDir::Left): back = {1.0f, 0.0f}; break;
    case static_cast<int>(CarDir::Right): back = {-1.0f, 0.0f}; break;
    case static_cast<int>(CarDir::Up): back = {0.0f, 1.0f}; break;
    case static_cast<int>(CarDir::Down): back = {0.0f, -1.0f}; break;
    default: return cells;
  }
  // A Right car of size 3 at (4, 2) covers (4, 2), (3, 2) and (2, 2).
  cells.push_back(cd.pos + back);
  if (cd.size == 3) cells.push_back(cd.pos + 2.0f * back);
  return cells;
}

std::vector<glm::vec2> LevelRules::GetCarAllPos(const CarData* cd) {
  if (!cd) return {};
  return GetCarAllPos(*cd);
}

std::string LevelRules::GetKey(int size, int id) {
  return std::to_string(size) + "_" + std::to_string(id);
}

std::string LevelRules::TemplatePath(int size, int id) { return "car/car_" + GetKey(size, id); }

Cell LevelRules::ExitCell(int wh) {
  if (wh == 4) return {3, 1};
  return {wh - 1, 2};
}

bool LevelRules::IsEndPos(int wh, glm::vec2 dataPos) {
  const Cell exit = ExitCell(wh);
  // Only whole cell positions can match; a car part of the way between two cells is not at the
  // exit.
  return dataPos.x == static_cast<float>(exit.x) && dataPos.y == static_cast<float>(exit.y);
}

Cell LevelRules::AnchorFromTopLeft(Cell topLeft, int size, int dir) {
  // Right and Down cars are anchored at their far end; Left and Up cars at their near end.
  if (dir == static_cast<int>(CarDir::Right)) return {topLeft.x + size - 1, topLeft.y};
  // A Down car of size 3 whose top cell is (1, 0) has its anchor at (1, 2).
  if (dir == static_cast<int>(CarDir::Down)) return {topLeft.x, topLeft.y + size - 1};
  return topLeft;
}

Cell LevelRules::TopLeftFromAnchor(Cell anchor, int size, int dir) {
  if (dir == static_cast<int>(CarDir::Right)) return {anchor.x - size + 1, anchor.y};
  if (dir == static_cast<int>(CarDir::Down)) return {anchor.x, anchor.y - size + 1};
  return anchor;
}

const CarDataList* LevelRules::GetCp(const ModelList& models, int ind) {
  if (ind < 0 || static_cast<std::size_t>(ind) >= models.cps.size()) return nullptr;
  return &models.cps[static_cast<std::size_t>(ind)];
}

int LevelRules::GetCpIndex(const ModelList& models, const CarDataList* cp) {
  if (!cp) return -1;
  // Compares addresses, not contents, so an equal copy of a level gives -1.
  for (std::size_t i = 0; i < models.cps.size(); ++i) {
    if (&models.cps[i] == cp) return static_cast<int>(i);
  }
  return -1;
}

std::string LevelRules::CellText(int x, int y) {
  // Built by appending: chained + on a one-character literal trips a false -Wrestrict in GCC 12.
  std::string text = "(";
  text += std::to_string(x);
  text += ", ";
  text += std::to_string(y);
  text += ")";
  return text;
}
