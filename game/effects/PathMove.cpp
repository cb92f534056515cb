/*
 * Walks an object through waypoints in fixed steps. paths holds the whole route and curList the
 * points still to visit. DoFixedUpdate heads for the front of curList, removes it on arrival and,
 * once the list is empty, stops or refills it from paths according to moveType. StartMove takes
 * the first point off the list as the starting place.
 */
#include "game/effects/PathMove.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/effects/EffectMath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/shell/UtilsEvent.h"

ENG_REGISTER_COMPONENT(PathMove)

void PathMove::Fields(eng::FieldVisitor& v) {
  GameElement::Fields(v);
  v("paths", paths);
  v("curList", curList);
  v("speed", speed);
  v("moveType", moveType);
  v("isPlayAwake", isPlayAwake);
  v("isFreezeRotation", isFreezeRotation);
  v("isStop", isStop);
  v("isLocal", isLocal);
  v("isEasyMode", isEasyMode);
}

void PathMove::OffsetByStart(std::vector<glm::vec3>& list) const {
  if (!isLocal) return;
  const glm::vec3 start = transform()->localPosition();
  for (auto& p : list) p += start;
}

void PathMove::Start() {
  OffsetByStart(paths);
  curList.insert(curList.end(), paths.begin(), paths.end());
  if (isPlayAwake) StartMove();
}

void PathMove::ResetPaths(std::vector<glm::vec3>& list) {
  OffsetByStart(list);
  paths = list;
  curList = paths;
}

void PathMove::StartMove() {
  // An empty list leaves isStop unchanged, so nothing starts.
  if (curList.empty()) return;
  const glm::vec3 first = curList.front();
  curList.erase(curList.begin());
  if (isLocal) transform()->SetLocalPosition(first);
  isStop = false;
}

void PathMove::DoFixedUpdate() {
  if (isStop) return;
  if (curList.empty()) {
    switch (moveType) {
      case MoveType::Onece:
        // Set before the callback, so a handler can start a new movement without it being stopped
        // again.
        isStop = true;
        UtilsEvent::Excute(OnMoveEnd);
        return;
      case MoveType::Loop:
        curList.insert(curList.end(), paths.begin(), paths.end());
        break;
      case MoveType::Pingpong:
        // Reversing paths itself flips the direction at each end: after A, B, C comes C, B, A.
        // StartMove then takes C, where the object already is, and B is next.
        std::reverse(paths.begin(), paths.end());
        curList.insert(curList.end(), paths.begin(), paths.end());
        break;
    }
    StartMove();
    UtilsEvent::Excute(OnMoveEnd);
    // A path of a single point leaves nothing to move towards.
    if (curList.empty()) return;
  }
  const glm::vec3 target = curList.front();
  if (!isFreezeRotation) effects::LookAt(transform(), target);
  if (!isLocal) return;
  const glm::vec3 pos = transform()->localPosition();
  const glm::vec3 d = target - pos;
  const float step = speed * eng::Time::fixedDeltaTime();
  // At speed 100 and a step of 0.02 s the reach is 2 units, so a point 1.5 away is landed on
  // exactly. This branch also keeps a zero distance away from normalize.
  if (glm::length(d) <= step) {
    transform()->SetLocalPosition(target);
    curList.erase(curList.begin());
  } else {
    transform()->SetLocalPosition(pos + glm::normalize(d) * step);
  }
}
