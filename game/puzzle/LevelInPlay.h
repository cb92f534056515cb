#pragma once
// A level in play: its board as the level model holds it, the moves made on it, the undo and redo
// history, and whether it is won. Every rule of play is the model's (LevelBoard): a drag asks how
// far its car may go (the free run of its line), a car that comes to rest on another cell is a
// slide the board checks and applies, and the board says when the level is won. Each change is
// announced once: a move made (by a drag, or redone), a move undone, the win.
//
// Plain data and events, no engine: the board on screen draws what this holds.
#include <optional>
#include <string>
#include <vector>

#include "game/puzzle/model/LevelBoard.h"
#include "game/shell/UtilsEvent.h"

class LevelInPlay {
 public:
  struct Move {
    int car = -1;  // the car's index in the level's list
    Cell from;     // its anchor cell before the move
    Cell to;       // and after
  };
  // The anchor cells at the two ends of the stretch of its line a car may stand on now: `low` the
  // smaller x (a horizontal car) or y (a vertical one), `high` the larger; the car's own cell lies
  // between them.
  struct Run {
    Cell low;
    Cell high;
  };

  Multicast<const Move&> onMoveMade;    // a drag's move or a redone one
  Multicast<const Move&> onMoveUndone;  // the move taken back
  Multicast<> onWon;                    // once per play of the level

  // Puts the level's cars at their start: no moves, nothing to undo or redo, not won. False (with
  // the problem in `error`) when its cars cannot stand on a board; no level is in play then.
  bool Start(const CarDataList& level, std::string* error = nullptr);
  // No level in play.
  void Clear();
  bool HasLevel() const { return board_.has_value(); }
  // The board as it stands now; null without a level.
  const LevelBoard* Board() const { return board_ ? &*board_ : nullptr; }
  // Where car `car` rests now; none for a car the level does not have.
  std::optional<Cell> Anchor(int car) const;

  // How far car `car` may slide either way from where it rests: every cell up to the first car in
  // the way or the board's edge, as the board's slide check judges it. None for a car the level
  // does not have.
  std::optional<Run> FreeRun(int car) const;
  // Car `car` came to rest with its anchor on `cell`. On its own cell nothing happens (NotMoving);
  // elsewhere the board checks the slide and, when it is legal, plays it, forgets what could be
  // redone and announces the move, then the win when the board is won. Anything else is refused
  // with the check's answer and changes nothing.
  SlideResult Rest(int car, Cell cell);

  // Undo takes back the last move standing; redo plays again the last one taken back, until a new
  // move is made. Neither once the level is won. Each returns the move as it is now played (an
  // undone move from its `to` back to its `from`), none when refused.
  bool CanUndo() const { return !won_ && !moves_.empty(); }
  bool CanRedo() const { return !won_ && !redo_.empty(); }
  std::optional<Move> Undo();
  std::optional<Move> Redo();

  // The moves that stand (an undone move is gone), in the order they were made.
  const std::vector<Move>& Moves() const { return moves_; }
  int MoveCount() const { return static_cast<int>(moves_.size()); }
  int RedoDepth() const { return static_cast<int>(redo_.size()); }

  bool IsWon() const { return won_; }
  // Ends the level as won and announces it; a level already won stays as it is, unannounced.
  void Win();

 private:
  // Plays a move the board has checked, keeps it and announces it.
  void Made(const Move& m);

  std::optional<LevelBoard> board_;
  std::vector<Move> moves_;
  std::vector<Move> redo_;
  bool won_ = false;
};
