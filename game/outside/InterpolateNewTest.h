#pragma once
// Scene component that starts the catalogue load for the Google store before its first frame.
#include "engine/core/Component.h"

class InterpolateNewTest : public eng::Component {
 public:
  void Start() override;
};
