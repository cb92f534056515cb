#pragma once
// The main menu's background traffic: one copy of every car template, sent across the screen one
// every three seconds in a shuffled order, each on one of three lanes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class RandomCar : public eng::Component {
 public:
  eng::Ref<eng::Transform> parent;  // where the copies live
  int roadWidth = 150;              // distance between lanes
  int roadLenght = 550;             // x at which a car ends its run

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void ShowAnimation();

  const std::vector<eng::Ref<eng::GameObject>>& Cars() const { return cars; }
  // Cars still to send in the current shuffled pass.
  int PendingCount() const { return static_cast<int>(_cars.size()); }

 private:
  std::vector<eng::Ref<eng::GameObject>> cars;
  std::vector<eng::Ref<eng::GameObject>> _cars;
  float actionTime = 3;
  float curTime = 0;
};
