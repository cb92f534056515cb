#pragma once
// Hint playback: replays the level's stored solution one step at a time. Each step shows a ghost
// car at the target cell and an arrow on the car that must move, and locks dragging to that car;
// dropping it on the ghost shows the next step.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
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

  void Fields(eng::FieldVisitor& v) override;

  void Init(ZemloGame* game);
  void ShowTips(const std::vector<SolveData>& steps);
  void ShowNextTip();
  void ShowTip(const SolveData& sd);
  void ShowTipDir(Car* car, Zemlo_TipUnit* tu);
  void HideTip();
  bool isTiping() const { return static_cast<bool>(curTip); }
  // What the cars tell the hint. A step's car moved under the finger: the arrow follows it. A car
  // came to rest on `cell`: the step's car on the marker's cell shows the next step; anywhere else
  // it keeps the drag lock and the step stays on show.
  void CarMoved(Car* car);
  void CarRested(Car* car, glm::vec3 cell);
  // Steps still to come.
  const std::vector<SolveData>& Tips() const { return tips; }
  ZemloGame* Game() const { return tGame.get(); }

 private:
  eng::Ref<ZemloGame> tGame;
  std::vector<SolveData> tips;
};
