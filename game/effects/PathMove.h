#pragma once
// Moves its object through waypoints at `speed` units per second in fixed steps, while its game
// allows. Waypoints are offsets from the start position when isLocal. At the end of the path it
// stops (Onece), starts over from the first waypoint (Loop) or travels back (Pingpong), raising
// OnMoveEnd each time. Loop and Pingpong need at least two waypoints.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "game/shell/GameElement.h"

class PathMove : public GameElement {
 public:
  enum class MoveType : int { Onece = 0, Loop = 1, Pingpong = 2 };

  std::function<void()> OnMoveEnd;
  std::vector<glm::vec3> paths;
  std::vector<glm::vec3> curList;
  float speed = 1;
  MoveType moveType = MoveType::Onece;
  bool isPlayAwake = false;
  bool isFreezeRotation = true;
  bool isStop = true;
  bool isLocal = true;
  bool isEasyMode = true;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;

  // Takes list as the path (offset by the current position when isLocal: the caller's list is
  // changed in place) and makes it the points still to visit. Does not start or stop the movement.
  void ResetPaths(std::vector<glm::vec3>& list);
  void StartMove();
  void Stop() { isStop = true; }
  void Continue() { isStop = false; }

 protected:
  void DoFixedUpdate() override;

 private:
  void OffsetByStart(std::vector<glm::vec3>& list) const;
};
