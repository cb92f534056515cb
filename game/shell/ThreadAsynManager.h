#pragma once
// Host of routines that belong to no screen (web requests, screenshots, window slides). Start-up
// touches it so that its scene object exists from the first frame.
#include "game/shell/SingerMonoObject.h"

class ThreadAsynManager : public SingerMonoObject<ThreadAsynManager> {
 public:
  void Init() {}
};
