/*
 * Turns, places and scales a marker for one board cell. The grid reached through tGame converts
 * the cell to a display position; without it, the rotation and dataPos still change but position
 * and scale stay as they were.
 */
#include "game/puzzle/Zemlo_TipUnit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/ZemloGame.h"

ENG_REGISTER_COMPONENT(Zemlo_TipUnit)

void Zemlo_TipUnit::Fields(eng::FieldVisitor& v) {
  GameElement::Fields(v);
  v("tGame", tGame);
  v("dataPos", dataPos);
  v("sampleSize", sampleSize);
}

void Zemlo_TipUnit::ShowDataPos(Car::DirType dir, const glm::vec3& p) {
  switch (dir) {
    case Car::DirType::Left: transform()->SetLocalEulerAngles({0, 0, 180}); break;
    case Car::DirType::Right: transform()->SetLocalEulerAngles({0, 0, 0}); break;
    case Car::DirType::Up: transform()->SetLocalEulerAngles({0, 0, 90}); break;
    case Car::DirType::Down: transform()->SetLocalEulerAngles({0, 0, 270}); break;
    default: break;
  }
  dataPos = p;
  GridManager* grid = tGame ? tGame->gridManager.get() : nullptr;
  if (!grid || grid->whSize < 1) return;
  transform()->SetLocalPosition(grid->DataToDisplayPos(p));
  // The scale shrinks as the board grows: with sampleSize 4 and side 6 it is 4 / 6 * 1.12, about
  // 0.75.
  const float scale = sampleSize / static_cast<float>(grid->whSize) * 1.12f;
  transform()->SetLocalScale({scale, scale, scale});
}
