#pragma once
// Hint playback. Each step shows a ghost car at the target cell and an arrow on the car that must
// move. Two ways to play a hint:
// - Replay (ShowTips): the given steps from the level's start; dragging is locked to the step's car
//   and dropping it on the ghost shows the next step. The guided first level, and a bought hint
//   when the player chose "replay from the start" in the settings.
// - Follow (FollowTips, SolveFrom): the steps from the board as it stands; no drag lock. The move
//   shown, once made, shows the next one; any other move ends the hint. SolveFrom first finds the
//   steps with the exact solver (off the main thread where there are threads); a board changed
//   while it searched is searched again.
// A hint that ends by play (its last step made, or another move) tells the game it was used up.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "game/puzzle/HintSearch.h"
#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/LevelRules.h"
#include "game/puzzle/model/SolveData.h"

class Car;
class ZemloGame;
class Zemlo_TipUnit;

class Zemlo_TipManager : public eng::Component {
 public:
  std::function<void()> OnTipEnd;  // raised when the last step has been played
  eng::Ref<Zemlo_TipUnit> tip2;    // marker for cars of size 2
  eng::Ref<Zemlo_TipUnit> tip3;    // marker for every other size
  eng::Ref<eng::GameObject> tipDir;  // the arrow; its art points right at 0 degrees
  eng::Ref<Zemlo_TipUnit> curTip;
  eng::Ref<Car> curCar;

  // The player's choice in the settings: a bought hint replays the stored solution from the start
  // (cars back at the start, moves 0) instead of going on from the board as it stands. Stored.
  static bool ReplayFromStart();
  static void SetReplayFromStart(bool on);

  void Fields(eng::FieldVisitor& v) override;
  void Update() override;

  void Init(ZemloGame* game);
  void ShowTips(const std::vector<SolveData>& steps);
  void FollowTips(const std::vector<SolveData>& steps);
  // Searches `board` (the cars where they stand now), then follows its shortest solution.
  void SolveFrom(const CarDataList& board);
  void ShowNextTip();
  void ShowTip(const SolveData& sd);
  void ShowTipDir(Car* car, Zemlo_TipUnit* tu);
  // Hides the step on show and drops a search under way.
  void HideTip();
  bool isTiping() const { return static_cast<bool>(curTip); }
  bool isSolving() const { return search_.Busy(); }
  // A step on show, or the search for one under way.
  bool HintOn() const { return isTiping() || isSolving(); }
  bool isFollowing() const { return follow_; }
  // The moves from the board to the goal along the hint: the step on show and those after it; -1
  // with no step on show.
  int MovesLeft() const;
  // The step on show; none without one.
  const SolveData* StepOnShow() const { return isTiping() ? &step_ : nullptr; }
  // What the cars tell the hint. A step's car moved under the finger: the arrow follows it. A car
  // came to rest on `cell`: while replaying, the step's car on the marker's cell shows the next
  // step; anywhere else it keeps the drag lock and the step stays on show.
  void CarMoved(Car* car);
  void CarRested(Car* car, glm::vec3 cell);
  // A move was made on the board: while following, the step on show shows the next one, any other
  // move ends the hint.
  void MoveMade(int car, Cell to);
  // Steps still to come.
  const std::vector<SolveData>& Tips() const { return tips; }
  ZemloGame* Game() const { return tGame.get(); }

 private:
  void Begin(const std::vector<SolveData>& steps, bool follow);
  // The hint ended by play: hidden, and the game told.
  void UsedUp();

  eng::Ref<ZemloGame> tGame;
  std::vector<SolveData> tips;
  SolveData step_;
  bool follow_ = false;
  bool lockHeld_ = false;  // the drag lock is the replay's, taken for the step's car
  HintSearch search_;
  CarDataList searched_;  // the board the search under way started from
};
