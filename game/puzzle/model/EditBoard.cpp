/*
 * Keeps a puzzle board under construction as a side length and a list of pieces, and converts it
 * from and to level records. Place, Move and Turn put the wanted piece through Check first, then
 * save the old board with Remember, then write, so a refused edit touches neither board nor
 * history. Pieces thus stay on the board without overlap and with at most one main car, which At
 * and ToLevel build on. Undo and Redo swap whole snapshots of side and pieces between two stacks.
 */
#include "game/puzzle/model/EditBoard.h"

#include <algorithm>
#include <tuple>

EditBoard::EditBoard(int side) : side_(LevelRules::IsShownSide(side) ? side : LevelRules::kMaxSide) {}

EditBoard EditBoard::FromLevel(const CarDataList& level) {
  EditBoard board(level.wh);
  for (const CarData& cd : level.list) {
    Piece p;
    p.size = cd.size;
    p.across = LevelRules::IsHorizontal(cd.dir);
    p.main = LevelRules::IsMainCar(cd);
    const Cell anchor{static_cast<int>(cd.pos.x), static_cast<int>(cd.pos.y)};
    p.cell = LevelRules::TopLeftFromAnchor(anchor, cd.size, cd.dir);
    // A car that Check refuses is left out silently, so piece indexes can differ from the record's
    // list indexes. Adding to the list directly, not through Place, keeps the history empty.
    if (board.Check(p) == Refusal::None) board.pieces_.push_back(p);
  }
  return board;
}

bool EditBoard::operator==(const EditBoard& other) const {
  if (side_ != other.side_ || pieces_.size() != other.pieces_.size()) return false;
  // Sorts copies by all five fields of a piece, so equal sets of cars line up whatever order they
  // were placed in. The undo and redo stacks are not compared.
  auto sorted = [](std::vector<Piece> v) {
    std::sort(v.begin(), v.end(), [](const Piece& a, const Piece& b) {
      return std::tie(a.cell.y, a.cell.x, a.size, a.across, a.main) < std::tie(b.cell.y, b.cell.x, b.size, b.across, b.main);
    });
    return v;
  };
  return sorted(pieces_) == sorted(other.pieces_);
}

bool EditBoard::HasMain() const {
  return std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.main; });
}

std::vector<Cell> EditBoard::CellsOf(const Piece& p) {
  std::vector<Cell> cells;
  for (int i = 0; i < p.size; ++i) cells.push_back(p.across ? Cell{p.cell.x + i, p.cell.y} : Cell{p.cell.x, p.cell.y + i});
  return cells;
}

int EditBoard::At(Cell c) const {
  for (std::size_t i = 0; i < pieces_.size(); ++i)
    for (const Cell& own : CellsOf(pieces_[i]))
      if (own == c) return static_cast<int>(i);
  return -1;
}

EditBoard::Refusal EditBoard::Check(const Piece& p, int ignore) const {
  // Must come before the cell loops: a size of 0 covers no cells and would pass both the bounds
  // and the overlap test.
  if (p.size != 2 && p.size != 3) return Refusal::Outside;
  for (const Cell& c : CellsOf(p))
    if (c.x < 0 || c.y < 0 || c.x >= side_ || c.y >= side_) return Refusal::Outside;
  if (p.main) {
    for (std::size_t i = 0; i < pieces_.size(); ++i)
      if (static_cast<int>(i) != ignore && pieces_[i].main) return Refusal::SecondMain;
    if (!p.across || p.size != LevelRules::kMainCarSize || p.cell.y != ExitRow()) return Refusal::MainOffRow;
    // The right end must stay left of the exit column. With size 2 and an exit at x 5, a car at x
    // 3 ends on 4 and is accepted; at x 4 it ends on 5 and is refused.
    if (p.cell.x + p.size - 1 >= LevelRules::ExitCell(side_).x) return Refusal::MainAtExit;
  }
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    if (static_cast<int>(i) == ignore) continue;
    for (const Cell& mine : CellsOf(p))
      for (const Cell& theirs : CellsOf(pieces_[i]))
        if (mine == theirs) return Refusal::Overlap;
  }
  return Refusal::None;
}

void EditBoard::Remember() {
  // Has to run before the board changes, since it saves the current state. A new edit makes the
  // undone ones unreachable, so redo is dropped.
  undo_.push_back({side_, pieces_});
  redo_.clear();
}

EditBoard::Refusal EditBoard::SetSide(int side) {
  if (!LevelRules::IsShownSide(side)) return Refusal::Side;
  if (side == side_) return Refusal::None;
  Remember();
  side_ = side;
  // Bounds and exit row depend on the side, so the old pieces might no longer pass Check.
  pieces_.clear();
  return Refusal::None;
}

EditBoard::Refusal EditBoard::Place(const Piece& p) {
  if (const Refusal r = Check(p); r != Refusal::None) return r;
  Remember();
  pieces_.push_back(p);
  return Refusal::None;
}

EditBoard::Refusal EditBoard::Move(int index, Cell cell) {
  if (index < 0 || index >= static_cast<int>(pieces_.size())) return Refusal::NoCar;
  Piece p = pieces_[static_cast<std::size_t>(index)];
  if (p.cell == cell) return Refusal::None;
  p.cell = cell;
  // The piece's own old place is ignored; otherwise a move by one cell along its axis would
  // overlap itself.
  if (const Refusal r = Check(p, index); r != Refusal::None) return r;
  Remember();
  pieces_[static_cast<std::size_t>(index)] = p;
  return Refusal::None;
}

EditBoard::Refusal EditBoard::Turn(int index) {
  if (index < 0 || index >= static_cast<int>(pieces_.size())) return Refusal::NoCar;
  Piece p = pieces_[static_cast<std::size_t>(index)];
  p.across = !p.across;
  // The main car can never be turned: it already lies across, so this gives Outside or MainOffRow.
  if (const Refusal r = Check(p, index); r != Refusal::None) return r;
  Remember();
  pieces_[static_cast<std::size_t>(index)] = p;
  return Refusal::None;
}

EditBoard::Refusal EditBoard::Remove(int index) {
  if (index < 0 || index >= static_cast<int>(pieces_.size())) return Refusal::NoCar;
  Remember();
  // Later pieces move down by one: after removing index 1, the former index 2 is 1.
  pieces_.erase(pieces_.begin() + index);
  return Refusal::None;
}

EditBoard::Refusal EditBoard::Clear() {
  if (pieces_.empty()) return Refusal::NoCar;
  Remember();
  pieces_.clear();
  return Refusal::None;
}

void EditBoard::Replace(const EditBoard& other) {
  // The same cars in another order count as equal, so this board then keeps its own order and
  // gains no undo entry.
  if (other == *this) return;
  Remember();
  side_ = other.side_;
  pieces_ = other.pieces_;
}

bool EditBoard::Undo() {
  if (undo_.empty()) return false;
  // The current board goes to the other stack before it is overwritten, so Redo can bring it back.
  redo_.push_back({side_, pieces_});
  side_ = undo_.back().side;
  pieces_ = std::move(undo_.back().pieces);
  undo_.pop_back();
  return true;
}

bool EditBoard::Redo() {
  if (redo_.empty()) return false;
  undo_.push_back({side_, pieces_});
  side_ = redo_.back().side;
  pieces_ = std::move(redo_.back().pieces);
  redo_.pop_back();
  return true;
}

CarDataList EditBoard::ToLevel() const {
  std::vector<Piece> order = pieces_;
  std::stable_sort(order.begin(), order.end(), [](const Piece& a, const Piece& b) {
    if (a.main != b.main) return a.main;
    if (a.cell.y != b.cell.y) return a.cell.y < b.cell.y;
    return a.cell.x < b.cell.x;
  });
  CarDataList level;
  level.wh = side_;
  int next2 = 0;
  int next3 = 0;
  for (const Piece& p : order) {
    CarData cd;
    cd.size = p.size;
    cd.dir = static_cast<int>(p.across ? CarDir::Right : CarDir::Down);
    if (p.main) {
      cd.id = LevelRules::kMainCarId;
    } else if (p.size == 2) {
      // Ids 2.. of the cars (1 is the main car's look), in turn.
      cd.id = 2 + next2++ % (LevelRules::kLooksOfSize2 - 1);
    } else {
      // Wraps round after the last look: with 3 looks, the ids run 1, 2, 3, 1. Size 2 cars have
      // their own counter, and theirs start at 2.
      cd.id = 1 + next3++ % LevelRules::kLooksOfSize3;
    }
    // Needs the direction set above, as the anchor is worked out from it.
    const Cell anchor = LevelRules::AnchorFromTopLeft(p.cell, cd.size, cd.dir);
    cd.pos = {static_cast<float>(anchor.x), static_cast<float>(anchor.y)};
    level.list.push_back(cd);
  }
  return level;
}

const char* EditBoard::RefusalKey(Refusal r) {
  switch (r) {
    case Refusal::None: return "";
    case Refusal::Outside: return "车辆超出了棋盘";
    case Refusal::Overlap: return "这里已经有车了";
    case Refusal::SecondMain: return "棋盘上已经有红车了";
    case Refusal::MainOffRow: return "红车只能横放在出口那一行";
    case Refusal::MainAtExit: return "红车不能直接停在出口";
    case Refusal::NoCar: return "这里没有车";
    case Refusal::Side: return "棋盘只能是4、5或6格";
  }
  return "";
}
