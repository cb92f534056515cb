#pragma once
// A board being built by hand: a side and the cars standing on it, each edit checked as it is made
// (a refused edit changes nothing and says why), with undo and redo of the edits. Cars are kept by
// their top-left cell and their axis; the level record they make deals the looks and facings.
#include <string>
#include <vector>

#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/LevelRules.h"

class EditBoard {
 public:
  enum class Refusal {
    None,
    Outside,     // a cell of the car off the board
    Overlap,     // a cell another car already covers
    SecondMain,  // the board has its main car already
    MainOffRow,  // the main car lies across on the exit row, nowhere else
    MainAtExit,  // the main car may not start on the exit
    NoCar,       // no car at that place
    Side,        // a side the game does not show
  };

  struct Piece {
    int size = 2;
    bool across = true;
    bool main = false;
    Cell cell;  // the leftmost or topmost cell
    bool operator==(const Piece& other) const = default;
  };

  explicit EditBoard(int side = LevelRules::kMaxSide);
  // The board of a level record (its cars' cells; looks and steps are not kept); the history is empty.
  static EditBoard FromLevel(const CarDataList& level);

  int Side() const { return side_; }
  const std::vector<Piece>& Pieces() const { return pieces_; }
  bool HasMain() const;
  // The row the main car must lie on.
  int ExitRow() const { return LevelRules::ExitCell(side_).y; }

  // The cells a piece covers, leftmost or topmost first.
  static std::vector<Cell> CellsOf(const Piece& p);
  // The piece covering a cell, or -1.
  int At(Cell c) const;
  // Why `p` could not stand on the board with every piece but `ignore` (-1: all of them).
  Refusal Check(const Piece& p, int ignore = -1) const;

  // A new side empties the board (one edit); the same side changes nothing.
  Refusal SetSide(int side);
  Refusal Place(const Piece& p);
  // The piece `index` to a new top-left cell, keeping its axis.
  Refusal Move(int index, Cell cell);
  // The piece turned about its top-left cell (across becomes down and back).
  Refusal Turn(int index);
  Refusal Remove(int index);
  // Everything off the board (one edit); refused (NoCar) when it is empty already.
  Refusal Clear();
  // The board replaced by another one whole (one edit), e.g. the hardest board of its cluster.
  void Replace(const EditBoard& other);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();

  // The level record: the main car first, then the other cars in reading order of their top-left
  // cells, facing Right or Down, looks dealt in turn; no steps.
  CarDataList ToLevel() const;

  // The text key (the Simplified Chinese line of the language table) saying why an edit was refused.
  static const char* RefusalKey(Refusal r);

  // The same side and the same cars standing in the same places, in whatever order they were put.
  bool operator==(const EditBoard& other) const;

 private:
  struct Snapshot {
    int side = 0;
    std::vector<Piece> pieces;
  };
  void Remember();

  int side_;
  std::vector<Piece> pieces_;
  std::vector<Snapshot> undo_;
  std::vector<Snapshot> redo_;
};
