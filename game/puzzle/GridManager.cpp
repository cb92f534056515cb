/*
 * Works out the board's geometry and converts between cells and display positions. SetWHSize has
 * to succeed first: it sets unitSize, whSize and startPosDisplay, which the conversions and the
 * exit test rely on, and until then DisplayToDataPos would divide by zero. A dropped car goes
 * through AmendDataPos to find its cell and DataToDisplayPos to be placed there.
 */
#include "game/puzzle/GridManager.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/puzzle/GridUnit.h"
#include "game/puzzle/model/LevelRules.h"
#include "game/shell/GameObjectPoolManager.h"

ENG_REGISTER_COMPONENT(GridManager)

void GridManager::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("allWH", allWH);
  v("startPos", startPos);
  v("unitSize", unitSize);
  v("whSize", whSize);
  v("up", up);
  v("down", down);
  v("exit", exit);
  v("surplus", surplus);
  v("gridLayout", gridLayout);
  v("gridSources", gridSources);
  v("unitSpace", unitSpace);
}

bool GridManager::SetWHSize(int size) {
  if (size < 1) {
    eng::Log::Error("GridManager: a board of side " + std::to_string(size) + " cannot be laid out");
    return false;
  }
  // Whole-number division on purpose: side 6 gets 83-unit cells and leaves 2 units spare.
  unitSize = static_cast<float>(allWH / size);
  whSize = size;
  // Distance from the board's centre to the centre of an outermost cell. Side 6 with 83-unit cells
  // gives 208.5, so cell (0, 0) lies 208.5 left of startPos and 208.5 above it.
  const float half = (static_cast<float>(allWH) - unitSize) * 0.5f;
  startPosDisplay = startPos + glm::vec3(-half, half, 0.0f);
  FreshUnits();
  return true;
}

void GridManager::FreshUnits() {
  if (gridSources) gridSources->SetActive(false);
  if (gridLayout) gridLayout->cellSize = {unitSize, unitSize};
  const float s = static_cast<float>(surplus);
  // The exit row has one row above it on side 4, otherwise two. Even sides 4 and 6 have no middle
  // row, so the marker sits half a cell above the centre; on side 5 it is centred.
  if (whSize == 4) {
    if (up) up->SetSize({unitSize + s, s});
    if (down) down->SetSize({unitSize * static_cast<float>(whSize - 2) + s, s});
    if (exit) exit->SetLocalPosition({254.0f, unitSize * 0.5f, 0.0f});
  } else {
    if (up) up->SetSize({2.0f * unitSize + s, s});
    if (down) down->SetSize({unitSize * static_cast<float>(whSize - 3) + s, s});
    if (exit) exit->SetLocalPosition(whSize == 6 ? glm::vec3(254.0f, unitSize * 0.5f, 0.0f) : glm::vec3(254.0f, 0.0f, 0.0f));
  }
  if (exit) exit->SetSize({s, unitSize});
}

GridUnit* GridManager::GetGridUnit(int index) {
  // Takes cells from the pool until the index exists. If one cannot be had, the result is null and
  // those already added stay.
  while (static_cast<int>(units.size()) <= index) {
    eng::GameObject* go = GameObjectPoolManager::inst()->GetGameObjectFromPool(
        gridSources.get(), "grid_unit", gridLayout ? gridLayout->gameObject()->transform() : nullptr);
    GridUnit* unit = go ? go->GetComponent<GridUnit>() : nullptr;
    if (!unit) return nullptr;
    unit->Init();
    units.emplace_back(unit);
  }
  return units[static_cast<std::size_t>(index)].get();
}

glm::vec3 GridManager::DataToDisplayPos(const glm::vec3& p) const {
  // y changes sign because rows count downwards while display y grows upwards. On side 6 with
  // startPos at zero, cell (2, 1) lands at (-42.5, 125.5).
  return glm::vec3(p.x * unitSize, -p.y * unitSize, p.z * unitSize) + startPosDisplay;
}

glm::vec3 GridManager::DisplayToDataPos(const glm::vec3& p) const {
  const glm::vec3& s = startPosDisplay;
  return {(p.x - s.x) / unitSize, -(p.y - s.y) / unitSize, (p.z - s.z) / unitSize};
}

float GridManager::RoundHalfEven(float v) {
  const float lower = std::floor(v);
  const float diff = v - lower;
  if (diff < 0.5f) return lower;
  if (diff > 0.5f) return lower + 1.0f;
  // Only an exact half gets here: 2.5 becomes 2 and 3.5 becomes 4.
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

glm::vec3 GridManager::AmendDataPos(const glm::vec3& pos) const {
  glm::vec3 d = DisplayToDataPos(pos);
  d.x = RoundHalfEven(d.x);
  d.y = RoundHalfEven(d.y);
  return d;
}

bool GridManager::IsEndPos(const glm::vec3& dataPos) const {
  return LevelRules::IsEndPos(whSize, {dataPos.x, dataPos.y});
}
