#pragma once
// Book-keeping of one running routine, shared by the scheduler and RoutineHandles.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;

struct RoutineState {
  Routine::Handle handle;
  RefBase host;
  const Component* hostRaw = nullptr;
  bool finished = false;
  int readyFrame = 0;  // NextFrame / EndOfFrame: the frame from which the routine may resume
  std::shared_ptr<RoutineState> child;
  std::weak_ptr<RoutineState> parent;
};

}  // namespace eng
