#pragma once
// The geometry of the board on the puzzle screen: cell size for the level's side, conversions
// between data positions (cells: x from the left, y from the top) and display positions (the
// board's local UI space: x right, y up), snapping to the nearest cell, the exit cell, and the
// sizes of the frame pieces beside the exit.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"

class GridUnit;

class GridManager : public eng::Component {
 public:
  int allWH = 500;                 // side of the whole board, UI units
  glm::vec3 startPos{0, 0, 0};     // display position of the board's centre
  float unitSize = 0;              // side of one cell, set by SetWHSize
  int whSize = 0;                  // side of the board in cells, set by SetWHSize
  eng::Ref<eng::RectTransform> up;    // frame beside the rows above the exit row
  eng::Ref<eng::RectTransform> down;  // frame beside the rows below the exit row
  eng::Ref<eng::RectTransform> exit;  // exit marker in the frame, one cell long
  int surplus = 20;                // thickness of the frame pieces
  eng::Ref<eng::GridLayoutGroup> gridLayout;  // the cell backdrop; its cells are sized to unitSize
  eng::Ref<eng::GameObject> gridSources;  // template of one backdrop cell
  float unitSpace = 1;             // kept for the scene; no operation reads it

  void Fields(eng::FieldVisitor& v) override;

  // Prepares the board for a side of `size` cells. A side below 1 cannot be laid out: it is refused
  // with an error line and the board keeps its previous geometry.
  bool SetWHSize(int size);
  glm::vec3 DataToDisplayPos(const glm::vec3& pos) const;
  // Not rounded.
  glm::vec3 DisplayToDataPos(const glm::vec3& pos) const;
  // The nearest cell as a data position; halves go to the even neighbour; z kept; not clamped.
  glm::vec3 AmendDataPos(const glm::vec3& pos) const;
  bool IsEndPos(const glm::vec3& dataPos) const;
  // Display position of the centre of cell (0, 0).
  const glm::vec3& StartPosDisplay() const { return startPosDisplay; }

  // Rounding to the nearest whole number, a half going to the even neighbour.
  static float RoundHalfEven(float v);

 private:
  void FreshUnits();
  GridUnit* GetGridUnit(int index);

  glm::vec3 startPosDisplay{0, 0, 0};
  std::vector<eng::Ref<GridUnit>> units;
};
