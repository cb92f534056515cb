// The editor's board model: each edit either stands or is refused with its reason and changes
// nothing, undo and redo walk the edits, and the level record it makes is the board the player
// built (main car first, on the exit row) and proves as the solver says.
#include <gtest/gtest.h>

#include "game/puzzle/model/BoardProof.h"
#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/EditBoard.h"
#include "game/puzzle/model/LevelCheck.h"
#include "game/puzzle/model/LevelShareCode.h"

namespace {

using Piece = EditBoard::Piece;
using R = EditBoard::Refusal;

Piece Main(int x, int y) { return {2, true, true, {x, y}}; }
Piece Car(int size, bool across, int x, int y) { return {size, across, false, {x, y}}; }

// A 6x6 board: the red car on the exit row behind a truck standing down across it.
EditBoard Sample() {
  EditBoard b(6);
  EXPECT_EQ(b.Place(Main(0, 2)), R::None);
  EXPECT_EQ(b.Place(Car(3, false, 3, 1)), R::None);
  return b;
}

TEST(EditBoardTest, RefusedPlacementsSayWhyAndChangeNothing) {
  struct Case {
    const char* what;
    Piece piece;
    R want;
  };
  const Case cases[] = {
      {"off the right edge", Car(3, true, 4, 0), R::Outside},
      {"off the bottom", Car(2, false, 0, 5), R::Outside},
      {"negative cell", Car(2, true, -1, 0), R::Outside},
      {"over the truck", Car(2, true, 2, 3), R::Overlap},
      {"over the red car", Car(2, false, 1, 1), R::Overlap},
      {"a second red car", Main(4, 0), R::SecondMain},
      {"a size other than 2 or 3", Car(4, true, 0, 0), R::Outside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditBoard b = Sample();
    const EditBoard before = b;
    EXPECT_EQ(b.Place(c.piece), c.want);
    EXPECT_EQ(b, before);
  }
  // The red car on its own: only across, on the exit row, and not already at the exit.
  const struct {
    Piece piece;
    R want;
  } mains[] = {{Main(0, 1), R::MainOffRow},
               {{2, false, true, {0, 2}}, R::MainOffRow},
               {{3, true, true, {0, 2}}, R::MainOffRow},
               {Main(4, 2), R::MainAtExit},
               {Main(3, 2), R::None}};
  for (const auto& m : mains) {
    EditBoard b(6);
    EXPECT_EQ(b.Place(m.piece), m.want);
  }
  // The exit row of the small board is row 1.
  EditBoard small(4);
  EXPECT_EQ(small.Place(Main(0, 2)), R::MainOffRow);
  EXPECT_EQ(small.Place(Main(0, 1)), R::None);
}

TEST(EditBoardTest, MoveTurnAndRemoveKeepTheRules) {
  EditBoard b = Sample();
  // The truck may not move onto the red car, nor turn across it off the board.
  EXPECT_EQ(b.Move(1, {1, 2}), R::Overlap);
  EXPECT_EQ(b.Move(1, {3, 4}), R::Outside);
  EXPECT_EQ(b.Move(1, {5, 0}), R::None);
  EXPECT_EQ(b.At({5, 2}), 1);
  EXPECT_EQ(b.At({3, 2}), -1);
  EXPECT_EQ(b.Turn(1), R::Outside);  // across from column 5 leaves the board
  EXPECT_EQ(b.Move(1, {2, 0}), R::None);
  EXPECT_EQ(b.Turn(1), R::None);  // across on row 0
  EXPECT_TRUE(b.Pieces()[1].across);
  // The red car never turns, and never moves off its row.
  EXPECT_EQ(b.Turn(0), R::MainOffRow);
  EXPECT_EQ(b.Move(0, {0, 3}), R::MainOffRow);
  EXPECT_EQ(b.Move(0, {2, 2}), R::None);
  EXPECT_EQ(b.Remove(5), R::NoCar);
  EXPECT_EQ(b.Move(-1, {0, 0}), R::NoCar);
  EXPECT_EQ(b.Remove(0), R::None);
  EXPECT_FALSE(b.HasMain());
  EXPECT_EQ(b.Place(Main(0, 2)), R::None);  // a red car again, now that there is none
}

TEST(EditBoardTest, UndoAndRedoWalkTheEditsAndANewEditDropsRedo) {
  EditBoard b(6);
  const EditBoard empty = b;
  ASSERT_EQ(b.Place(Main(0, 2)), R::None);
  const EditBoard one = b;
  ASSERT_EQ(b.Place(Car(2, false, 4, 1)), R::None);
  const EditBoard two = b;
  ASSERT_EQ(b.Move(1, {5, 1}), R::None);
  const EditBoard three = b;
  // A refused edit is not an edit: nothing to undo for it.
  EXPECT_EQ(b.Place(Car(2, true, 0, 2)), R::Overlap);
  EXPECT_TRUE(b.Undo());
  EXPECT_EQ(b, two);
  EXPECT_TRUE(b.Undo());
  EXPECT_EQ(b, one);
  EXPECT_TRUE(b.Redo());
  EXPECT_EQ(b, two);
  EXPECT_TRUE(b.Undo());
  EXPECT_TRUE(b.Undo());
  EXPECT_EQ(b, empty);
  EXPECT_FALSE(b.Undo());
  EXPECT_TRUE(b.Redo());
  EXPECT_EQ(b, one);
  ASSERT_EQ(b.Place(Car(3, true, 0, 0)), R::None);
  EXPECT_FALSE(b.CanRedo());
  // A new side empties the board in one edit, taken back whole.
  const EditBoard before = b;
  EXPECT_EQ(b.SetSide(4), R::None);
  EXPECT_TRUE(b.Pieces().empty());
  EXPECT_EQ(b.Side(), 4);
  EXPECT_EQ(b.SetSide(7), R::Side);
  EXPECT_TRUE(b.Undo());
  EXPECT_EQ(b, before);
  (void)three;
}

TEST(EditBoardTest, TheLevelItMakesIsTheBoardBuiltAndReadsBack) {
  EditBoard b(6);
  ASSERT_EQ(b.Place(Car(3, false, 3, 1)), R::None);
  ASSERT_EQ(b.Place(Car(2, true, 0, 5)), R::None);
  ASSERT_EQ(b.Place(Main(1, 2)), R::None);
  const CarDataList level = b.ToLevel();
  EXPECT_EQ(BoardText::Format(level, "/"), "....../...B../.AAB../...B../....../CC....");
  EXPECT_EQ(LevelCheck::StartProblem(level), "");
  // The board of its own record is the same board, and so is the board its code reads back to.
  EXPECT_EQ(EditBoard::FromLevel(level), b);
  const std::string code = LevelShareCode::Encode(level);
  const ShareCodeRead read = LevelShareCode::Decode(code);
  ASSERT_TRUE(read.level);
  EXPECT_EQ(BoardText::Format(*read.level, "/"), BoardText::Format(level, "/"));
}

TEST(BoardProofTest, SolvableUnsolvableTooLargeAndNoRedCar) {
  EditBoard b(6);
  EXPECT_EQ(BoardProof::Prove(b.ToLevel()).verdict, BoardProof::Verdict::NoMainCar);
  ASSERT_EQ(b.Place(Main(0, 2)), R::None);
  ASSERT_EQ(b.Place(Car(3, false, 3, 1)), R::None);
  const BoardProof two = BoardProof::Prove(b.ToLevel());
  EXPECT_EQ(two.verdict, BoardProof::Verdict::Solvable);
  EXPECT_EQ(two.par, 2);  // the truck down (or up), then the red car out
  EXPECT_EQ(two.level.steps.size(), 2u);
  EXPECT_FALSE(two.code.empty());
  // A car across on the exit row in front of the red car shuts it in.
  ASSERT_EQ(b.Place(Car(2, true, 4, 2)), R::None);
  ASSERT_EQ(b.Move(1, {3, 3}), R::None);
  EXPECT_EQ(BoardProof::Prove(b.ToLevel()).verdict, BoardProof::Verdict::Unsolvable);
  // With a bound it cannot keep, the answer is that it is too large, not a guess.
  ASSERT_EQ(b.Remove(2), R::None);
  const BoardProof bounded = BoardProof::Prove(b.ToLevel(), 2);
  EXPECT_EQ(bounded.verdict, BoardProof::Verdict::TooLarge);
  EXPECT_EQ(bounded.par, -1);
}

TEST(BoardProofTest, HardestFindsAFartherBoardOfTheSameCars) {
  EditBoard b(6);
  ASSERT_EQ(b.Place(Main(3, 2)), R::None);
  ASSERT_EQ(b.Place(Car(3, false, 5, 0)), R::None);
  ASSERT_EQ(b.Place(Car(2, true, 3, 3)), R::None);
  ASSERT_EQ(b.Place(Car(2, false, 2, 0)), R::None);
  const CarDataList start = b.ToLevel();
  const BoardProof before = BoardProof::Prove(start);
  ASSERT_EQ(before.verdict, BoardProof::Verdict::Solvable);
  const HardestBoard hard = HardestBoard::Find(start);
  ASSERT_EQ(hard.outcome, HardestBoard::Outcome::Found);
  EXPECT_GT(hard.moves, before.par);
  EXPECT_EQ(BoardProof::Prove(hard.level).par, hard.moves);
  EXPECT_EQ(static_cast<int>(hard.level.steps.size()), hard.moves);
  // The hardest board is as hard as its cluster goes; and a bound too small says so.
  EXPECT_EQ(HardestBoard::Find(hard.level).outcome, HardestBoard::Outcome::Already);
  EXPECT_EQ(HardestBoard::Find(start, 3).outcome, HardestBoard::Outcome::TooLarge);
}

}  // namespace
