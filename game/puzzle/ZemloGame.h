#pragma once
// The puzzle's game: loads a level record into the board, holds what cars, drags and hints share
// (board geometry, the bounds of car movement, the blocking parents), keeps the one-car drag lock and
// starts hints. The level itself is in play in its LevelInPlay, whose win ends the game.
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/puzzle/LevelAttempt.h"
#include "game/puzzle/LevelInPlay.h"
#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/SolveData.h"
#include "game/shell/KelGame.h"

class Car;
class GridManager;
class Zemlo_TipManager;

class ZemloGame : public KelGame {
 public:
  eng::Ref<Car> dragingCar;  // the drag lock: when set only this car may be dragged; set it with SetDragLock
  int curCpIndex = 0;
  const CarDataList* curCp = nullptr;  // the loaded record; owned by the catalogue
  eng::Ref<GridManager> gridManager;
  eng::Ref<eng::Transform> tempTf;  // scratch transform in the cars' local space
  eng::Ref<Zemlo_TipManager> tipManager;
  std::vector<eng::Ref<eng::GameObject>> gameElementParent;  // direct children block drags
  eng::Ref<eng::Transform> lb;  // lower-left corner of where a dragged car's anchor may stand
  eng::Ref<eng::Transform> tr;  // upper-right corner of that area
  // Walls on the car layer around the board (children "left", "right", "top", "bottom" with box
  // colliders), fitted to the cells of each level; listed in gameElementParent.
  eng::Ref<eng::GameObject> boardBlockers;

  // What the puzzle screen does to put every car back at its start; without it the level's cars
  // are respawned through the car manager.
  std::function<void()> resetCar;

  // Whether a win is stored as the player's (passed, stars, best); the help tutorial's is not.
  bool recordWins = true;

  // Raised whenever something the screen shows of play, or whether undo and redo are open, may
  // have changed: a move made or undone, the win, a level loaded or put back at its start, the
  // status, a hint shown or hidden, the drag lock taken or freed.
  Multicast<> OnPlayChanged;

  // How the last win went, for the screen to tell; none before the level's win (and for a win that
  // was not stored).
  struct WinResult {
    int moves = 0;
    int par = 0;
    bool newBest = false;     // fewer moves than the best the level had stored
    int stars = 0;            // the stars this win earned (the level keeps its most)
    bool firstClear = false;  // the level's first win
    bool hintCapped = false;  // a hint in this attempt held the win to one star
    int best = 0;             // the level's best after this win (0 = none)
    int coins = 0;            // coins this win earned (a level's first 3 stars)
  };
  const std::optional<WinResult>& LastWin() const { return lastWin_; }

  void Fields(eng::FieldVisitor& v) override;

  // Takes or frees the one-car drag lock (null frees it).
  void SetDragLock(Car* car);

  void Init(int cpIndex);
  // Plays a level that is not in the catalogue (the daily puzzle's board): the game keeps a copy,
  // the level index is -1, and a stored win goes to `recordWin` (moves, stars) instead of the
  // catalogue's passed, stars and best. Init(cpIndex) goes back to the catalogue.
  void InitBoard(const CarDataList& level, std::function<void(int moves, int stars)> recordWin);
  bool PlaysOwnBoard() const { return curCp != nullptr && curCp == &ownBoard_; }
  bool IsGameElement(const eng::GameObject* go) const;
  bool isTiping() const;
  void ShowTip();
  void Win();
  // Returns every car to the pool and spawns the loaded level's cars at their start cells.
  void SpawnCars();

  // The level in play: its board, moves, undo and redo, and the win. Its won state is the only one:
  // its win ends the game (status Over, OnOver).
  LevelInPlay& Play() { return play_; }
  const LevelInPlay& Play() const { return play_; }
  int MoveCount() const { return play_.MoveCount(); }
  bool IsWon() const { return play_.IsWon(); }
  // A car's drag ended with it snapped to `cell`: the hint hears of it, then the level in play
  // takes the move when the car stands on another cell (and ends the level when that wins it).
  void CarRested(Car* car, glm::vec3 cell);
  // A car moved under the finger: the hint's arrow follows it.
  void CarMoved(Car* car);
  // The moves that stand since the cars were last put at their start (an undone move is gone), in
  // the order they were made: the car's index in the level and the cell it went to.
  std::vector<SolveData> Moves() const;

  // The level's par: the length of its stored solution.
  int Par() const;
  // Undo takes back the last move: the car slides back to the cell it came from and the count goes
  // down by one, back to the start. Redo plays the last move taken back again, until a new move is
  // made. Both are refused with nothing to take back or play again, while a car is held, during a
  // hint, and outside play (before the start and once won).
  bool CanUndo() const;
  bool Undo();
  bool CanRedo() const;
  bool Redo();
  int UndoDepth() const { return play_.MoveCount(); }
  // A hint the player asked for (not the first level's tutorial), paid for or kept: it caps the
  // attempt at one star and stays open for the level until it is used up (stored at once). It
  // shows the next move of a shortest solution from the board as it stands (at the level's start,
  // the stored solution's), or, with "replay from the start" chosen, replays the stored solution
  // from the start.
  void ShowAskedTip();
  // This attempt is capped at one star: a hint was taken since the level's start (entering a level
  // continues its unfinished attempt; Restart and the win end it).
  bool HintAsked() const { return hintAsked; }
  // A paid hint is open for this level: on show now, or kept when the player left or restarted
  // during it. The next hint here costs nothing.
  bool HintKept() const { return attempt_.hintKept; }
  // A paid hint is on show (or being searched for) now.
  bool PaidHintOnShow() const;
  // A hint on show, or the search for one.
  bool HintOn() const;
  // The hint ended by play (its moves made, or another move): the next one is paid again.
  void HintUsedUp();
  // The board as it stands: the level's cars where they rest now, no steps.
  CarDataList BoardNow() const;
  // Every car rests where the level starts it.
  bool AtStart() const;

  ZemloGame();

 protected:
  void DoInit() override;
  void DoStartGame() override;
  void DoResetGame() override;
  void DoOver() override;

 private:
  void ResetCar();
  // The loaded level's unfinished attempt, as stored.
  void LoadAttempt();
  void StoreAttempt();
  // Fits lb/tr to the anchor cells of the board and the walls to its edges.
  void FitBounds();

  // Puts the car of a move at the cell it now stands on, sliding there over a moment.
  void SlideCar(const LevelInPlay::Move& m);
  void OnLevelWon();

  // Stores the win as the player's (one store commit), before anyone hears of it.
  void RecordWin();

  // The win of a level played through InitBoard, told to its own recorder.
  void RecordOwnWin();

  LevelInPlay play_;
  CarDataList ownBoard_;
  std::function<void(int, int)> ownRecord_;
  bool hintAsked = false;  // mirrors attempt_.capped; kept through the win for those who tell of it
  LevelAttempt::State attempt_;
  std::optional<WinResult> lastWin_;
};
